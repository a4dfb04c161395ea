// The scene flow: the start-up change to the lobby, a parked lobby's round
// trip through the game, a replay through RemoveCurrentScene, refused
// changes, roots that are gone or parked, and the fade overlay.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/CanvasGroup.h"
#include "engine/Log.h"
#include "play/GameMain.h"
#include "screens/SceneLevelTestToolStart.h"
#include "screens/SceneLobby.h"
#include "screens/UIModalLoading.h"

namespace screenstest {
namespace {

// Follows scene changes from the request to the shown root: LoadScene accepts or refuses, the old
// root hides and is parked or destroyed, and the new or parked root is shown, with a fade around
// it if one was asked for. Tests that count steps call UseCountingScenes before ReachLobby, since
// the start-up change already loads the lobby. Handles to old roots are kept across a change to
// tell a parked root from a destroyed one.
class SceneFlowTest : public SceneFixture {};

TEST_F(SceneFlowTest, StartUpGoesToTheLobbyWithoutFadeOrClosingWindowsAndDestroysTheFirstLoadRoot) {
    // Opened before the start-up change so that its survival can be checked; the later changes
    // close every window.
    PopupManager::Instance()->Open(PopupType::PopupLiteTutorial);
    Step();  // the first-load root's start step asks for the lobby
    EXPECT_TRUE(Scenes().IsLoadingScene);
    EXPECT_EQ(Scenes().OldSceneType, SceneType::FirstLoad);
    EXPECT_FALSE(engine::UIInput::Enabled()) << "input is held for the change";
    ASSERT_TRUE(UntilChanged(20)) << "no fade in or out on the way out of the first scene";
    EXPECT_EQ(Scenes().CurrentSceneType, SceneType::Lobby);
    EXPECT_TRUE(dynamic_cast<SceneLobby*>(Scenes().CurrentScene.Get()));
    EXPECT_EQ(Scenes().LoadCount(SceneControlManager::kMenuScene), 1);
    EXPECT_FALSE(firstRoot) << "the first-load root is not parked";
    EXPECT_TRUE(PopupManager::Instance()->IsOpen(PopupType::PopupLiteTutorial));
    EXPECT_EQ(Overlay().CurFadeState, UISceneLoading::FadeState::None);
    EXPECT_FALSE(Overlay().currentPanel) << "no fade panel was used";
    EXPECT_TRUE(engine::UIInput::Enabled());
    EXPECT_EQ(engine::Time::TargetFrameRate(), GlobalSetting::FPS);
}

TEST_F(SceneFlowTest, AParkedLobbyComesBackFromTheGameWithoutLoadingMenuAgain) {
    UseCountingScenes();
    ReachLobby();
    // Kept to compare identities later: the round trip has to bring back this very root, not an
    // equal one.
    engine::Ref<CountingRoot> lobby = Current();
    ASSERT_TRUE(lobby);
    ASSERT_TRUE(Scenes().LoadScene(SceneType::Game, SceneChangeEffect::Color, {0, 0, 0, 0}));
    Step();
    EXPECT_EQ(Overlay().CurFadeState, UISceneLoading::FadeState::FadeIn);
    EXPECT_EQ(Overlay().ImageColorFade->color, (engine::Color{0, 0, 0, 1})) << "(0, 0, 0, 0) fades through black";
    ASSERT_TRUE(UntilChanged());
    engine::Ref<CountingRoot> game = Current();
    ASSERT_TRUE(game);
    EXPECT_EQ(Scenes().CurrentSceneType, SceneType::Game);
    // Inactive but alive, because the counting lobby is marked DontDestroyAtSceneChange. The
    // counting game root is not, and is destroyed on the way back.
    EXPECT_FALSE(lobby->gameObject().activeSelf()) << "parked";
    EXPECT_EQ(lobby->hideStarts, 1);
    EXPECT_EQ(lobby->hideEnds, 1);
    EXPECT_EQ(game->shows, 1);

    ASSERT_TRUE(Scenes().LoadScene(SceneType::Lobby, SceneChangeEffect::Color, {1, 0, 0, 0.5f}));
    Step();
    EXPECT_EQ(Overlay().ImageColorFade->color, (engine::Color{1, 0, 0, 0.5f})) << "other colours stay as they are";
    ASSERT_TRUE(UntilChanged());
    EXPECT_TRUE(Scenes().CurrentScene == lobby.Get()) << "the same lobby root";
    EXPECT_TRUE(lobby->gameObject().activeSelf());
    // Shown once at start-up and once on the return, with Menu loaded a single time.
    EXPECT_EQ(lobby->shows, 2);
    EXPECT_EQ(Scenes().LoadCount(SceneControlManager::kMenuScene), 1);
    EXPECT_FALSE(game) << "the game root is destroyed when the player leaves";
    EXPECT_EQ(Scenes().dicAllSceneClass.count(SceneType::Game), 0u);
    EXPECT_EQ(Overlay().CurFadeState, UISceneLoading::FadeState::None);
    EXPECT_FALSE(Overlay().gameObject().activeSelf()) << "faded out";
}

TEST_F(SceneFlowTest, AReplayDropsTheGameRootAndLoadsGameAgainButNotGamePool) {
    UseCountingScenes();
    ReachLobby();
    engine::Ref<CountingRoot> lobby = Current();
    Scenes().LoadScene(SceneType::Game, SceneChangeEffect::Color, {0, 0, 0, 0});
    ASSERT_TRUE(UntilChanged());
    engine::Ref<CountingRoot> game = Current();
    // Takes effect at once, without a frame: the game root gets both hide calls and the lobby
    // becomes current again. Without it the next request would name the scene that is already
    // current and be refused.
    Scenes().RemoveCurrentScene();
    EXPECT_EQ(game->hideStarts, 1);
    EXPECT_EQ(game->hideEnds, 1);
    EXPECT_EQ(Scenes().CurrentSceneType, SceneType::Lobby);
    EXPECT_TRUE(Scenes().CurrentScene == lobby.Get());
    ASSERT_TRUE(Scenes().LoadScene(SceneType::Game, SceneChangeEffect::Color, {0, 0, 0, 0}))
        << "the game scene is not current any more";
    ASSERT_TRUE(UntilChanged());
    EXPECT_FALSE(game);
    // A root exists and it is not the lobby; together with the empty old handle this means a new
    // game root.
    EXPECT_TRUE(Current() && Current() != lobby.Get());
    // The game scene is loaded once per visit, while the pool scene from the first visit is kept
    // for the second.
    EXPECT_EQ(Scenes().LoadCount(SceneControlManager::kGameScene), 2);
    EXPECT_EQ(Scenes().LoadCount(SceneControlManager::kGamePoolScene), 1);
}

TEST_F(SceneFlowTest, AChangeAskedForWhileOneRunsIsRefusedWithOneLine) {
    UseCountingScenes();
    ReachLobby();
    // The start-up change has already been counted, so the test compares with this value and not
    // with zero.
    const int changes = Scenes().changesCompleted();
    EXPECT_FALSE(Scenes().LoadScene(SceneType::Lobby, SceneChangeEffect::Color, {0, 0, 0, 0})) << "already current";
    ASSERT_TRUE(Scenes().LoadScene(SceneType::Game, SceneChangeEffect::Color, {0, 0, 0, 0}));
    // Capturing starts after the refused request for the current scene, so only the two refusals
    // during the running change are counted.
    engine::LogCapture log;
    EXPECT_FALSE(Scenes().LoadScene(SceneType::MapTool, SceneChangeEffect::Color, {0, 0, 0, 0}));
    Step(5);
    // Five frames in, the change is still running, so a level request is turned away as well, with
    // its own warning.
    EXPECT_FALSE(SceneGame::RequestLevel(1));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    ASSERT_TRUE(UntilChanged());
    EXPECT_EQ(Scenes().CurrentSceneType, SceneType::Game);
    EXPECT_EQ(Scenes().changesCompleted(), changes + 1);
    EXPECT_EQ(Scenes().LoadCount(SceneControlManager::kGameScene), 1);
    EXPECT_EQ(Current()->shows, 1);
}

// A change to a scene that makes no root must not take the parked lobby
// for it: the lobby is neither registered again nor shown.
TEST_F(SceneFlowTest, AParkedRootIsNeverTakenForTheRootOfAnotherScene) {
    UseCountingScenes();
    ReachLobby();
    engine::Ref<CountingRoot> lobby = Current();
    engine::LogCapture log;
    ASSERT_TRUE(Scenes().LoadScene(SceneType::MapTool, SceneChangeEffect::None, {0, 0, 0, 0}));
    ASSERT_TRUE(UntilChanged());
    // The lobby has been parked and nothing took its place: the current root is empty, and no
    // entry is made for the scene that has none.
    EXPECT_FALSE(Scenes().CurrentScene);
    EXPECT_EQ(Scenes().CurrentSceneType, SceneType::Lobby) << "no root: the type stays";
    EXPECT_EQ(Scenes().dicAllSceneClass.count(SceneType::MapTool), 0u);
    // The one show is from start-up; a second would mean the parked lobby was taken for the new
    // root.
    EXPECT_EQ(lobby->shows, 1);
    EXPECT_FALSE(lobby->gameObject().activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SceneFlowTest, RootsAreHandlesThatReadEmptyOnceGone) {
    UseCountingScenes();
    ReachLobby();
    Scenes().LoadScene(SceneType::Game, SceneChangeEffect::None, {0, 0, 0, 0});
    ASSERT_TRUE(UntilChanged());
    world->Destroy(&Current()->gameObject());
    // Destruction is carried out with the frame, so the handles are read only after a step.
    Step();
    EXPECT_FALSE(Scenes().CurrentScene);
    // The entry stays in the table with an empty handle, so finding the key does not prove that a
    // root exists.
    EXPECT_TRUE(Scenes().dicAllSceneClass.at(SceneType::Game).IsNull());
    // The next change finds no old root to hide and loads a fresh game scene.
    Scenes().RemoveCurrentScene();
    ASSERT_TRUE(Scenes().LoadScene(SceneType::Game, SceneChangeEffect::None, {0, 0, 0, 0}));
    ASSERT_TRUE(UntilChanged());
    ASSERT_TRUE(Current());
    EXPECT_EQ(Current()->shows, 1);
}

TEST_F(SceneFlowTest, WithoutAnEffectNoOverlayIsTouchedAndTheChangeStillWaitsAFrameEachSide) {
    UseCountingScenes();
    ReachLobby();
    engine::Ref<CountingRoot> lobby = Current();
    Scenes().LoadScene(SceneType::Game, SceneChangeEffect::None, {0, 0, 0, 0});
    // LoadScene returns before any hiding is done; the old root gets its call on the next frame.
    EXPECT_EQ(lobby->hideStarts, 0) << "one frame before the old root hides";
    Step();
    EXPECT_EQ(lobby->hideStarts, 1);
    // The bound is tight on purpose: a change that faded anyway would be likely to run past ten
    // frames.
    ASSERT_TRUE(UntilChanged(10));
    EXPECT_FALSE(Overlay().currentPanel);
    EXPECT_EQ(Overlay().CurFadeState, UISceneLoading::FadeState::None);
}

// Fades end at or past their threshold, however the frame times add up.
TEST_F(SceneFlowTest, FadesEndAtOrPastTheirThresholds) {
    ReachLobby();
    struct Case {
        float dt;
        int inFrames, outFrames;
    };
    // Each row gives a frame time and the number of frames it takes to reach each threshold.
    // Fading out takes about 0.76 s, so with 0.25 s three frames (0.75 s) fall just short and a
    // fourth is needed, while one frame of 1 s ends either fade.
    for (const Case& c : {Case{0.02f, 29, 38}, Case{1 / 30.0f, 18, 23}, Case{0.1f, 6, 8}, Case{0.25f, 3, 4},
                          Case{1.0f, 1, 1}}) {
        SCOPED_TRACE(c.dt);
        UISceneLoading& overlay = Overlay();
        int ins = 0, outs = 0;
        overlay.FadeIn(SceneType::Game, SceneChangeEffect::Color, [&ins] { ++ins; }, {0, 0, 0, 1});
        int frames = 0;
        // The frame limit turns a fade that never ends into a failed count instead of a hang.
        while (overlay.CurFadeState == UISceneLoading::FadeState::FadeIn && frames < 200) {
            world->Step(c.dt);
            ++frames;
        }
        EXPECT_EQ(frames, c.inFrames);
        // The last frame may overshoot, so the opacity is held against the threshold as a bound
        // and not as an exact value.
        EXPECT_GE(overlay.Opacity(), UISceneLoading::kFadeInEnd);
        EXPECT_EQ(ins, 1);
        overlay.FadeOut([&outs] { ++outs; });
        frames = 0;
        while (overlay.CurFadeState == UISceneLoading::FadeState::FadeOut && frames < 200) {
            world->Step(c.dt);
            ++frames;
        }
        // 38 frames of 0.02 s reach 0.76 s only up to float rounding.
        if (c.dt == 0.02f) EXPECT_NEAR(frames, c.outFrames, 1);
        else EXPECT_EQ(frames, c.outFrames);
        EXPECT_LE(overlay.Opacity(), UISceneLoading::kFadeOutEnd);
        EXPECT_FALSE(overlay.gameObject().activeSelf());
        EXPECT_EQ(outs, 1);
    }
    // The modal panel ends at its end, also when the frames overshoot it.
    engine::GameObject* modal = world->CreateObject("Modal");
    auto* loading = modal->AddComponent<UIModalLoading>();
    loading->PanelObject = modal->AddComponent<engine::CanvasGroup>();
    int done = 0;
    loading->FadeIn([&done] { ++done; });
    // Three frames make 0.45 s and overshoot the end. The alpha must still be exactly 1, and
    // exactly 0 on the way out, so it is set to its end value and not left where the sum landed.
    for (int i = 0; i < 3; ++i) world->Step(0.15f);
    EXPECT_EQ(loading->CurFadeState, UISceneLoading::FadeState::None);
    EXPECT_EQ(loading->PanelObject->alpha, 1.0f);
    loading->FadeOut([&done] { ++done; });
    for (int i = 0; i < 3; ++i) world->Step(0.15f);
    EXPECT_EQ(loading->PanelObject->alpha, 0.0f);
    EXPECT_FALSE(modal->activeSelf());
    // One call from each fade, although frames went on after the end.
    EXPECT_EQ(done, 2);
}

// The lobby's play button through a level start, a replay twenty times
// (the retry's way), and back to the lobby: everything a game scene made
// went with it.
TEST_F(SceneFlowTest, ReplayingALevelTwentyTimesLeavesTheObjectCountAsAfterTheFirst) {
    ReachLobby();
    ASSERT_GT(MapData::LevelCount(), 0);
    // Both conditions are needed: right after a replay is requested, the old game scene may still
    // be current with its level started, and only the loading flag shows that the change is not
    // over.
    auto started = [] {
        const auto* scene = dynamic_cast<const SceneGame*>(Scenes().CurrentScene.Get());
        return scene && scene->levelStarted && !Scenes().IsLoadingScene;
    };
    auto* lobby = dynamic_cast<SceneLobby*>(Scenes().CurrentScene.Get());
    ASSERT_TRUE(lobby);
    lobby->OnPressPlay();
    ASSERT_TRUE(StepUntil(started));
    EXPECT_EQ(PopupManager::Instance()->TopKind(), PopupType::PopupGameMessageStart);
    // The game root's show step set 30; the start message slides in at 50.
    EXPECT_EQ(engine::Time::TargetFrameRate(), GlobalSetting::FPS);
    // Negative until the first pass has measured it.
    int64_t afterFirst = -1;
    // Runs 21 times: pass 0 sets the baseline and the following 20 are held against it, so a
    // single object left behind per replay already fails on pass 1.
    for (int replay = 0; replay <= 20; ++replay) {
        SCOPED_TRACE(replay);
        // The same board each time, so the pools (kept for the whole run) hold as many pieces.
        engine::Random::Global().Seed(7);
        ASSERT_TRUE(SceneGame::RequestLevel(1));
        ASSERT_TRUE(StepUntil(started));
        Step(2);  // the old scene's deferred destruction is over
        if (afterFirst < 0) afterFirst = world->objectCount();
        else EXPECT_EQ(world->objectCount(), afterFirst);
    }
    // All those replays used the pool scene that was loaded for the first game.
    EXPECT_EQ(Scenes().LoadCount(SceneControlManager::kGamePoolScene), 1);
    ASSERT_TRUE(Scenes().LoadScene(SceneType::Lobby, SceneChangeEffect::Color, {0, 0, 0, 0}));
    ASSERT_TRUE(UntilChanged());
    // The lobby from before the first level was parked all along and comes back as the same
    // object.
    EXPECT_TRUE(Scenes().CurrentScene == lobby);
    EXPECT_FALSE(GameMain::main) << "the level went with its scene";
    EXPECT_FALSE(PopupManager::Instance()->IsOpen()) << "a change closes every window";
}

TEST_F(SceneFlowTest, TheLevelTestFormStartsOnlyWithASensibleRangeAndKeepsA64BitStartTime) {
    const engine::DateTime now{2040, 1, 2, 3, 4, 5};
    // A fixed clock makes the stored start time predictable. The year 2040 is chosen because its
    // Unix time no longer fits in 32 signed bits.
    engine::Clock::SetCurrent(std::make_shared<engine::FixedClock>(now));
    auto* form = world->CreateObject("Form")->AddComponent<SceneLevelTestToolStart>();
    struct Case {
        const char *start, *end, *scale;
        bool starts;
    };
    // In order: a start below 1, an end before the start, a scale of zero, a start that is no
    // number, and a scale with a stray letter after it. The last row shows that a range of one
    // level and a scale below 1 are accepted.
    for (const Case& c : {Case{"0", "10", "3", false}, Case{"5", "4", "3", false}, Case{"1", "10", "0", false},
                          Case{"x", "10", "3", false}, Case{"1", "10", "2.5x", false}, Case{"3", "3", "0.5", true}}) {
        SCOPED_TRACE(std::string(c.start) + " " + c.end + " " + c.scale);
        // Cleared for each row, so a refused press can be seen to leave the static start time
        // alone.
        SceneLevelTestToolStart::TestStartUnixTime = 0;
        form->OnInputStartLevel(c.start);
        form->OnInputEndLevel(c.end);
        form->OnInputTimeScale(c.scale);
        EXPECT_EQ(form->OnPressTestStart(), c.starts);
        EXPECT_EQ(SceneLevelTestToolStart::TestStartUnixTime, c.starts ? now.ToUnixSeconds() : 0);
    }
    // The accepted row comes last, so its time is still stored here.
    EXPECT_GT(SceneLevelTestToolStart::TestStartUnixTime, int64_t{INT32_MAX});
    // The clock is global and would otherwise stay frozen for the tests that follow.
    engine::Clock::SetCurrent(nullptr);
}

}  // namespace
}  // namespace screenstest
