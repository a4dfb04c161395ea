/*
 * Drives one window in two modes: the result of a won level, with a score count-up, stars and a
 * delayed next button, or the offer to play a level. A SetPopupLevel method picks the mode and
 * stores the level in nStartLevel, which the buttons read later. What a button does depends on the
 * current scene: it may open another start window or load the game scene. The timed parts are
 * routines sharing ObjsStar and four lists of effects; OnDisable stops them and clears the lists.
 * DataManager::TypeShowInter helps decide when an interstitial is asked for.
 */
#include "screens/PopupGameStart.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/Context.h"
#include "data/DataManager.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "level/GoalTarget.h"
#include "level/MapData.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "screens/PopupManager.h"
#include "screens/PopupStartLevel.h"
#include "screens/SceneControlManager.h"
#include "screens/UIManager.h"
#include "services/AdNetworkManager.h"

namespace game {
namespace {

constexpr SFXIndex kStarSounds[] = {SFXIndex::GameClearPopupStar1, SFXIndex::GameClearPopupStar2,
                                    SFXIndex::GameClearPopupStar3};

SceneType CurrentScene() {
    return SceneControlManager::HasInstance() ? SceneControlManager::Instance()->CurrentSceneType : SceneType::None;
}

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

// Slots may be empty, for stars not earned or effects that could not be made. The list is emptied
// too, so calling this again does nothing.
void DestroyAll(std::vector<engine::Ref<engine::GameObject>>& effects) {
    for (engine::Ref<engine::GameObject>& e : effects)
        if (engine::GameObject* o = e.Get()) {
            o->SetActive(false);
            o->world().Destroy(o);
        }
    effects.clear();
}

// Turns off only the star's own picture; the object stays active, so an effect placed under it can
// still be seen.
void EnableImage(engine::GameObject& star, bool on) {
    if (auto* image = star.GetComponent<engine::Image>()) image->SetEnabled(on);
}

void LoadGameScene() {
    SceneControlManager::Instance()->LoadScene(SceneType::Game, SceneChangeEffect::Color, engine::Color{0, 0, 0, 0});
}

}  // namespace

void PopupGameStart::AskInterstitial() {
    if (AdNetworkManager* ads = AdNetworkManager::Instance()) ads->ShowInterstitialAdOrRewardAd(kInterPlacement);
}

// --- Modes -------------------------------------------------------------------

void PopupGameStart::SetPopupLevelSuccess(int score, int level, int /*target*/, int starCount, bool /*isLogined*/,
                                          PoupGameStartType type) {
    if (UIManager::HasInstance()) UIManager::Instance()->HideCoinCurrentMenuLayer();
    m_Type = type;
    nStartLevel = level;
    SetText(TextLevel, "Level " + std::to_string(level));
    SetText(TextGoal, "");
    SetText(TextScore, "");
    TurnOffAllObject();
    Show(starRoot, true);
    // These routines run side by side; none waits for another, so the stars and the next button
    // keep their own times however long the count-up lasts.
    StartRoutine(GameClearScoreAnimation(score, false));
    StartRoutine(waitGetStarEffect(kStarsDelay, starCount));
    // The callback holds a reference, not a bare pointer, because the window may be gone when the
    // time is up.
    StartRoutine(Context::IECallback(kShowNextAfter, [self = engine::Ref<PopupGameStart>(this)] {
        if (PopupGameStart* p = self.Get()) Show(p->groupNext, true);
    }));
    // Type 1 asks for the advert on a timer after the result appears; type 0 asks on close or
    // replay instead.
    if (DataManager::TypeShowInter() == 1) StartRoutine(IEShowInter());
}

void PopupGameStart::SetPopupLevelStart(int level, int target, int /*starCount*/, PoupGameStartType type,
                                        bool isHardLevel) {
    SetText(TextScore, "");
    m_Type = type;
    nStartLevel = level;
    SetText(TextLevel, "Level " + std::to_string(level));
    // A hard level leaves the goal text as it was, and so does a target with no case below.
    if (!isHardLevel) {
        const char* key = nullptr;
        switch (target) {
            case -1:
            case static_cast<int>(GoalTarget::Score):
                key = MapData::IsCollectMakeSpecial(level) ? "Popup_LevelInfo_CollectMakeSpecial"
                                                           : "Popup_LevelInfo_CollectMode";
                break;
            case static_cast<int>(GoalTarget::BringDown): key = "Popup_LevelInfo_BringDownMode"; break;
            case static_cast<int>(GoalTarget::Marzipath): key = "Popup_LevelInfo_MarzipathMode"; break;
            case static_cast<int>(GoalTarget::RescueVS): key = "Popup_LevelInfo_WitchDefeatMode"; break;
            case static_cast<int>(GoalTarget::RescueMouse):
            case static_cast<int>(GoalTarget::RescueGingerMan): key = "Popup_LevelInfo_GingerRescueMode"; break;
            case static_cast<int>(GoalTarget::Jelly): key = "Popup_LevelInfo_JellyMode"; break;
            case static_cast<int>(GoalTarget::Digging): key = "Popup_LevelInfo_DiggingMode"; break;
            default: break;
        }
        if (key && ServerDataTable::HasInstance()) ServerDataTable::Instance()->SetLangValue(TextGoal.Get(), key);
    }
    TurnOffAllObject();
    Show(buttonPlay, true);
    Show(starRoot, false);
}

// --- Buttons -----------------------------------------------------------------

void PopupGameStart::OnEventOK() {
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    if (CurrentScene() == SceneType::Game) {
        // In the game scene OK moves on to the next level: a window for level 12 opens the one for
        // 13. The number is worked out before closing, and eventClose is emptied so that the close
        // callback does not run on the way.
        const int next = nStartLevel + 1;
        eventClose = {};
        OnEventClose();
        PopupStartLevel::OpenFor(next);
        return;
    }
    Popup::OnEventOK();
    if (m_Type == PoupGameStartType::GameResult) AskInterstitial();
}

void PopupGameStart::OnEventClose() {
    // A window no longer open ends here, so a repeated close does not ask for a second advert.
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    Popup::OnEventClose();
    if (DataManager::TypeShowInter() == 0) AskInterstitial();
}

void PopupGameStart::OnPressNextByAD() {
    AdNetworkManager::Instance()->ShowRewardAVIAd(
        [self = engine::Ref<PopupGameStart>(this)](bool rewarded) {
            PopupGameStart* p = self.Get();
            // A reward for a window already gone gives nothing: the flag
            // would otherwise wait for whatever level starts next.
            if (!rewarded || !p || !PopupManager::Instance()->IsOpened(*p)) return;
            GameMain::rewardMove3ByADStart = true;
            p->OnEventOK();
        },
        kNextByAdReason);
}

void PopupGameStart::Replay() {
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    const int level = nStartLevel;
    // The fresh map is in place before the game scene is loaded, so the replay does not begin with
    // the one just played.
    MapData::main = std::make_shared<MapData>(level);
    PopupManager::Instance()->CloseAllPopup(false);
    SceneControlManager::Instance()->RemoveCurrentScene();
    LoadGameScene();
    GameMain::CompleteGameStart();
    if (DataManager::TypeShowInter() == 0) AskInterstitial();
}

void PopupGameStart::OnEventButtonGamePlay(bool /*forceStart*/) {
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    // Copied first, since the code below uses it after the window has closed. eventClose is
    // emptied so that playing does not run the close callback.
    const int level = nStartLevel;
    eventClose = {};
    OnEventClose();
    switch (CurrentScene()) {
        // Here MapData::main is used as it stands; only the default case makes a new map and notes
        // the last played level.
        case SceneType::Lobby:
            LoadGameScene();
            GameMain::CompleteGameStart();
            break;
        case SceneType::Game: PopupStartLevel::OpenFor(level); break;
        default:
            if (PlayerDataManager::HasInstance()) PlayerDataManager::Instance()->lastPlayedLevel = level;
            MapData::main = std::make_shared<MapData>(level);
            PopupManager::Instance()->CloseAllPopup(false);
            SceneControlManager::Instance()->RemoveCurrentScene();
            LoadGameScene();
            GameMain::CompleteGameStart();
            break;
    }
}

// --- Count-up and stars ------------------------------------------------------

engine::Routine PopupGameStart::GameClearScoreAnimation(int targetScore, bool /*isHardLevel*/) {
    // The handle is kept in a member so that StopLoopSound can end the loop if the window is
    // disabled halfway through the count.
    GameClearLoopSound = SoundSFX::Play(SFXIndex::GameClearPopupScoreCountLoop, true);
    int shown = 0;
    double t = 0;
    // Float steps that add up to a whole second land a hair below it.
    constexpr double kWhole = 1 - 1e-6;
    // A score of 0 or less skips the loop: the text stays as it was and the counting ends at once.
    while (shown < targetScore) {
        // For a score of 1000, t = 0.25 shows 250. At t = 0.9999995 the plain product would be cut
        // down to 999 and cost one more frame; the limit makes it 1000. Past 1 the target is used
        // too, so the score never overshoots.
        shown = t >= kWhole ? targetScore : static_cast<int>(static_cast<double>(targetScore) * t);
        t += static_cast<double>(engine::Time::DeltaTime()) * kCountUpRate;
        SetText(TextScore, Utils::GetCurrencyNumberString(static_cast<int32_t>(shown)));
        co_await engine::NextFrame();
    }
    if (GameClearLoopSound) {
        GameClearLoopSound->Stop();
        GameClearLoopSound.reset();
        SoundSFX::Play(SFXIndex::GameClearPopupScoreCountEnd);
    }
}

engine::Routine PopupGameStart::waitGetStarEffect(float delay, int starCount) {
    co_await engine::WaitSeconds(delay);
    RemoveStarEffect();
    objGetStarEffect.assign(ObjsStar.size(), {});
    for (size_t i = 0; i < ObjsStar.size(); ++i) {
        if (static_cast<int>(i) < starCount)
            if (engine::GameObject* star = ObjsStar[i].Get()) {
                star->SetActive(true);
                EnableImage(*star, false);
                objGetStarEffect[i] = engine::Ref<engine::GameObject>(MakeEffect(getStarEffectTemplate, *star));
                // The index stops at 2, the last of the three sounds, so a fourth star would
                // repeat the third one's sound.
                SoundSFX::Play(kStarSounds[std::min<size_t>(i, 2)], false, kStarSoundDelay);
            }
        // The wait also runs for stars not earned, so three slots take the same time for one star
        // as for three.
        co_await engine::WaitSeconds(kStarSlotTime);
    }
    co_await engine::WaitSeconds(kGetStarTime);
    // The effects go first, then the pictures come back: EnableImage hid each earned star only for
    // as long as its effect played.
    DestroyAll(objGetStarEffect);
    for (size_t i = 0; i < ObjsStar.size() && static_cast<int>(i) < starCount; ++i)
        if (engine::GameObject* star = ObjsStar[i].Get()) EnableImage(*star, true);
    co_await waitIdleStarEffect(kIdleStarDelay, starCount);
}

engine::Routine PopupGameStart::waitIdleStarEffect(float delay, int starCount) {
    co_await engine::WaitSeconds(delay);
    CreateStarIdleEffect(starCount);
}

engine::Routine PopupGameStart::waitGetStarEffectForAdd(float delay, int starCount) {
    co_await engine::WaitSeconds(delay);
    RemoveGetStarEffectForAdd();
    objGetStarEffectForAdd.assign(ObjsStar.size(), {});
    for (size_t i = 0; i < ObjsStar.size(); ++i) {
        const int slot = static_cast<int>(i);
        // Only newly won stars take part: with beforeStarIndex 0 and starCount 3, slots 1 and 2
        // play. The wait is inside the test here, so skipped slots take no time.
        if (slot > beforeStarIndex && slot < starCount)
            if (engine::GameObject* star = ObjsStar[i].Get()) {
                star->SetActive(true);
                EnableImage(*star, false);
                objGetStarEffectForAdd[i] = engine::Ref<engine::GameObject>(MakeEffect(getStarEffectTemplate, *star));
                SoundSFX::Play(kStarSounds[std::min<size_t>(i, 2)], false, kStarSoundDelay);
                co_await engine::WaitSeconds(kStarSlotTime);
            }
    }
    co_await engine::WaitSeconds(kGetStarTime);
    RemoveGetStarEffectForAdd();
    for (size_t i = 0; i < ObjsStar.size(); ++i) {
        const int slot = static_cast<int>(i);
        if (slot > beforeStarIndex && slot < starCount)
            if (engine::GameObject* star = ObjsStar[i].Get()) EnableImage(*star, true);
    }
    co_await waitIdleStarEffectForAdd(kIdleStarDelay, starCount);
}

engine::Routine PopupGameStart::waitIdleStarEffectForAdd(float delay, int starCount) {
    co_await engine::WaitSeconds(delay);
    CreateStarIdleEffectForAdd(starCount);
}

engine::Routine PopupGameStart::IEShowInter() {
    co_await engine::WaitSeconds(DataManager::DelayAd());
    AskInterstitial();
}

// The reference object is taken by value, so the routine has its own copy to use after the wait,
// when the caller's may be gone.
engine::Routine PopupGameStart::waitPopupOpenCompletely(engine::Ref<engine::GameObject> obj) {
    Show(obj, false);
    co_await engine::WaitSeconds(tweenTimeToOpen);
    Show(obj, true);
}

void PopupGameStart::TurnOffAllObject() {
    Show(buttonPlay, false);
    Show(groupNext, false);
}

void PopupGameStart::RemoveStarEffect() {
    for (const engine::Ref<engine::GameObject>& star : ObjsStar) Show(star, false);
    DestroyAll(objStarIdleEffect);
    DestroyAll(objGetStarEffect);
    DestroyAll(objStarIdleEffectForAdd);
    DestroyAll(objGetStarEffectForAdd);
}

void PopupGameStart::CreateStarIdleEffect(int starCount) {
    RemoveStarEffect();
    objStarIdleEffect.assign(ObjsStar.size(), {});
    for (size_t i = 0; i < ObjsStar.size(); ++i) {
        engine::GameObject* star = ObjsStar[i].Get();
        if (!star) continue;
        const bool earned = static_cast<int>(i) < starCount;
        star->SetActive(earned);
        if (earned) objStarIdleEffect[i] = engine::Ref<engine::GameObject>(MakeEffect(starIdleEffectTemplate, *star));
    }
}

void PopupGameStart::CreateStarIdleEffectForAdd(int starCount) {
    // Only this list is emptied, so idle effects made by CreateStarIdleEffect live on.
    RemoveIdleStarEffectForAdd();
    objStarIdleEffectForAdd.assign(ObjsStar.size(), {});
    for (size_t i = 0; i < ObjsStar.size(); ++i) {
        engine::GameObject* star = ObjsStar[i].Get();
        if (!star) continue;
        const int slot = static_cast<int>(i);
        const bool added = slot > beforeStarIndex && slot < starCount;
        star->SetActive(added || slot == beforeStarIndex);
        if (added) objStarIdleEffectForAdd[i] = engine::Ref<engine::GameObject>(MakeEffect(starIdleEffectTemplate, *star));
    }
}

void PopupGameStart::RemoveGetStarEffectForAdd() { DestroyAll(objGetStarEffectForAdd); }

void PopupGameStart::RemoveIdleStarEffectForAdd() { DestroyAll(objStarIdleEffectForAdd); }

// Registers the templates first, since Instantiate is given only a name. The effect is placed
// under the star and sits at its origin; null is returned when none could be made, and callers
// store that as an empty slot.
engine::GameObject* PopupGameStart::MakeEffect(const std::string& name, engine::GameObject& star) {
    RegisterStarEffects();
    engine::GameObject* effect = engine::Templates::Instantiate(world(), name, &star.transform());
    if (effect) effect->transform().SetLocalPosition({0, 0, 0});
    return effect;
}

// --- Lifecycle ---------------------------------------------------------------

void PopupGameStart::OnStart() { Popup::OnStart(); }

void PopupGameStart::OnEnable() {
    transform().SetLocalScale({1, 1, 1});
    Popup::OnEnable();
}

void PopupGameStart::OnDisable() {
    // Routines stop before the cleanup, so none can wake and add effects to the cleared lists.
    // StopLoopSound is needed because a stopped count-up never reaches its own Stop.
    StopAllRoutines();
    RemoveStarEffect();
    StopLoopSound();
}

// If OnDisable already ran, the handle is empty and this does nothing.
void PopupGameStart::OnDestroy() { StopLoopSound(); }

void PopupGameStart::StopLoopSound() {
    if (!GameClearLoopSound) return;
    GameClearLoopSound->Stop();
    GameClearLoopSound.reset();
}

void PopupGameStart::OnUpdate() {
    if (kDebugKeys && engine::Input::GetKeyDown(engine::Key::Y)) StartRoutine(waitGetStarEffect(kStarsDelay, 3));
}

}  // namespace game
