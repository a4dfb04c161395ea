// The level-start window: boosters unlocked by rewarded videos, the choice
// kept until a level start takes it, and Play and close in the lobby and in
// the game scene after a win.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "data/Context.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "play/GameMain.h"
#include "play/HeadlessRun.h"
#include "screens/LobbyManager.h"
#include "screens/PopupCommon.h"
#include "screens/PopupStartLevel.h"
#include "screens/SceneLobby.h"
#include "sdk/AdNetwork.h"
#include "services/AdNetworkManager.h"

namespace screenstest {
namespace {

// Drives the level-start window by button name through the popup manager and reads the outcome
// from Context::numberBooster, the window's icons and the running scene. The ad network and the
// booster counts outlive a test's world, so both are cleared on the way in and on the way out. A
// test prepares videos with VideosWatched before it presses a booster button, and the grant shows
// only after a Step. PlayUntil then carries the test over the scene change into a level, answering
// the windows that open on the way.
class StartLevelTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        sdk::AdNetwork::Instance().Reset();
        Context::numberBooster = {};
        engine::Platform::SetInternetReachability(engine::NetworkReachability::ViaLocalArea);
        ReachLobby();
        // The lobby's own play button starts this level: the tests that call OnPressPlay wait for
        // level 3 without naming it anywhere else.
        PlayerDataManager::Instance()->CurrentLevelNo = 3;
    }
    void TearDown() override {
        sdk::AdNetwork::Instance().Reset();
        Context::numberBooster = {};
        SceneFixture::TearDown();
    }

    static PopupManager& Popups() { return *PopupManager::Instance(); }
    // Null when another kind of window is on top, such as the ad manager's error window, so
    // comparing the result with an earlier pointer also proves that the same window is back in
    // front.
    static PopupStartLevel* Window() { return dynamic_cast<PopupStartLevel*>(Popups().Top()); }
    // Must run before the booster button is pressed. One call can serve several presses: the first
    // test calls it once with Watched and then unlocks two boosters.
    static void VideosWatched(sdk::VideoOutcome outcome = sdk::VideoOutcome::Watched) {
        sdk::AdNetwork& network = sdk::AdNetwork::Instance();
        network.hasFill = true;
        network.nextOutcome = outcome;
        network.LoadRewarded();
    }
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    // Booster i as the window shows it: its video button, else its check mark.
    static void ExpectUnlocked(const PopupStartLevel& w, int i, bool unlocked) {
        // Both halves of the pair are checked, so a booster that shows both pictures, or neither,
        // fails as well.
        EXPECT_EQ(Shown(w.buttonUseBooster[i]), !unlocked) << "booster " << i;
        EXPECT_EQ(Shown(w.iconCheckBooster[i]), unlocked) << "booster " << i;
    }
    static bool LevelStarted(int level) {
        const auto* scene = dynamic_cast<const SceneGame*>(Scenes().CurrentScene.Get());
        // The scene type rules out the lobby, IsLoadingScene the last frames of the change, and
        // gid the level played before. MapData::main is tested before it is read because this runs
        // on frames when no level need exist.
        return scene && scene->levelStarted && !Scenes().IsLoadingScene && MapData::main && MapData::main->gid == level;
    }
    // Frames with the start message and tutorials answered, as the bot answers them.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        return StepUntil(
            [&done] {
                // Windows are answered before the condition is read, so done() sees the state
                // after the answer. With no window open there is nothing to answer and the frame
                // just passes.
                if (Popups().IsOpen()) HeadlessRun::AnswerWindows();
                return done();
            },
            maxFrames);
    }
};

TEST_F(StartLevelTest, AWatchedVideoUnlocksABoosterUntilALevelStartTakesIt) {
    ASSERT_TRUE(SceneLobby::OpenStartLevel(2));
    PopupStartLevel* w = Window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->textLevel->text, "Level 2");
    for (int i = 0; i < 3; ++i) ExpectUnlocked(*w, i, false);

    // Without a video: the ad manager's error window, and nothing unlocked.
    ASSERT_TRUE(Popups().PressButton("ButtonBooster2"));
    ASSERT_EQ(Popups().TopKind(), PopupType::PopupCommonInfo);
    Step(3);
    EXPECT_EQ(Context::numberBooster[2], 0);
    Popups().Close();
    // The error window was stacked over the start window, so closing it must bring back the same
    // object and not a new one.
    ASSERT_EQ(Window(), w);
    ExpectUnlocked(*w, 2, false);

    // A video closed early grants nothing either.
    VideosWatched(sdk::VideoOutcome::ClosedEarly);
    ASSERT_TRUE(Popups().PressButton("ButtonBooster1"));
    // Three frames leave room for a late grant to show, since a granted video needs just one.
    Step(3);
    EXPECT_EQ(Context::numberBooster[1], 0);
    ExpectUnlocked(*w, 1, false);

    VideosWatched();
    ASSERT_TRUE(Popups().PressButton("ButtonBooster1"));
    EXPECT_EQ(Context::numberBooster[1], 0) << "the answer comes on the ad manager's frame";
    Step();
    EXPECT_EQ(Context::numberBooster, (std::array<int, 3>{0, 1, 0}));
    ExpectUnlocked(*w, 1, true);
    // An unlocked booster's panel fades to 0.3 while a locked one stays at 1.
    EXPECT_FLOAT_EQ(w->iconPanelBooster[1]->color.a, 0.3f);
    EXPECT_FLOAT_EQ(w->iconPanelBooster[0]->color.a, 1.0f);
    // iconBooster1 goes with booster 0 in spite of its digit: unlocking booster 1 leaves it
    // opaque, and it drops to 0.1 only after booster 0 is unlocked below.
    EXPECT_FLOAT_EQ(w->iconBooster1->color.a, 1.0f);

    ASSERT_TRUE(Popups().PressButton("ButtonBooster0"));
    Step();
    EXPECT_EQ(Context::numberBooster, (std::array<int, 3>{1, 1, 0}));
    EXPECT_FLOAT_EQ(w->iconBooster1->color.a, 0.1f) << "the first booster's second picture fades further";

    // Closing keeps the choice; the next window shows it.
    ASSERT_TRUE(Popups().PressButton("ButtonClose"));
    Step();
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_FALSE(Scenes().IsLoadingScene) << "a close in the lobby stays in the lobby";
    ASSERT_TRUE(SceneLobby::OpenStartLevel(3));
    // The first window is closed, so w has to be read again before the checks use it.
    w = Window();
    ASSERT_TRUE(w);
    ExpectUnlocked(*w, 0, true);
    ExpectUnlocked(*w, 1, true);
    ExpectUnlocked(*w, 2, false);

    ASSERT_TRUE(Popups().PressButton("ButtonPlay"));
    ASSERT_TRUE(PlayUntil([] { return LevelStarted(3); }));
    EXPECT_EQ(PlayerDataManager::Instance()->lastPlayedLevel, 3);
    EXPECT_EQ(Context::numberBooster, (std::array<int, 3>{1, 1, 0})) << "kept until the level has begun";
    // The counts are cleared some frames after levelStarted, so this is waited for and not
    // expected at once.
    ASSERT_TRUE(PlayUntil([] { return Context::numberBooster == std::array<int, 3>{0, 0, 0}; }));
}

TEST_F(StartLevelTest, EachBoosterAsksForItsVideoWithItsOwnReason) {
    ASSERT_TRUE(SceneLobby::OpenStartLevel(1));
    for (const char* button : {"ButtonBooster0", "ButtonBooster1", "ButtonBooster2"}) {
        ASSERT_TRUE(Popups().PressButton(button)) << button;
        // Closing puts the start window back on top, where the next booster button is found.
        Popups().Close();  // the error window: no video here
    }
    // The reasons count from 1 while the buttons count from 0, and a request is recorded even when
    // no video can be shown.
    EXPECT_EQ(AdNetworkManager::Instance()->askedRewardReasons,
              (std::vector<std::string>{"using_start_booster_1", "using_start_booster_2", "using_start_booster_3"}));
}

TEST_F(StartLevelTest, PlayForALevelThatDoesNotShipKeepsTheWindowWithOneLine) {
    // One past the last shipped level is the smallest number that has no data.
    PopupStartLevel* w = PopupStartLevel::OpenFor(MapData::LevelCount() + 1);
    ASSERT_TRUE(w);
    // Started after the window is open, so only warnings from pressing Play are counted.
    engine::LogCapture log;
    ASSERT_TRUE(Popups().PressButton("ButtonPlay"));
    EXPECT_FALSE(Scenes().IsLoadingScene);
    EXPECT_EQ(Window(), w);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(StartLevelTest, ExtraMovesUnlockedThenTheLobbysPlayButtonGiveFiveMoreMoves) {
    VideosWatched();
    ASSERT_TRUE(SceneLobby::OpenStartLevel(3));
    ASSERT_TRUE(Popups().PressButton("ButtonBooster0"));
    Step();
    ASSERT_EQ(Context::numberBooster[0], 1);
    Popups().Close();
    // The lobby's own play button, not the window's Play.
    dynamic_cast<SceneLobby*>(Scenes().CurrentScene.Get())->OnPressPlay();
    ASSERT_TRUE(PlayUntil([] { return LevelStarted(3); }));
    const int moves = MapData::main->moveCount;
    // The level begins with its own count and the five moves arrive later: a level of 20 moves
    // reads 20 here and 25 after the wait below.
    ASSERT_EQ(GameMain::main->MoveCount(), moves);
    ASSERT_TRUE(PlayUntil([moves] { return GameMain::main && GameMain::main->MoveCount() == moves + 5; }));
    EXPECT_EQ(Context::numberBooster[0], 0);
    // A second grant within these 100 frames would show as ten extra moves.
    Step(100);
    EXPECT_EQ(GameMain::main->MoveCount(), moves + 5) << "given once";
}

TEST_F(StartLevelTest, InTheGameSceneAfterAWinPlayLoadsTheNextLevelAndCloseGoesToTheLobby) {
    dynamic_cast<SceneLobby*>(Scenes().CurrentScene.Get())->OnPressPlay();
    ASSERT_TRUE(PlayUntil([] { return LevelStarted(3); }));
    // Windows left from the level's start would otherwise stay in the stack beside the one opened
    // next.
    Popups().CloseAll();
    // What the result window's Next opens.
    PopupStartLevel* w = PopupStartLevel::OpenFor(4);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->textLevel->text, "Level 4");
    // Both levels run in a game scene, so the old scene is kept to prove that Play loaded a new
    // one and did not restart the level in place.
    const engine::Ref<SceneClass> before = Scenes().CurrentScene;
    ASSERT_TRUE(Popups().PressButton("ButtonPlay"));
    ASSERT_TRUE(PlayUntil([&before] { return LevelStarted(4) && Scenes().CurrentScene != before; }));
    EXPECT_EQ(PlayerDataManager::Instance()->lastPlayedLevel, 4);

    Popups().CloseAll();
    ASSERT_TRUE(PopupStartLevel::OpenFor(5));
    // The back key closes this window as its close button does, and in the game scene that close
    // also starts the change to the lobby.
    ASSERT_TRUE(Popups().OnBackKey());
    EXPECT_FALSE(Popups().IsOpen(PopupType::PopupStartLevel));
    ASSERT_TRUE(UntilChanged());
    EXPECT_EQ(Scenes().CurrentSceneType, SceneType::Lobby);
    EXPECT_FALSE(LobbyManager::afterFailed) << "a return after a win";
}

}  // namespace
}  // namespace screenstest
