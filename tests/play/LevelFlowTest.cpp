// The level start's zoom and per-level resets, the quit window and the back
// key, the scene changes of a retry and of the next level, the loss that
// offers no continue, and the ads and analytics of the level's end.
#include <algorithm>

#include "LevelPlayFixture.h"
#include "data/Context.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffect.h"
#include "screens/PopupGameMessage.h"
#include "screens/PopupLiteTutorial.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"
#include "services/FirebaseAnalytics.h"

namespace playtest {
namespace {

class LevelFlowTest : public LevelPlayFixture {
protected:
    // The logged events are static and outlive a test, so they are emptied here to keep an earlier
    // test's events out of the counts.
    void SetUp() override {
        LevelPlayFixture::SetUp();
        FirebaseAnalytics::ResetEvents();
    }
    void PlayableLevel() {
        Level({"R R R R R R", "R R R R R R", "R R R R R R", "R R R R R R"}, 4, {{"N6", 3}});
        StartAndClose();
        ASSERT_TRUE(StepUntilPlayable());
    }
    // Both lists are returned by reference, so a test can clear them as well as read them.
    static std::vector<std::string>& Placements() { return AdNetworkManager::Instance()->askedPlacements; }
    static std::vector<std::string>& Composed() { return AppEventManager::Instance()->composed; }
    // Counts the play_level events whose second parameter is the given result. The comparison is
    // between variants, so a number there never matches a text, and at(1) throws if an event has
    // fewer than two parameters.
    static int PlayLevelEvents(const std::string& result) {
        int n = 0;
        for (const auto& e : FirebaseAnalytics::LoggedEvents())
            if (e.name == "play_level" && e.parameters.at(1).value == std::variant<int64_t, std::string>(result)) ++n;
        return n;
    }
    static SceneControlManager& Scenes() { return *SceneControlManager::Instance(); }
};

TEST_F(LevelFlowTest, BoardZoomsInAfterTheStartAndPiecesWaitForIt) {
    Level({"R R R", "N2 N3 N4"}, 4, {{"N6", 3}});
    // The level is started directly, without closing its windows or stepping, so the scale of 0.7
    // can be seen before the first frame moves it.
    gm->StartProto(level);
    engine::Transform& group = board->slotGroup->transform();
    EXPECT_EQ(group.localScale(), (engine::Vector3{0.7f, 0.7f, 1}));
    EXPECT_TRUE(gm->doingStartCameraTween);
    Step(40);  // 0.8 s: the zoom runs 0.1 s late
    EXPECT_TRUE(gm->doingStartCameraTween);
    EXPECT_LT(group.localScale().x, 1.0f);
    // At 0.02 s a frame, 46 frames make 0.92 s. The zoom must therefore still run at 0.8 s and be
    // over by 0.92 s.
    Step(6);
    EXPECT_FALSE(gm->doingStartCameraTween);
    EXPECT_EQ(group.localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(LevelFlowTest, EachLevelStartResetsWhatTheBoardBuildOnlyRaisesAndTheFirstJellyMark) {
    Level({"R R R", "N2 N3 N4"}, 4, {{"N6", 3}});
    gm->StartProto(level);
    EXPECT_TRUE(Slot::isFirstJellyComplete) << "no jelly goal";
    // These values stand for what an earlier level left behind. The next start must clear them,
    // and curOreoMilkHeight goes back to -1, not 0.
    gm->targetOreoMilkHeight = 6;
    gm->curOreoMilkHeight = 4;
    gm->createdBringDownCount = 3;
    Popups().CloseAll();
    // The same record is started twice; changing its target is enough to make the second start a
    // jelly level.
    level->target = GoalTarget::Jelly;  // the next level of the same scene lays jelly
    gm->StartProto(level);
    EXPECT_EQ(gm->targetOreoMilkHeight, 0);
    EXPECT_EQ(gm->curOreoMilkHeight, -1);
    EXPECT_EQ(gm->createdBringDownCount, 0);
    EXPECT_FALSE(Slot::isFirstJellyComplete) << "a jelly level starts without the mark of the level before";
    HeadlessRun::AnswerWindows();  // the start message: play starts and the first jelly is laid
    EXPECT_TRUE(Slot::isFirstJellyComplete);
}

TEST_F(LevelFlowTest, ALevelTheTutorialOptionsNameOpensItsTutorialPageWhenPlayStarts) {
    // The page is the level's place in this list, counted from 0: level 7 is at index 4 and level
    // 16 at index 7. Level 8 is not listed, so its case expects no tutorial, written as page -1.
    ServerDataTable::Instance()->TutorialOpenLevel = {1, 2, 3, 5, 7, 10, 13, 16};
    struct Case {
        int level;
        int page;
    };
    for (Case c : {Case{7, 4}, Case{16, 7}, Case{8, -1}}) {
        SCOPED_TRACE(c.level);
        Level({"R R R R R R", "R R R R R R", "R R R R R R", "R R R R R R"}, 4, {{"N6", 3}});
        level->gid = c.level;
        gm->StartProto(level);
        auto* message = dynamic_cast<PopupGameMessage*>(Popups().Top());
        ASSERT_TRUE(message);
        // The start message lies on top at first. Finishing it at once lets play start, and that
        // is when the tutorial page may take its place.
        message->FinishNow();
        auto* tutorial = dynamic_cast<PopupLiteTutorial*>(Popups().Top());
        EXPECT_EQ(tutorial != nullptr, c.page >= 0);
        if (tutorial) {
            EXPECT_EQ(tutorial->shownPage(), c.page);
            EXPECT_FALSE(tutorial->enableBackBlockingClose) << "only its own button closes it";
            ASSERT_TRUE(Popups().PressButton("ButtonClose"));
        }
        // With the message finished and the tutorial closed, if there was one, no window may
        // remain to hold up play.
        EXPECT_FALSE(Popups().IsOpen());
        ASSERT_TRUE(StepUntilPlayable());
    }
}

TEST_F(LevelFlowTest, BackKeyOpensTheQuitWindowOnlyInOpenPlay) {
    PlayableLevel();
    struct Case {
        const char* name;
        bool popup, bonus, out, opens;
    };
    for (const Case& c : {Case{"open play", false, false, false, true}, Case{"a window is open", true, false, false, false},
                          Case{"bonus festival", false, true, false, false}, Case{"result flow", false, false, true, false}}) {
        SCOPED_TRACE(c.name);
        // The first case leaves the quit window open, which would block the cases after it. The
        // two flags below are likewise set anew for every case, so none carries over.
        Popups().CloseAll();
        if (c.popup) Popups().Open(PopupType::PopupLiteTutorial);
        gm->isBonusTime = c.bonus;
        gm->outOfGame = c.out;
        EXPECT_EQ(gm->OnBackKey(), c.opens);
        EXPECT_EQ(Popups().TopKind() == PopupType::PopupGameQuit, c.opens);
    }
}

TEST_F(LevelFlowTest, RetryLoadsTheGameSceneAfreshAndAsksForTheQuitAd) {
    PlayableLevel();
    // Takes any scene request still waiting from the level's start, so the one read after the
    // retry is the retry's own.
    Scenes().TakeRequest();
    gm->OnEventGameRetry();
    EXPECT_EQ(Scenes().TakeRequest(), SceneType::Game) << "a fresh game scene, though one was current";
    EXPECT_TRUE(Scenes().IsLoadingScene);
    EXPECT_EQ(AppEventManager::m_TempBox.didPlayerQuit, 1);
    // The whole list is compared, so a second ad request would fail here too. The composed events
    // may include others, so the reset event is just searched for; no move was made before the
    // retry.
    EXPECT_EQ(Placements(), std::vector<std::string>{"Quit Level"});
    EXPECT_NE(std::find(Composed().begin(), Composed().end(), "LEVEL_RESET_WITHOUT_USING_MOVE_M"), Composed().end());
}

TEST_F(LevelFlowTest, NextLevelRemovesTheCurrentSceneBeforeAskingForTheGameScene) {
    // The current record must be this level beforehand, or the inequality at the end would hold
    // without a new record having been made.
    MapData::main = level;
    level->gid = 7;
    Scenes().TakeRequest();
    gm->OnEventWinPopupNext();
    EXPECT_EQ(Scenes().TakeRequest(), SceneType::Game);
    EXPECT_NE(MapData::main, level) << "the next level's record";
}

TEST_F(LevelFlowTest, ALossOnADeadBoardOffersNoContinueAndLeaves) {
    PlayableLevel();
    // Equal numbers make this the player's frontier level. With a higher CurrentLevelNo it would
    // be a replay, and the lose event expected below would not be logged.
    PlayerDataManager::Instance()->CurrentLevelNo = 7;
    Context::CurrentLevel = 7;
    Scenes().TakeRequest();
    gm->ResultGameLose(GameFailResultReason::ShuffleLimit);
    EXPECT_FALSE(Popups().IsOpen()) << "no game-over window selling moves";
    EXPECT_TRUE(gm->outOfGame);
    EXPECT_EQ(gm->failReason, GameFailResultReason::ShuffleLimit);
    EXPECT_EQ(Scenes().TakeRequest(), SceneType::Lobby);
    EXPECT_EQ(Placements(), std::vector<std::string>{"Game Over"});
    EXPECT_EQ(PlayLevelEvents("lose"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("CountFailStreak"), 1);
}

TEST_F(LevelFlowTest, TheLevelFunnelReportsOnlyTheFrontierLevelAndNeverATestPlay) {
    struct Case {
        const char* name;
        int currentLevel;
        bool testPlay;
        int logged;
    };
    // The level played is 7 throughout. Against a current level of 7 the win is logged once,
    // against 9 it is a replay and is not, and the test play logs nothing although its numbers
    // match. The replay still asks for its ad.
    for (const Case& c : {Case{"frontier", 7, false, 1}, Case{"replay", 9, false, 0}, Case{"test play", 7, true, 0}}) {
        SCOPED_TRACE(c.name);
        RestartWorld(5);
        // Restarting the world does not empty the static event log, so a win from the case before
        // would be counted again.
        FirebaseAnalytics::ResetEvents();
        Scenes().CurrentSceneType = SceneType::Game;
        PlayableLevel();
        // Set after the level has started, because the player manager's start step loads the saved
        // progress and would overwrite an earlier value.
        PlayerDataManager::Instance()->CurrentLevelNo = c.currentLevel;
        Context::CurrentLevel = 7;
        if (c.testPlay) Scenes().OldSceneType = SceneType::MapTool;
        // Whatever the level's start asked for or composed is dropped, so the checks see just the
        // win and the exit.
        Placements().clear();
        Composed().clear();
        gm->PopupOpenWin();
        gm->OnEventExitYes();
        EXPECT_EQ(PlayLevelEvents("win"), c.logged);
        EXPECT_EQ(Placements().empty(), c.testPlay) << "a quit asks for its ad, except in a test play";
        EXPECT_EQ(Composed().empty(), c.testPlay);
    }
}

TEST_F(LevelFlowTest, FloatingTextsAreRealObjectsWithoutAnyStandIn) {
    const std::string& name = SpawnStringEffect::Get(SpawnStringEffectType::TextEffectShuffle);
    // Removes any template already held under this name, so the object made below must come from
    // the game's own registration.
    engine::Templates::Unregister(name);
    GameMain::RegisterTextEffectTemplates();
    engine::LogCapture log;
    engine::GameObject* text = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::TextEffectShuffle);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::SpriteRenderer>()->sprite, name);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The text's delayed return goes by handle: a text taken back early and
// handed to a later use within the frame leaves that use alone.
TEST_F(LevelFlowTest, AFloatingTextTakenBackEarlyLeavesItsNextUseAlone) {
    PlayableLevel();
    engine::Pool* effects = GamePools::PoolGameEffect();
    const std::string& name = SpawnStringEffect::Get(SpawnStringEffectType::TextEffect5Move);
    // The routine spawns its text before this call returns, which is why the pool has one object
    // to park without a single step in between.
    gm->StartRoutine(gm->ShowTextEffect(SpawnStringEffectType::TextEffect5Move));
    effects->DespawnAll();
    ASSERT_EQ(effects->CountParked(name), 1);
    engine::GameObject* next = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::TextEffect5Move);
    // The parked count falling from 1 to 0 shows that the new use got the very object the routine
    // still waits on. Without that, the test would pass even if the late return took back the
    // wrong use.
    ASSERT_EQ(effects->CountParked(name), 0) << "the text's own object is used again";
    engine::LogCapture log;
    Step(100);  // past the text's wait and its return
    EXPECT_TRUE(effects->IsSpawned(next));
    // Losing its text early must not keep the routine from finishing: the busy counter is back at
    // 0, so the board is not left waiting.
    EXPECT_EQ(gm->animate, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace playtest
