// The road of one level: start, turns that spend moves, the judge between
// turns, the five-moves warning and a continue that resumes play.
#include <algorithm>

#include "LevelPlayFixture.h"
#include "engine/Sound.h"
#include "data/GlobalSetting.h"
#include "engine/Time.h"
#include "pieces/SoundSFX.h"

namespace playtest {
namespace {

using Swap = HeadlessRun::Swap;

// Most tests start from the rows below and take one of two routes: PlayScripted or PlayBot runs
// the whole level, or StartAndClose, StepUntilPlayable and SwapNow step it by hand, in that order,
// since a swap is due only once play is open.
class LevelRoadTest : public LevelPlayFixture {
protected:
    // Bottom row N1 N1 N2 N1: swapping (2,0) to the right makes three reds.
    // The random rows above keep moves on the board.
    static std::vector<std::string> ThreeRedsRows() {
        // Rows run top first, so the last string is y = 0; after the swap it reads N1 N1 N1 N2 N3
        // N2.
        return {"R R R R R R", "R R R R R R", "R R R R R R", "R R R R R R", "N2 N3 N4 N2 N3 N4", "N1 N1 N2 N1 N3 N2"};
    }
    void ThreeRedsLevel(int moves, int redGoal) { Level(ThreeRedsRows(), moves, {{"N1", redGoal}}); }
    int CountPlays(SFXIndex sound) const {
        const auto& history = engine::SoundManager::Get().History();
        const std::string& clip = SoundSFX::GetClipName(sound);
        // Counts by clip name over the whole history, so a test that wants one turn's sounds has
        // to clear the history first.
        return static_cast<int>(std::count_if(history.begin(), history.end(),
                                              [&](const engine::SoundRecord& r) { return r.clip == clip; }));
    }
};

TEST_F(LevelRoadTest, LevelStartBuildsTheBoardOpensTheMessageAndWaitsForIt) {
    ThreeRedsLevel(4, 3);
    gm->StartProto(level);
    EXPECT_TRUE(board->slotGroup);
    EXPECT_EQ(gm->MoveCount(), 4);
    EXPECT_EQ(Popups().TopKind(), PopupType::PopupGameMessageStart);
    Step(30);
    EXPECT_FALSE(gm->isFirstBoardSetting) << "the first obstacle phase waits for the message";
    EXPECT_EQ(gm->countOfEachTargetCount[0], 3) << "the loop filled the counters";
    HeadlessRun::AnswerWindows();
    EXPECT_EQ(engine::Time::TargetFrameRate(), GlobalSetting::FPS);
    ASSERT_TRUE(StepUntilPlayable());
    EXPECT_EQ(engine::Time::TargetFrameRate(), GlobalSetting::LOW_FPS);
    // The flag was also false before the message was answered, because the phase had not begun;
    // here it is false because the phase is over.
    EXPECT_FALSE(gm->isFirstBoardSetting);
}

TEST_F(LevelRoadTest, WinOnTheLastMove) {
    ThreeRedsLevel(1, 3);
    // The swap clears the three N1 of the goal and spends the only move, so both endings are due
    // at once and the win has to take precedence.
    const HeadlessRun::Result r = PlayScripted({Swap{2, 0, Side::Right}});
    EXPECT_EQ(r.outcome, HeadlessRun::Outcome::Win);
    EXPECT_EQ(r.movesUsed, 1);
    EXPECT_GT(r.score, 0);
    EXPECT_EQ(gm->MoveCount(), 0);
    EXPECT_EQ(Popups().TopKind(), PopupType::PopupGameStart) << "the result window is up";
    ExpectCountersAtRest();
}

TEST_F(LevelRoadTest, LossOnceTheMovesAreSpentAndTheTurnHasEnded) {
    // No purple ever drops: the goal cannot be reached.
    Level(ThreeRedsRows(), 2, {{"N6", 5}});
    // The bot gets no swap source and picks its own moves; the sixth colour has weight 0 in the
    // default weights, so both moves go without progress on the goal.
    const HeadlessRun::Result r = PlayBot();
    EXPECT_EQ(r.outcome, HeadlessRun::Outcome::Lose);
    EXPECT_EQ(r.movesUsed, 2);
    EXPECT_TRUE(gm->isGameResult);
    EXPECT_TRUE(gm->outOfGame);
    ExpectCountersAtRest();
}

TEST_F(LevelRoadTest, AContinueAddsMovesAndResumesPlay) {
    Level(ThreeRedsRows(), 1, {{"N6", 5}});
    StartAndClose();
    ASSERT_TRUE(StepUntilPlayable());
    SwapNow(2, 0, Side::Right);
    // The one move is spent and the goal is still at 5, so the next window to open is the offer to
    // continue.
    ASSERT_TRUE(StepUntil([] { return Popups().IsOpen(); }, 2000));
    EXPECT_EQ(Popups().TopKind(), PopupType::PopupGameOverCollectInfo);
    EXPECT_TRUE(gm->waitContinue);
    // Bought: the window closes without its close action and moves fly in.
    Popups().Close();
    // The window has to be closed by now, because StepUntilPlayable does not succeed while one is
    // open.
    gm->ThrowPurchasedMoves(5);
    ASSERT_TRUE(StepUntilPlayable());
    EXPECT_EQ(gm->MoveCount(), 5);
    EXPECT_FALSE(gm->waitContinue);
    EXPECT_FALSE(gm->outOfGame);
    // Index 5 belongs to N6, as index 0 does to N1; no N6 was cleared, so all 5 are still wanted.
    EXPECT_EQ(gm->countOfEachTargetCount[5], 5) << "a continue keeps the counters";
}

TEST_F(LevelRoadTest, FiveMovesWarningOnlyWhenExactlyFiveAreLeft) {
    for (int moves : {6, 7}) {
        SCOPED_TRACE(moves);
        RestartWorld(3);
        // SetUp ran only once for both passes, so the scene type is set again for the restarted
        // world.
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
        Level(ThreeRedsRows(), moves, {{"N6", 5}});
        StartAndClose();
        ASSERT_TRUE(StepUntilPlayable());
        // Drops the sounds of the start, so that only those of the coming turn are counted.
        engine::SoundManager::Get().ClearHistory();
        SwapNow(2, 0, Side::Right);
        // isTurnResultEnd is still true from before the swap, so the move count is checked too, to
        // prove that this turn was played.
        ASSERT_TRUE(StepUntil([this, moves] { return gm->isTurnResultEnd && gm->MoveCount() == moves - 1; }, 3000));
        // From 6 moves the swap leaves 5 and the warning plays once; from 7 it leaves 6 and
        // nothing plays.
        EXPECT_EQ(CountPlays(SFXIndex::SlidePopupShow), moves == 6 ? 1 : 0);
        EXPECT_EQ(engine::Time::TargetFrameRate(), GlobalSetting::LOW_FPS);
    }
}

TEST_F(LevelRoadTest, ObstaclePhasesArePausedByTheCounterAndStillCountEvents) {
    ThreeRedsLevel(5, 30);
    StartAndClose();
    ASSERT_TRUE(StepUntilPlayable());
    // One paused turn: the swap below uses it up and brings the counter to 0, while the event
    // count still has to rise. The goal of 30 keeps the level from ending on these three reds.
    gm->ObsPauseTurnCount = 1;
    const int before = gm->eventCount;
    SwapNow(2, 0, Side::Right);
    ASSERT_TRUE(StepUntilPlayable());
    EXPECT_EQ(gm->ObsPauseTurnCount, 0);
    EXPECT_GT(gm->eventCount, before);
    EXPECT_EQ(gm->MoveCount(), 4);
}

TEST_F(LevelRoadTest, ARoadLevelTakesInputAfterItsFirstObstaclePhase) {
    ThreeRedsLevel(5, 30);
    level->target = GoalTarget::Marzipath;
    StartAndClose();
    // Answering the windows does not open play by itself; that happens in the frames that follow.
    EXPECT_FALSE(gm->isPlaying);
    EXPECT_TRUE(StepUntilPlayable(500));
}

TEST_F(LevelRoadTest, TestPlayFromTheEditorSkipsTheStartMessage) {
    ThreeRedsLevel(5, 30);
    SceneControlManager::Instance()->OldSceneType = SceneType::MapTool;
    // StartProto is called directly because StartAndClose asserts that the start message is up.
    gm->StartProto(level);
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_TRUE(StepUntilPlayable());
}

}  // namespace
}  // namespace playtest
