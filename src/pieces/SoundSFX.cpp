/*
 * Turns a sound index into a clip name and hands the clip, with its play options, to the sound
 * manager. The immediate plays fill in different options and meet in PlayClip, which drops empty
 * names, so an index without a row in kClips stays silent and needs no check by the caller. The
 * table is built once and then only read. Two routines add timing on top: one delays a capped
 * play, the other repeats a tick at a pace set by a list's speed.
 */
#include "pieces/SoundSFX.h"

#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace game {
namespace {

// 83 clips; the eight game-start goal indices share one.
constexpr std::pair<SFXIndex, std::string_view> kClips[] = {
    {SFXIndex::Combo_1, "MZ_ingame_sfx_combo_01"},
    {SFXIndex::Combo_2, "MZ_ingame_sfx_combo_02"},
    {SFXIndex::Combo_3, "MZ_ingame_sfx_combo_03"},
    {SFXIndex::Combo_4, "MZ_ingame_sfx_combo_04"},
    {SFXIndex::Combo_5, "MZ_ingame_sfx_combo_05"},
    {SFXIndex::Combo_6, "MZ_ingame_sfx_combo_06"},
    {SFXIndex::Combo_7, "MZ_ingame_sfx_combo_07"},
    {SFXIndex::Combo_8, "MZ_ingame_sfx_combo_08"},
    {SFXIndex::Combo_9, "MZ_ingame_sfx_combo_09"},
    {SFXIndex::Combo_10, "MZ_ingame_sfx_combo_10"},
    {SFXIndex::Shuffle, "MZ_ingame_sfx_shuffle"},
    {SFXIndex::SlidePopupShow, "MZ_ingame_sfx_slide_in"},
    {SFXIndex::SlidePopupHide, "MZ_ingame_sfx_slide_out"},
    {SFXIndex::ZoomPopupShow, "MZ_ingame_sfx_zoom_in"},
    {SFXIndex::ZoomPopupHide, "MZ_ingame_sfx_zoom_out"},
    {SFXIndex::GameClearPopupStar1, "MZ_ingame_sfx_Star_1"},
    {SFXIndex::GameClearPopupStar2, "MZ_ingame_sfx_Star_2"},
    {SFXIndex::GameClearPopupStar3, "MZ_ingame_sfx_Star_3"},
    {SFXIndex::GameClearPopupScoreCountEnd, "MZ_ingame_sfx_count_end"},
    {SFXIndex::GameClearPopupScoreCountLoop, "MZ_ingame_sfx_count_loop"},
    {SFXIndex::BlockRemove, "MZ_ingame_sfx_block_clear"},
    {SFXIndex::BlockDrop, "MZ_ingame_sfx_block_move"},
    {SFXIndex::BlockMismatch, "MZ_ingame_sfx_block_missmatch"},
    {SFXIndex::SweetFestivalFireworks, "MZ_ingame_sfx_SF"},
    {SFXIndex::GameFailPopup, "MZ_ingame_bgm_gameover"},
    {SFXIndex::GameItemButtonClickHammer, "MZ_ingame_item_mh"},
    {SFXIndex::GameItemButtonClickCandyBomb, "MZ_ingame_item_cb"},
    {SFXIndex::GameItemUseHammer, "MZ_ingame_item_hammer"},
    {SFXIndex::GameItemUseCandyBomb, "MZ_ingame_item_cb_used"},
    {SFXIndex::RescueBlockRemove, "MZ_ingame_obj_ginger_S"},
    {SFXIndex::GingerManRemove, "MZ_ingame_obj_ginger_L"},
    {SFXIndex::Fusion, "MZ_ingame_sfx_fusion"},
    {SFXIndex::HVBombRemoveRand1of2, "MZ_ingame_sfx_14_1"},
    {SFXIndex::HVBombRemoveRand2of2, "MZ_ingame_sfx_14_2"},
    {SFXIndex::RainbowBombDamagedBlock, "MZ_ingame_sfx_15_boom"},
    {SFXIndex::RainbowBombThrowEffect, "MZ_ingame_sfx_15_firework"},
    {SFXIndex::RainbowBombEnd, "MZ_ingame_sfx_15_end"},
    {SFXIndex::RainbowBombLoop, "MZ_ingame_sfx_15_loop"},
    {SFXIndex::RainbowBombStart, "MZ_ingame_sfx_15_start"},
    {SFXIndex::CandyBombStart, "MZ_ingame_sfx_22_start"},
    {SFXIndex::CandyBombRemove, "MZ_ingame_sfx_22_end"},
    {SFXIndex::CandyBombRollingLoop, "MZ_ingame_sfx_22_loop"},
    {SFXIndex::CandyBombCandyBombMixRollingEnd, "MZ_ingame_sfx_2222_end"},
    {SFXIndex::CandyBombCandyBombMixRollingLoop, "MZ_ingame_sfx_2222_loop"},
    {SFXIndex::SimpleBombRemove, "MZ_ingame_sfx_33"},
    {SFXIndex::SimpleSimpleBombMix, "MZ_ingame_sfx_3333"},
    {SFXIndex::HVBombSimpleBombMix, "MZ_ingame_sfx_4133"},
    {SFXIndex::HVBombMix, "MZ_ingame_sfx_4141"},
    {SFXIndex::RainbowRainbowBombMix, "MZ_ingame_sfx_5151"},
    {SFXIndex::ClickBlock, "MZ_ingame_sfx_click"},
    {SFXIndex::BlockSwap, "MZ_ingame_sfx_move"},
    {SFXIndex::Collect, "MZ_ingame_sfx_collect"},
    {SFXIndex::CollectFly, "MZ_ingame_obj_mission_fly"},
    {SFXIndex::CollectGet, "MZ_ingame_obj_mission_get"},
    {SFXIndex::ChocolateJailRemove, "MZ_ingame_obj_chocolet"},
    {SFXIndex::CrackerRemove, "MZ_ingame_obj_cracker"},
    {SFXIndex::JellyMake, "MZ_ingame_obj_jelly"},
    {SFXIndex::DigBlock, "MZ_ingame_obj_diggingblock_s"},
    {SFXIndex::DigLastBlock, "MZ_ingame_obj_diggingblock"},
    {SFXIndex::Dig5Move, "MZ_ingame_sfx_5move"},
    {SFXIndex::DigLine, "MZ_ingame_sfx_exblock"},
    {SFXIndex::SweetFestivalStart, "MZ_ingame_bgm_SF"},
    {SFXIndex::SweetFestivalLoop, "MZ_ingame_bgm_SF_loop"},
    {SFXIndex::SweetFestivalEnd, "MZ_ingame_bgm_SF_end"},
    {SFXIndex::GameStartGoalTargetNormal, "MZ_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetMarzipath, "MZ_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetBringDown, "MZ_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetGingerman, "MZ_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetVS, "MZ_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetBonus, "MZ_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetJelly, "MZ_ingame_bgm_mode_FE"},
    {SFXIndex::GameStartGoalTargetDigging, "MZ_ingame_bgm_mode_FE"},
    {SFXIndex::ButtonClick, "MZ_lobby_sfx_click"},
    {SFXIndex::PopupHideAfterClick, "MZ_lobby_sfx_popup_close"},
    {SFXIndex::GetCoinStart, "MZ_ingame_buy_coin_start"},
    {SFXIndex::GetCoinEnd, "MZ_ingame_buy_coin_end"},
    {SFXIndex::BuyBooster, "MZ_ingame_buy_item"},
    {SFXIndex::IncreaseBooster, "MZ_ingame_sfx_5move_Fin"},
    {SFXIndex::PopupOpenEffectHigh, "MZ_lobby_sfx_popup_high"},
    {SFXIndex::PopupOpenEffectMid, "MZ_lobby_sfx_popup_mid"},
    {SFXIndex::PopupOpenEffectLow, "MZ_lobby_sfx_popup_low"},
    {SFXIndex::PopupOpenEffectSlide, "MZ_lobby_sfx_popup_slide"},
    {SFXIndex::DailyBonusGet, "MZ_Lobby_sfx_dailybonus_get"},
};

engine::SoundHandle PlayClip(std::string_view clip, engine::SfxOptions options) {
    // An empty name ends here with an empty handle and the options are dropped, so the callback in
    // onEnd does not run. Code that must go on after a sound cannot rely on it for an index
    // without a clip.
    if (clip.empty()) return {};
    return engine::SoundManager::Get().PlaySfx(clip, std::move(options));
}

}  // namespace

const DictEnumKeyGenericVal<std::string>& SoundSFX::Table() {
    // A local static is initialised once, on the first call, and lives to the end of the program.
    // That lets GetClipName hand out a reference and the plays pass views of the text instead of
    // copies.
    static const auto table = DictEnumKeyGenericVal<std::string>::FromPairs(kClips);
    return table;
}

const std::string& SoundSFX::GetClipName(SFXIndex index) { return Table().GetOrEmpty(index); }

engine::SoundHandle SoundSFX::Play(SFXIndex index, bool loop, float delay, EndCallBack endCallBack) {
    // The table's text converts to a string_view, which selects the overload that takes a name, so
    // this does not call itself.
    return Play(GetClipName(index), loop, delay, std::move(endCallBack));
}

engine::SoundHandle SoundSFX::Play(std::string_view clipName, bool loop, float delay, EndCallBack endCallBack) {
    engine::SfxOptions options;
    options.loop = loop;
    options.delay = delay;
    options.onEnd = std::move(endCallBack);
    return PlayClip(clipName, std::move(options));
}

engine::SoundHandle SoundSFX::PlayPitch(SFXIndex index, bool loop, float delay, float pitch, EndCallBack endCallBack) {
    engine::SfxOptions options;
    options.loop = loop;
    options.delay = delay;
    // Pitch is the one option that Play leaves at its default; the others are filled in the same
    // way as there.
    options.pitch = pitch;
    options.onEnd = std::move(endCallBack);
    return PlayClip(GetClipName(index), std::move(options));
}

engine::SoundHandle SoundSFX::PlayCap(SFXIndex index, std::string_view cappedId) {
    engine::SfxOptions options;
    // The group comes from the id or, without one, from the index number. Different indices played
    // with the same id therefore share one allowance: with kCapCount at 3, two sounding plays of
    // one and one of another use it up, and a fourth gets an empty handle. Without an id, each
    // index has its own allowance.
    options.capGroup = cappedId.empty() ? engine::SoundGroup(static_cast<int>(index)) : engine::SoundGroup(cappedId);
    options.capCount = kCapCount;
    return PlayClip(GetClipName(index), std::move(options));
}

namespace {
// The id is a std::string taken by value so that its text lives in the routine's frame; a view
// could point at a caller's text that is gone when the wait ends.
engine::Routine PlayCapAfter(float delay, SFXIndex index, std::string cappedId) {
    co_await engine::WaitSeconds(delay);
    SoundSFX::PlayCap(index, cappedId);
}
}  // namespace

engine::RoutineHandle SoundSFX::PlayCapDelay(engine::Component* mono, float delay, SFXIndex index,
                                             std::string cappedId) {
    // The wait has to run on a component. Without one the sound is not played at once instead: the
    // error is logged and an empty handle comes back.
    if (!mono) {
        engine::Log::Error("FennickGame SoundSFX PlayCapDelay: no component to wait on");
        return {};
    }
    return mono->StartRoutine(PlayCapAfter(delay, index, std::move(cappedId)));
}

engine::Routine SoundSFX::ScrollTicks(std::function<float()> verticalVelocity, int speed) {
    if (!verticalVelocity) co_return;
    for (;;) {
        float velocity = verticalVelocity();
        // Dividing by zero below would give an endless wait, NaN a NaN wait and infinity a wait of
        // zero. These count as standing still and are looked at again a frame later; that wait
        // also keeps the loop from spinning within one frame.
        if (velocity == 0 || !std::isfinite(velocity)) {
            co_await engine::NextFrame();
            continue;
        }
        Play(kScrollTickClip);
        // With speed 100 and a velocity of -400 the wait is 100 / 400 = 0.25 seconds; fabs gives
        // both directions the same pace. The velocity is read once per tick, so a change counts
        // from the next one.
        co_await engine::WaitSeconds(static_cast<float>(speed) / std::fabs(velocity));
    }
}

}  // namespace game
