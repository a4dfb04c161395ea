// The result window of a won level on a fixed clock of 0.05 s frames: the
// count-up, the stars one slot at a time, the ways on after two seconds, the
// interstitial offers, Replay, and the level-start mode's goal text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "level/GoalTarget.h"
#include "level/MapData.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "screens/PopupGameStart.h"
#include "screens/PopupStartLevel.h"
#include "sdk/AdNetwork.h"
#include "services/AdNetworkManager.h"
#include "SceneFixture.h"

namespace screenstest {
namespace {

// Opens the result window through PopupManager in a lobby world and moves it along in equal
// frames, so each check falls on a known time since opening. OpenResult hands the manager two
// callbacks that count close and ok events, and StepTo measures time in elapsed. Sounds are read
// from the sound manager's history, and interstitial requests from the ad manager's list of asked
// placements. A test that opens a second window has to close the first and set back elapsed and
// whatever counters or histories it reads. Scene type, ad network, reward flag and current map are
// shared static state that outlives a window.
constexpr float kFrame = 0.05f;
constexpr int kLevel = 5;

class ResultPopupTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sdk::AdNetwork::Instance().Reset();
        UseCountingScenes();
        ReachLobby();
        world->Step(kFrame);  // the clock's frame time from here on
        // Reaching the lobby may have played sounds of its own; Plays must count only those from
        // here on.
        engine::SoundManager::Get().ClearHistory();
    }
    void TearDown() override {
        // A static flag, so a test that earned the extra moves would otherwise hand them to the
        // next one.
        GameMain::rewardMove3ByADStart = false;
        sdk::AdNetwork::Instance().Reset();
        SceneFixture::TearDown();
    }

    // Returns null when the manager gave no window or one of another class, which is why callers
    // wrap it in ASSERT_TRUE before they touch window. The first callback counts close events, the
    // second ok events. The score and star count are set only after opening, and every StepTo time
    // is meant from this call.
    PopupGameStart* OpenResult(int score, int stars) {
        Popup* popup = PopupManager::Instance()->Open(
            PopupType::PopupGameStart, false, [this] { ++closes; }, [this] { ++oks; });
        auto* result = dynamic_cast<PopupGameStart*>(popup);
        if (result) result->SetPopupLevelSuccess(score, kLevel, 0, stars, false, PoupGameStartType::GameResult);
        window = engine::Ref<PopupGameStart>(result);
        return result;
    }
    // Frames of kFrame until `seconds` have passed since the window opened.
    void StepTo(double seconds) {
        // The target is an absolute time since opening, so a time already passed steps nothing.
        // Half a frame of slack absorbs rounding: for 0.5 the loop still runs at 0.45 (0.475 <
        // 0.5) and stops after the tenth frame (0.525), where a bare comparison could add an
        // eleventh if the sum came out a hair short.
        while (elapsed + kFrame / 2 < seconds) {
            world->Step(kFrame);
            elapsed += kFrame;
        }
    }
    // Counts history entries with the clip's name since the last ClearHistory. It counts plays
    // that were requested, not sounds still running, and two indices with the same clip name would
    // be counted together.
    int Plays(SFXIndex index) const {
        const std::string& clip = SoundSFX::GetClipName(index);
        const auto& history = engine::SoundManager::Get().History();
        return static_cast<int>(std::count_if(history.begin(), history.end(),
                                              [&clip](const engine::SoundRecord& r) { return r.clip == clip; }));
    }
    // Looks at the slot objects alone. A star whose Image is switched off while its effect plays
    // still counts as shown.
    int ShownStars() const {
        int shown = 0;
        for (const auto& star : window->ObjsStar) shown += star->activeSelf() ? 1 : 0;
        return shown;
    }
    // The window's lists can hold handles to effects that are already destroyed, so the size says
    // nothing about what is on screen; a handle converts to false once its object is gone.
    static int Live(const std::vector<engine::Ref<engine::GameObject>>& effects) {
        return static_cast<int>(std::count_if(effects.begin(), effects.end(), [](const auto& e) { return bool(e); }));
    }
    // Counts how often the placement was asked for, whether or not an ad was then shown.
    int ClearLevelAsks() const {
        const auto& asked = AdNetworkManager::Instance()->askedPlacements;
        return static_cast<int>(std::count(asked.begin(), asked.end(), std::string("Clear Level")));
    }
    // One frame beyond the threshold, so a press that follows never lands on the very frame in
    // which the buttons appear.
    void PassTheTwoSeconds() { StepTo(PopupGameStart::kShowNextAfter + kFrame); }
    // Writes the scene type directly and loads nothing: the root from ReachLobby stays, and only
    // code that reads the type sees a difference.
    static void InScene(SceneType type) { Scenes().CurrentSceneType = type; }

    // A handle rather than a pointer, since closing the window may destroy it while the test goes
    // on.
    engine::Ref<PopupGameStart> window;
    double elapsed = 0;
    int closes = 0, oks = 0;
};

TEST_F(ResultPopupTest, TheScoreCountsUpInOneAndAQuarterSecondsWithItsLoopAndEndSounds) {
    ASSERT_TRUE(OpenResult(12345, 3));
    EXPECT_EQ(window->TextScore->text, "0");
    EXPECT_EQ(Plays(SFXIndex::GameClearPopupScoreCountLoop), 1);
    // 0.5 s of the 1.25 s is a share of 0.4, and 12345 x 0.4 = 4938, shown with a thousands
    // separator.
    StepTo(0.5);
    EXPECT_EQ(window->TextScore->text, "4,938") << "the integer part of 12345 x 0.4";
    // The share is now 0.96, about 11,851, so the full score must not show yet and the end sound
    // must still be silent.
    StepTo(1.2);
    EXPECT_NE(window->TextScore->text, "12,345");
    EXPECT_EQ(Plays(SFXIndex::GameClearPopupScoreCountEnd), 0);
    StepTo(1.25);
    EXPECT_EQ(window->TextScore->text, "12,345");
    // The text is full at 1.25 s; the end sound and the stopped loop are looked for one frame
    // later.
    StepTo(1.3);
    EXPECT_EQ(Plays(SFXIndex::GameClearPopupScoreCountEnd), 1);
    EXPECT_FALSE(window->GameClearLoopSound) << "the loop stopped";
    // Further frames after the end must not play the end sound a second time.
    StepTo(2.0);
    EXPECT_EQ(Plays(SFXIndex::GameClearPopupScoreCountEnd), 1);
    EXPECT_EQ(window->TextLevel->text, "Level 5");
}

TEST_F(ResultPopupTest, AScoreOfZeroEndsTheCountAtOnceWithTheEndSound) {
    // No frame is stepped in this test: the end sound has to come from the opening call itself.
    // The text is empty here, unlike the "0" with which a real count starts.
    ASSERT_TRUE(OpenResult(0, 1));
    EXPECT_EQ(window->TextScore->text, "");
    EXPECT_EQ(Plays(SFXIndex::GameClearPopupScoreCountEnd), 1);
    EXPECT_FALSE(window->GameClearLoopSound);
}

TEST_F(ResultPopupTest, StarsComeOneSlotEveryHalfSecondAndEveryEmptySlotStillTakesItsTime) {
    const SFXIndex sounds[] = {SFXIndex::GameClearPopupStar1, SFXIndex::GameClearPopupStar2,
                               SFXIndex::GameClearPopupStar3};
    for (int stars = 1; stars <= 3; ++stars) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        // Each pass needs a fresh window, an empty sound history and a clock at zero, or the slot
        // times and the play counts would carry over from the pass before.
        PopupManager::Instance()->CloseAll();
        engine::SoundManager::Get().ClearHistory();
        elapsed = 0;
        ASSERT_TRUE(OpenResult(1000, stars));
        ASSERT_EQ(window->ObjsStar.size(), 3u);
        // The last frame before the first slot at 0.5 s.
        StepTo(0.45);
        EXPECT_EQ(ShownStars(), 0);
        // Slot i at 0.5 + 0.5 i: earned stars appear, the others stay away.
        for (int slot = 0; slot < 3; ++slot) {
            // One frame past each slot's time. With one star the count stays at 1 through 1.05 s
            // and 1.55 s, while three stars give 1, 2, 3.
            StepTo(0.5 + 0.5 * slot + 0.05);
            EXPECT_EQ(ShownStars(), std::min(slot + 1, stars)) << "slot " << slot;
        }
        EXPECT_EQ(Live(window->objGetStarEffect), stars);
        // The slot object is active but its picture is off, so star and effect are not drawn on
        // top of each other.
        EXPECT_FALSE(window->ObjsStar[0]->GetComponent<engine::Image>()->enabled()) << "the effect stands for it";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Plays(sounds[i]), i < stars ? 1 : 0);
        }
        const auto& history = engine::SoundManager::Get().History();
        for (const engine::SoundRecord& r : history)
            if (r.clip == SoundSFX::GetClipName(SFXIndex::GameClearPopupStar1)) {
                // The delay is kept in the sound's record, so the quarter second can be checked
                // without waiting for it.
                EXPECT_FLOAT_EQ(r.delay, 0.25f);
            }
        // Three slots end at 2 s; the flash goes 0.667 s later, the idle glow 0.1 s after that.
        StepTo(2.65);
        // 2 + 0.667 = 2.667 s lies between the frames at 2.65 and 2.70, so the flash is still
        // there now and gone at the next check. The glow is due about 0.1 s after that, later than
        // 2.75 and before 2.85, which leaves one check with neither effect alive.
        EXPECT_EQ(Live(window->objGetStarEffect), stars);
        EXPECT_EQ(Live(window->objStarIdleEffect), 0);
        StepTo(2.75);
        EXPECT_EQ(Live(window->objGetStarEffect), 0);
        // Once the flash is gone the star's own picture has to be back, or the slot would look
        // empty until the glow.
        EXPECT_TRUE(window->ObjsStar[0]->GetComponent<engine::Image>()->enabled());
        EXPECT_EQ(Live(window->objStarIdleEffect), 0);
        StepTo(2.85);
        EXPECT_EQ(Live(window->objStarIdleEffect), stars);
        EXPECT_EQ(ShownStars(), stars);
    }
}

TEST_F(ResultPopupTest, TheWaysOnShowAfterTwoSecondsAndRefuseAPressBefore) {
    ASSERT_TRUE(OpenResult(500, 2));
    // One frame short of two seconds: the group is hidden, and pressing by name reports false
    // instead of acting on a hidden button.
    StepTo(1.95);
    EXPECT_FALSE(window->groupNext->activeSelf());
    EXPECT_FALSE(PopupManager::Instance()->PressButton("ButtonNext"));
    EXPECT_FALSE(PopupManager::Instance()->PressButton("ButtonClose"));
    StepTo(2.0);
    EXPECT_TRUE(window->groupNext->activeSelf());
    // Play belongs to the level-start mode and stays hidden on a result.
    EXPECT_FALSE(window->buttonPlay->activeSelf());
}

TEST_F(ResultPopupTest, NextInTheGameSceneOpensTheNextLevelsStartWindowWithoutTheCloseEventWhichCloseRuns) {
    struct Case {
        SceneType scene;
        const char* button;
        int closes, oks;
        bool startWindow;
    };
    // Next calls neither callback in the game, where it opens the start window itself, but runs
    // the ok callback in the lobby. Close and the back key run the close callback, and the scene
    // makes no difference to the close button.
    const Case cases[] = {
        {SceneType::Game, "ButtonNext", 0, 0, true},
        {SceneType::Lobby, "ButtonNext", 0, 1, false},
        {SceneType::Game, "ButtonClose", 1, 0, false},
        {SceneType::Lobby, "ButtonClose", 1, 0, false},
        {SceneType::Game, "the back key", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.scene == SceneType::Game ? " in the game" : " in the lobby"));
        PopupManager::Instance()->CloseAll();
        closes = oks = 0;
        elapsed = 0;
        InScene(c.scene);
        ASSERT_TRUE(OpenResult(500, 2));
        PassTheTwoSeconds();
        // "the back key" is a marker in the table, not a button's name, and takes the manager's
        // back-key path.
        if (std::string(c.button) == "the back key") ASSERT_TRUE(PopupManager::Instance()->OnBackKey());
        else ASSERT_TRUE(PopupManager::Instance()->PressButton(c.button));
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(oks, c.oks);
        EXPECT_FALSE(PopupManager::Instance()->IsOpen(PopupType::PopupGameStart));
        // Null both when no window is left and when the top one is of another class, so one
        // comparison covers every row.
        auto* start = dynamic_cast<PopupStartLevel*>(PopupManager::Instance()->Top());
        EXPECT_EQ(start != nullptr, c.startWindow);
        if (start) {
            EXPECT_EQ(start->currentLevel, kLevel + 1);
        }
    }
}

TEST_F(ResultPopupTest, TheInterstitialGateIsAskedOnceEitherAfterTheDelayOrOnLeaving) {
    struct Case {
        int typeShowInter;
        const char* button;
        int beforeLeaving, afterLeaving;
    };
    // With 0 the gate is asked when the player leaves; with 1 it is asked when the delay runs out,
    // and leaving then must not ask again. The total is one in each row.
    const Case cases[] = {
        {0, "ButtonNext", 0, 1},
        {0, "ButtonClose", 0, 1},
        {1, "ButtonNext", 1, 1},
        {1, "ButtonClose", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("TypeShowInter " + std::to_string(c.typeShowInter) + ", " + c.button);
        PopupManager::Instance()->CloseAll();
        AdNetworkManager::Instance()->askedPlacements.clear();
        elapsed = 0;
        // Both settings are in place before the window opens, so it sees them from its first
        // frame.
        DataManager::SetTypeShowInter(c.typeShowInter);
        DataManager::SetDelayAd(3);
        InScene(SceneType::Game);
        ASSERT_TRUE(OpenResult(500, 2));
        // The delay is 3 s, so 2.95 is the last frame on which nothing may have been asked.
        StepTo(2.95);
        EXPECT_EQ(ClearLevelAsks(), 0);
        StepTo(3.0);
        EXPECT_EQ(ClearLevelAsks(), c.beforeLeaving);
        ASSERT_TRUE(PopupManager::Instance()->PressButton(c.button));
        EXPECT_EQ(ClearLevelAsks(), c.afterLeaving);
        // Well past the delay: with type 0 no timer left over from the closed window may ask a
        // second time.
        StepTo(7.0);
        EXPECT_EQ(ClearLevelAsks(), c.afterLeaving);
    }
}

TEST_F(ResultPopupTest, NextByVideoGivesTheExtraMovesOnlyForAWatchedVideoAndThenGoesAsNext) {
    // Without a connection the offer ends in an error window and the handler is never called.
    engine::Platform::SetInternetReachability(engine::NetworkReachability::ViaLocalArea);
    sdk::AdNetwork& network = sdk::AdNetwork::Instance();
    network.hasFill = true;
    InScene(SceneType::Game);

    network.nextOutcome = sdk::VideoOutcome::ClosedEarly;
    network.LoadRewarded();
    ASSERT_TRUE(OpenResult(500, 2));
    PassTheTwoSeconds();
    ASSERT_TRUE(PopupManager::Instance()->PressButton("ButtonNextByAd"));
    // Gives the early close time to arrive, so the unset flag means no reward rather than an
    // answer still on its way.
    StepTo(3.0);
    EXPECT_FALSE(GameMain::rewardMove3ByADStart);
    EXPECT_EQ(PopupManager::Instance()->TopKind(), PopupType::PopupGameStart) << "the window stays as it was";

    network.nextOutcome = sdk::VideoOutcome::Watched;
    // The ad manager may already have loaded the next video after the first was shown, so one is
    // loaded by hand only if none is ready.
    if (!AdNetworkManager::Instance()->IsEnableFullAVIBanner()) network.LoadRewarded();
    ASSERT_TRUE(PopupManager::Instance()->PressButton("ButtonNextByAd"));
    EXPECT_FALSE(GameMain::rewardMove3ByADStart) << "not before the video's answer";
    StepTo(3.2);
    EXPECT_TRUE(GameMain::rewardMove3ByADStart);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(PopupManager::Instance()->TopKind(), PopupType::PopupStartLevel);
    // Both presses are recorded, including the one whose video was closed early.
    EXPECT_EQ(AdNetworkManager::Instance()->askedRewardReasons,
              (std::vector<std::string>{"Next By Ad", "Next By Ad"}));
}

TEST_F(ResultPopupTest, ReplayStartsTheSameLevelInANewGameSceneWithoutTheCloseEvent) {
    InScene(SceneType::Game);
    // A map of another level (8) is current, so finding 5 afterwards proves that Replay built the
    // map from the window's level and did not keep the old one.
    MapData::main = std::make_shared<MapData>(kLevel + 3);
    ASSERT_TRUE(OpenResult(500, 2));
    PassTheTwoSeconds();
    ASSERT_TRUE(PopupManager::Instance()->PressButton("ButtonReplay"));
    ASSERT_TRUE(MapData::main);
    EXPECT_EQ(MapData::main->gid, kLevel);
    EXPECT_FALSE(PopupManager::Instance()->IsOpen());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(ClearLevelAsks(), 1) << "TypeShowInter 0 offers the interstitial on a replay";
    // The press only starts the change. The map is set and the windows are closed at once, while
    // the scene itself needs the frames that UntilChanged steps.
    EXPECT_TRUE(Scenes().IsLoadingScene);
    ASSERT_TRUE(UntilChanged());
    EXPECT_EQ(Scenes().CurrentSceneType, SceneType::Game);
}

TEST_F(ResultPopupTest, TheStartModeShowsTheGoalOfTheLevelsKindAndPlay) {
    auto* tables = ServerDataTable::Instance();
    // Which of the two collect texts fits depends on the level's map, so the expected key is asked
    // for instead of written down.
    const std::string collect = MapData::IsCollectMakeSpecial(kLevel) ? "Popup_LevelInfo_CollectMakeSpecial"
                                                                       : "Popup_LevelInfo_CollectMode";
    struct Case {
        int target;
        std::string key;  // empty: the text stays as it was
        bool hard;
    };
    // No target (-1) and Score share the collect text, and both rescue kinds share one. BonusScore
    // has no text of its own, and a hard level keeps the old text even for a target that has one,
    // as the second Jelly row shows.
    const Case cases[] = {
        {-1, collect, false},
        {static_cast<int>(GoalTarget::Score), collect, false},
        {static_cast<int>(GoalTarget::BringDown), "Popup_LevelInfo_BringDownMode", false},
        {static_cast<int>(GoalTarget::Marzipath), "Popup_LevelInfo_MarzipathMode", false},
        {static_cast<int>(GoalTarget::RescueVS), "Popup_LevelInfo_WitchDefeatMode", false},
        {static_cast<int>(GoalTarget::RescueMouse), "Popup_LevelInfo_GingerRescueMode", false},
        {static_cast<int>(GoalTarget::RescueGingerMan), "Popup_LevelInfo_GingerRescueMode", false},
        {static_cast<int>(GoalTarget::Jelly), "Popup_LevelInfo_JellyMode", false},
        {static_cast<int>(GoalTarget::Digging), "Popup_LevelInfo_DiggingMode", false},
        {static_cast<int>(GoalTarget::BonusScore), "", false},
        {static_cast<int>(GoalTarget::Jelly), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target) + (c.hard ? " (hard)" : ""));
        PopupManager::Instance()->CloseAll();
        auto* start = dynamic_cast<PopupGameStart*>(PopupManager::Instance()->Open(PopupType::PopupGameStart));
        ASSERT_TRUE(start);
        // Marker texts tell a label that was left alone from one that was written: the goal may
        // keep its marker, the score must be emptied.
        start->TextGoal->text = "before";
        start->TextScore->text = "before";
        start->SetPopupLevelStart(kLevel, c.target, 0, PoupGameStartType::GameStart, c.hard);
        EXPECT_EQ(start->TextGoal->text, c.key.empty() ? "before" : tables->GetLangLabel(c.key));
        if (!c.key.empty()) {
            // If a lookup handed back the key for a missing entry, the comparison above would pass
            // on both sides; this one would not.
            EXPECT_NE(start->TextGoal->text, c.key) << "the table has the text";
        }
        EXPECT_EQ(start->TextScore->text, "");
        EXPECT_TRUE(start->buttonPlay->activeSelf());
        EXPECT_FALSE(start->starRoot->activeSelf());
        EXPECT_FALSE(start->groupNext->activeSelf());
    }
}

TEST_F(ResultPopupTest, PlayInTheGameSceneOpensTheLevelsStartWindowAndInTheLobbyLoadsTheGame) {
    InScene(SceneType::Game);
    auto* start = dynamic_cast<PopupGameStart*>(PopupManager::Instance()->Open(PopupType::PopupGameStart, false,
                                                                               [this] { ++closes; }));
    ASSERT_TRUE(start);
    start->SetPopupLevelStart(kLevel, 0, 0, PoupGameStartType::GameStart, false);
    // In the game, Play swaps this window for the level's start window, and like Next it does not
    // count as closing.
    ASSERT_TRUE(PopupManager::Instance()->PressButton("ButtonPlay"));
    auto* level = dynamic_cast<PopupStartLevel*>(PopupManager::Instance()->Top());
    ASSERT_TRUE(level);
    EXPECT_EQ(level->currentLevel, kLevel);
    EXPECT_EQ(closes, 0);

    PopupManager::Instance()->CloseAll();
    InScene(SceneType::Lobby);
    start = dynamic_cast<PopupGameStart*>(PopupManager::Instance()->Open(PopupType::PopupGameStart));
    ASSERT_TRUE(start);
    start->SetPopupLevelStart(kLevel, 0, 0, PoupGameStartType::GameStart, false);
    ASSERT_TRUE(PopupManager::Instance()->PressButton("ButtonPlay"));
    // From the lobby there is no window in between: the press itself starts the change to the
    // game.
    EXPECT_TRUE(Scenes().IsLoadingScene);
    ASSERT_TRUE(UntilChanged());
    EXPECT_EQ(Scenes().CurrentSceneType, SceneType::Game);
}

// The Y key replays the stars in builds for development only.
TEST_F(ResultPopupTest, TheYKeyReplaysThreeStarsOnlyInDevelopmentBuilds) {
    ASSERT_TRUE(OpenResult(500, 1));
    // By 3 s the single star has its idle glow, so the replay starts from a finished sequence.
    StepTo(3.0);
    ASSERT_EQ(Live(window->objStarIdleEffect), 1);
    world->Service<engine::InputSystem>().UseScript().PressKey(engine::Key::Y);
    // A replay takes about 2.85 s, so one begun at 3 s is over near 5.85 s. Where the debug keys
    // are compiled out, the one glow from before must still be alive.
    StepTo(6.5);
    EXPECT_EQ(Live(window->objStarIdleEffect), PopupGameStart::kDebugKeys ? 3 : 1);
}

TEST_F(ResultPopupTest, ClosingStopsTheCountUpLoopAndRemovesTheStarEffects) {
    ASSERT_TRUE(OpenResult(100000, 3));
    // 0.6 s is 48% of the count-up, so the loop is running, and it lies between the first slot
    // (0.5 s) and the second (1 s), so exactly one effect is alive.
    StepTo(0.6);
    ASSERT_TRUE(window->GameClearLoopSound);
    ASSERT_EQ(Live(window->objGetStarEffect), 1);
    // Effect and sound are copied out of the window first, because its members may be gone once it
    // is closed.
    const engine::Ref<engine::GameObject> effect = window->objGetStarEffect[0];
    const engine::SoundHandle loop = *window->GameClearLoopSound;
    ASSERT_TRUE(loop.IsPlaying());
    PopupManager::Instance()->Close(*window);
    // Two more frames let a destruction that waits for the end of a frame happen.
    StepTo(0.7);
    EXPECT_FALSE(effect);
    EXPECT_FALSE(loop.IsPlaying());
    // Closing cuts the count short, so the sound for a finished count must stay out.
    EXPECT_EQ(Plays(SFXIndex::GameClearPopupScoreCountEnd), 0);
}

}  // namespace
}  // namespace screenstest
