// The sound table and its plays.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/GameObject.h"
#include "engine/Sound.h"
#include "pieces/SoundSFX.h"
#include "support/WorldFixture.h"

using game::SFXIndex;
using game::SoundSFX;

namespace {

// An empty component that gives the tests something to run routines on: the delayed play and the
// scroll ticks live only as long as their component is active.
class Host : public engine::Component {};

class SoundSFXTest : public testsupport::WorldFixture {
protected:
    engine::SoundManager& sound() { return engine::SoundManager::Get(); }
    // Needs at least one record, since back() of an empty history is undefined. Refused plays are
    // recorded too, so this can be a sound that never started.
    const engine::SoundRecord& Last() { return sound().History().back(); }
};

// Walks every index and counts both the filled entries and the distinct names. Eight indices on
// one clip lose seven names, 83 - 7 = 76, so the two totals together also show that no other clip
// is shared.
TEST(SoundSFXTable, EightyThreeIndicesHaveAClip) {
    int withClip = 0;
    std::set<std::string> clips;
    for (int i = 0; i < game::kSFXIndexCount; ++i) {
        const std::string& clip = SoundSFX::GetClipName(static_cast<SFXIndex>(i));
        if (clip.empty()) continue;
        ++withClip;
        clips.insert(clip);
        // starts_with minds the case, so the lobby prefix is accepted in both spellings that the
        // table holds.
        EXPECT_TRUE(clip.starts_with("MZ_ingame_") || clip.starts_with("MZ_lobby_") || clip.starts_with("MZ_Lobby_"))
            << clip;
    }
    EXPECT_EQ(withClip, 83);
    EXPECT_EQ(clips.size(), 76u);  // the eight game-start goal indices share one clip
    for (int i = 97; i <= 104; ++i) EXPECT_EQ(SoundSFX::GetClipName(static_cast<SFXIndex>(i)), "MZ_ingame_bgm_mode_FE");

    struct Case {
        SFXIndex index;
        const char* clip;
    };
    const Case cases[] = {
        {SFXIndex::Combo_10, "MZ_ingame_sfx_combo_10"},     {SFXIndex::TextDepth, ""},
        {SFXIndex::GameFailPopup, "MZ_ingame_bgm_gameover"}, {SFXIndex::GameItemButtonClickCrane, ""},
        {SFXIndex::BlockMismatch, "MZ_ingame_sfx_block_missmatch"}, {SFXIndex::CrowMove, ""},
        {SFXIndex::IncreaseBooster, "MZ_ingame_sfx_5move_Fin"}, {SFXIndex::PopupShowAfterClick, ""},
        {SFXIndex::DailyBonusGet, "MZ_Lobby_sfx_dailybonus_get"}, {SFXIndex::Scroll, ""},
        {SFXIndex::CookieGet, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SoundSFX::GetClipName(c.index), c.clip) << static_cast<int>(c.index);
    EXPECT_EQ(SoundSFX::GetClipName(static_cast<SFXIndex>(181)), "");
}

TEST_F(SoundSFXTest, PlaysHandTheClipAndOptionsToTheManager) {
    int ended = 0;
    // The record is made when the play is asked for, before the 0.1 s delay has passed, so its
    // fields are read below without a step. The callback writes to a local, which outlives it
    // because the test waits for the end.
    engine::SoundHandle h = SoundSFX::Play(SFXIndex::BlockSwap, false, 0.1f, [&] { ++ended; });
    ASSERT_TRUE(h.valid());
    EXPECT_EQ(Last().clip, "MZ_ingame_sfx_move");
    EXPECT_EQ(Last().delay, 0.1f);
    EXPECT_EQ(Last().volume, 1.f);
    EXPECT_EQ(Last().pitch, 1.f);
    EXPECT_FALSE(Last().loop);
    EXPECT_TRUE(StepUntil([&] { return ended > 0; }, 100));
    EXPECT_EQ(ended, 1);

    SoundSFX::PlayPitch(SFXIndex::Fusion, true, 0, 1.5f);
    EXPECT_EQ(Last().clip, "MZ_ingame_sfx_fusion");
    EXPECT_EQ(Last().pitch, 1.5f);
    EXPECT_TRUE(Last().loop);

    SoundSFX::Play("MZ_lobby_spin_tick");
    EXPECT_EQ(Last().clip, "MZ_lobby_spin_tick");
}

// A missing clip gives an invalid handle and leaves no record at all, unlike a play refused by its
// cap, which is recorded as refused.
TEST_F(SoundSFXTest, IndicesWithoutAClipAndEmptyNamesPlayNothing) {
    EXPECT_FALSE(SoundSFX::Play(SFXIndex::CrowMove).valid());
    EXPECT_FALSE(SoundSFX::PlayPitch(SFXIndex::Scroll, false, 0, 2).valid());
    EXPECT_FALSE(SoundSFX::PlayCap(SFXIndex::TextDepth, "x").valid());
    EXPECT_FALSE(SoundSFX::Play(std::string_view{}).valid());
    EXPECT_TRUE(sound().History().empty());
}

TEST_F(SoundSFXTest, CappedPlaysAreLimitedPerCapId) {
    // No frame passes between these plays, so none can end and free a place: the first kCapCount
    // are accepted and the next one is refused.
    for (int i = 0; i < SoundSFX::kCapCount; ++i) EXPECT_TRUE(SoundSFX::PlayCap(SFXIndex::BlockRemove).valid());
    EXPECT_FALSE(SoundSFX::PlayCap(SFXIndex::BlockRemove).valid());
    EXPECT_EQ(Last().group, "23");  // without a cap id the index caps itself
    EXPECT_TRUE(Last().refused);
    EXPECT_TRUE(SoundSFX::Play(SFXIndex::BlockRemove).valid());  // uncapped plays are not held back

    // A named cap id is shared by whatever plays under it.
    for (int i = 0; i < SoundSFX::kCapCount; ++i) EXPECT_TRUE(SoundSFX::PlayCap(SFXIndex::Combo_1, "combo").valid());
    EXPECT_FALSE(SoundSFX::PlayCap(SFXIndex::Combo_2, "combo").valid());
    // An empty cap id means the same as none: the sound counts under its own index, so the full
    // "combo" group does not hold it back.
    EXPECT_TRUE(SoundSFX::PlayCap(SFXIndex::Combo_2, "").valid());
}

TEST_F(SoundSFXTest, DelayedCappedPlayRunsOnItsComponent) {
    Host* host = world->CreateObject("host")->AddComponent<Host>();
    SoundSFX::PlayCapDelay(host, 0.5f, SFXIndex::Collect, "");
    Step(20);  // 0.4 s at 50 frames per second
    EXPECT_TRUE(sound().History().empty());
    // 26 frames in all make 0.52 s, just past the 0.5 s delay.
    Step(6);
    ASSERT_EQ(sound().History().size(), 1u);
    EXPECT_EQ(Last().clip, "MZ_ingame_sfx_collect");
    EXPECT_EQ(Last().group, "62");

    SoundSFX::PlayCapDelay(host, 0.5f, SFXIndex::Collect, "");
    host->gameObject().SetActive(false);  // its routines stop: the sound is lost
    Step(50);
    EXPECT_EQ(sound().History().size(), 1u);
}

TEST_F(SoundSFXTest, ScrollTicksFollowTheListsSpeed) {
    Host* host = world->CreateObject("list")->AddComponent<Host>();
    float velocity = 0;
    // The routine asks for the speed through the lambda while it runs, so changing the local below
    // speeds up or stops the same routine.
    host->StartRoutine(SoundSFX::ScrollTicks([&] { return velocity; }, 100));
    Step(25);
    EXPECT_TRUE(sound().History().empty());  // a list at rest does not tick

    velocity = -1000;  // 100 pixels every 0.1 s, whichever the direction
    // 50 frames are 1 s, or about ten ticks; the bounds of 9 and 11 leave room for where the first
    // wait began.
    Step(50);
    ASSERT_GE(sound().History().size(), 9u);
    ASSERT_LE(sound().History().size(), 11u);
    EXPECT_EQ(Last().clip, std::string(SoundSFX::kScrollTickClip));
    const auto& h = sound().History();
    // Ticks can fall only on frames, so the gap may be off by one frame of 0.02 s.
    EXPECT_NEAR(h[h.size() - 1].time - h[h.size() - 2].time, 0.1, 0.021);

    velocity = 0;
    // h refers to the live history, so its size has to be copied before stepping.
    size_t before = h.size();
    Step(50);
    EXPECT_LE(sound().History().size(), before + 1);  // at most the wait that was running
}

}  // namespace
