// The level controller's contract with the board: predicates, counters,
// stamps, the turn end and goal counting.
#include <gtest/gtest.h>

#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "play/GameMain.h"
#include "support/WorldFixture.h"

namespace {

using game::CollectBlockType;
using game::GameMain;

// The tests set the controller's public counters by hand and ask its predicates, with no board
// built by this fixture. The predicates decide from those counters and flags whether pieces may
// fall, matches may run or a turn may begin. Throwing a goal object and ending a turn take time,
// so those tests step frames and look at the state both before and after the wait. A test that
// checks one predicate resets each counter before it raises the next, so only one reason is active
// at a time.
class GameMainTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // This flag is static and outlives the world of a single test, so it is set here to give
        // each test the same start.
        game::Slot::isFirstJellyComplete = true;
        gm = world->CreateObject("GameMain")->AddComponent<GameMain>();
    }
    GameMain* gm = nullptr;
};

// The pointer is set as soon as the component is added, with no frame stepped, so code created
// later can rely on it.
TEST_F(GameMainTest, CreationPublishesTheController) { EXPECT_EQ(GameMain::main.Get(), gm); }

// The table spells out one rule: falling is allowed when drops are not locked and either nothing
// animates or something already falls. So animate 1 with gravity 0 is refused, while animate 1
// with gravity 1 is allowed.
TEST_F(GameMainTest, GravityIsAllowedWhileAnAnimationRunsOnlyAsLongAsSomethingFalls) {
    struct Case {
        int animate, gravity;
        bool lockDrop, expected;
    } cases[] = {
        {0, 0, false, true}, {1, 0, false, false}, {1, 1, false, true},
        {0, 3, false, true}, {0, 0, true, false},  {1, 1, true, false},
    };
    for (const Case& c : cases) {
        gm->animate = c.animate;
        gm->gravity = c.gravity;
        gm->isLockDrop = c.lockDrop;
        EXPECT_EQ(gm->CanIGravity(), c.expected) << c.animate << " " << c.gravity << " " << c.lockDrop;
    }
}

TEST_F(GameMainTest, EachPredicateWaitsForItsOwnCounters) {
    EXPECT_TRUE(gm->CanIWait() && gm->CanIMatch() && gm->CanIAnimate() && gm->CanINextTurn());
    gm->matching = 1;  // a crush is being played: matches may run, swaps and turns wait
    EXPECT_TRUE(gm->CanIMatch());
    EXPECT_FALSE(gm->CanIAnimate() || gm->CanIWait() || gm->CanINextTurn());
    gm->matching = 0;
    gm->animate = 1;  // a swap animates: no match, but the next swap check is not about animate
    EXPECT_FALSE(gm->CanIMatch() || gm->CanIWait() || gm->CanINextTurn());
    EXPECT_TRUE(gm->CanIAnimate());
    gm->animate = 0;
    gm->fillingMilkEffectCount = 1;  // only the quiet-board wait looks at the milk
    EXPECT_FALSE(gm->CanIWait());
    EXPECT_TRUE(gm->CanINextTurn());
    gm->fillingMilkEffectCount = 0;
    // Only the next turn depends on this flag; the quiet-board wait stays true, so code that waits
    // for quiet can run before the turn has ended.
    gm->isTurnResultEnd = false;
    EXPECT_FALSE(gm->CanINextTurn());
    EXPECT_TRUE(gm->CanIWait());
}

TEST_F(GameMainTest, ACounterLoweredBelowZeroStaysAtZeroAndIsReportedOnce) {
    engine::LogCapture log;
    gm->gravity = 1;
    // A balanced lower from 1 to 0 is normal and must not be logged. The two lowers after it go
    // below zero, but produce one report between them.
    gm->gravity -= 1;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    --gm->gravity;
    gm->gravity -= 1;
    EXPECT_EQ(gm->gravity, 0);
    EXPECT_TRUE(gm->CanIWait()) << "an unmatched lower must not freeze the level";
#ifndef NDEBUG
    // The report is expected only in builds without NDEBUG, while the stop at zero is checked in
    // all builds.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("gravity"));
#endif
    // Raising gives 1. Had the two extra lowers been stored as -2, this would give -1 and the
    // counter would be out of step from then on.
    ++gm->gravity;
    EXPECT_EQ(gm->gravity, 1);
}

TEST_F(GameMainTest, StampsMovesAndScore) {
    // Numbers start at 1 and each call uses one up, so the method must be called once for each
    // move.
    EXPECT_EQ(gm->GetMovementID(), 1);
    EXPECT_EQ(gm->GetMovementID(), 2);
    gm->EventCounter();
    EXPECT_EQ(gm->eventCount, 1);
    gm->SetMoveCount(-2);
    EXPECT_EQ(gm->MoveCount(), 0);
    gm->SetMoveCount(4);
    // 4 - 10 stops at 0 and the shortfall is not remembered: adding 5 afterwards gives 5, not -1.
    gm->IncreaseMoveCount(-10);
    EXPECT_EQ(gm->MoveCount(), 0);
    gm->IncreaseMoveCount(5);
    EXPECT_EQ(gm->MoveCount(), 5);
}

TEST_F(GameMainTest, GoalSuccessReadsTheEarlyOrTheArrivedCounters) {
    EXPECT_FALSE(gm->IsGameSuccess(false)) << "a level without collect goals is never won";
    gm->isCollectMode = true;
    // Only the arrived counter is open here; the early one is still 0. So true, which reads the
    // early counters, reports success, and false, which reads the arrived ones, does not.
    gm->countOfEachTargetCount[static_cast<int>(CollectBlockType::Crow)] = 1;
    EXPECT_TRUE(gm->IsGameSuccess(true));
    EXPECT_TRUE(gm->reachedTheTarget);
    EXPECT_FALSE(gm->IsGameSuccess(false));
    // reachedTheTarget follows the latest question and can go back to false, so its value depends
    // on which counters were asked for last.
    EXPECT_FALSE(gm->reachedTheTarget);
}

TEST_F(GameMainTest, AnArrivedGoalObjectCountsOnceAndScores) {
    const int kind = static_cast<int>(CollectBlockType::Crunky);
    gm->countOfEachTargetCount[kind] = 1;
    gm->countOfEachTargetCountPreValue[kind] = 1;
    // With true as the second argument one call lowers both counters and adds the score.
    gm->DecreaseCollect(CollectBlockType::Crunky, true);
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[kind], 0);
    EXPECT_EQ(gm->countOfEachTargetCount[kind], 0);
    EXPECT_EQ(gm->Score(), 4000);
    gm->DecreaseCollect(CollectBlockType::Crunky, true);  // the goal is done: nothing more
    EXPECT_EQ(gm->Score(), 4000);
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[kind], 0);
    gm->DecreaseCollect(CollectBlockType::Null, true);  // outside the counters: ignored
}

TEST_F(GameMainTest, AThrownGoalObjectIsCountedWhenItsFlightEnds) {
    const int kind = static_cast<int>(CollectBlockType::Crow);
    gm->countOfEachTargetCount[kind] = 2;
    engine::GameObject* crow = world->CreateObject("crow");
    // The flight takes longer the farther the icon: from here to the panel's zero point, 0.7 s.
    crow->transform().SetPosition({0, -544, 0});
    gm->ThrowCollectItem(crow, CollectBlockType::Crow, 0.1f, nullptr);
    EXPECT_EQ(gm->throwingCollectItemCount, 1);
    // 30 frames are 0.6 seconds, just short of the 0.7 second flight; the next ten bring it to 0.8
    // and past the landing. A change in flight time needs new frame counts here.
    Step(30);
    EXPECT_EQ(gm->countOfEachTargetCount[kind], 2) << "still in flight";
    Step(10);
    EXPECT_EQ(gm->throwingCollectItemCount, 0);
    EXPECT_EQ(gm->countOfEachTargetCount[kind], 1);
    EXPECT_EQ(world->FindObject("crow", true), nullptr) << "an object without a pool is destroyed";
}

TEST_F(GameMainTest, TurnStartAndTheEndOfATurnSwitchTheFrameRate) {
    gm->ComboCount = 3;
    gm->TurnStart();
    EXPECT_EQ(gm->ComboCount, 0);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 50);

    gm->SetMoveCount(10);
    gm->matching = 1;  // the turn's matches are still being played
    gm->TurnEnd(false);
    // The move is spent at once, 10 to 9, while the rest of the turn end waits for the board to
    // become quiet.
    EXPECT_EQ(gm->MoveCount(), 9);
    EXPECT_FALSE(gm->isTurnResultEnd);
    Step(20);
    EXPECT_FALSE(gm->isTurnResultEnd) << "the turn ends only on a quiet board";
    gm->matching = 0;
    // Read only now, so the difference of one belongs to the turn end alone.
    const int before = gm->eventCount;
    ASSERT_TRUE(StepUntil([this] { return gm->isTurnResultEnd; }, 50));
    EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
    EXPECT_EQ(gm->eventCount, before + 1) << "the obstacle phase marks one board event";
}

// A booster uses the same wait for a quiet board as a normal turn end, but keeps the 7 moves. The
// cleared combo and the rate of 50, not 30, show that a new turn has already started at the end.
TEST_F(GameMainTest, ABoosterTurnSpendsNoMoveAndStartsANewTurn) {
    gm->SetMoveCount(7);
    gm->ComboCount = 2;
    gm->TurnEndAfterUsingBooster();
    EXPECT_FALSE(gm->isTurnResultEnd);
    ASSERT_TRUE(StepUntil([this] { return gm->isTurnResultEnd; }, 50));
    EXPECT_EQ(gm->MoveCount(), 7);
    EXPECT_EQ(gm->ComboCount, 0);
    EXPECT_EQ(engine::Time::TargetFrameRate(), 50);
}

}  // namespace
