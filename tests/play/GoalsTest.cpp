// Goal counters: set-up from the level's collect goals, the win test over
// the early and the arrived counters, the make-special goal, the game-over
// window kind, and a win that waits for the last goal object in flight.
#include "LevelPlayFixture.h"

namespace playtest {
namespace {

class GoalsTest : public LevelPlayFixture {};

constexpr int kRed = static_cast<int>(CollectBlockType::NormalRed);

TEST_F(GoalsTest, SetUpCountsOnlyUsableGoalsAndALaterGoalOfAKindWins) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> goals;
        bool collectMode;
        int red;
        int bringDown;
    };
    const Case cases[] = {
        {"empty token and zero count", {{"", 5}, {"N1", 0}}, false, 0, 0},
        {"unknown token", {{"XYZ", 3}}, false, 0, 0},
        {"same kind twice", {{"N1", 4}, {"N1", 9}}, true, 9, 0},
        {"bring-down total", {{"N0D", 6}, {"N1", 2}}, true, 2, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level->collectBlocks.fill(MapDataCollectBlock{});
        Level({"N1 N2 N3"}, 5, c.goals);
        gm->targetBringDownRemainCount = 0;
        gm->SetupCollectGoals();
        EXPECT_EQ(gm->isCollectMode, c.collectMode);
        EXPECT_EQ(gm->countOfEachTargetCount[kRed], c.red);
        EXPECT_EQ(gm->countOfEachTargetCountPreValue[kRed], c.red);
        EXPECT_EQ(gm->targetBringDownCount, c.bringDown);
        EXPECT_EQ(gm->targetBringDownRemainCount, c.bringDown);
        if (!c.collectMode) {
            EXPECT_FALSE(gm->IsGameSuccess(false)) << "never won without collect goals";
        }
    }
}

TEST_F(GoalsTest, GameOverWindowShowsTheGoalsOnlyWithTwoOrMoreLeft) {
    Level({"N1 N2 N3"}, 5, {{"N1", 1}, {"N2", 1}});
    gm->SetupCollectGoals();
    EXPECT_EQ(gm->GetGameOverPoupupType(), PopupType::PopupGameOverCollectInfo);
    gm->DecreaseCollect(CollectBlockType::NormalRed, true);
    EXPECT_EQ(gm->GetGameOverPoupupType(), PopupType::PopupGameOver);
    gm->isCollectMode = false;
    gm->countOfEachTargetCount[kRed] = 5;
    EXPECT_EQ(gm->GetGameOverPoupupType(), PopupType::PopupGameOver);
}

TEST_F(GoalsTest, MakeSpecialGoalLowersItsEarlyCounterAndFliesOnlyWhileOpen) {
    HeadlessRun::RegisterEffectStandIns();
    Level({"N1 N2 N3"}, 5, {{"N0B", 1}, {"N0L", 1}});
    gm->SetupCollectGoals();
    gm->DecreaseCollectMakeSpecialBlock(CollectBlockType::MakeSimpleBomb, {}, 2);
    gm->DecreaseCollectMakeSpecialBlock(CollectBlockType::MakeSimpleBomb, {}, 2);
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[static_cast<int>(CollectBlockType::MakeSimpleBomb)], 0);
    EXPECT_EQ(gm->throwingCollectItemCount, 1) << "the second report finds the goal done";
    gm->DecreaseCollectMakeSpecialBlock(CollectBlockType::MakeCandyChip, {}, -1);
    EXPECT_EQ(gm->throwingCollectItemCount, 2);
    EXPECT_TRUE(StepUntil([this] { return gm->throwingCollectItemCount == 0; }));
    EXPECT_TRUE(gm->IsGameSuccess(false));
}

TEST_F(GoalsTest, WinWaitsForTheLastGoalObjectStillInFlight) {
    Level({"R R R R R R", "R R R R R R", "R R R R R R", "R R R R R R"}, 10, {{"N6", 1}},
          "25,25,25,25,0,0");
    StartAndClose();
    ASSERT_TRUE(StepUntilPlayable());
    // A purple goal object is destroyed and thrown: early counter done, arrived not yet.
    // Eight cells from its icon (the zero point without goal widgets): one second in flight.
    engine::GameObject* token = world->CreateObject("token");
    token->transform().SetPosition({0, -8 * 68, 0});
    gm->PrevThrowCollectItem(CollectBlockType::NormalPurple);
    gm->ThrowCollectItem(token, CollectBlockType::NormalPurple, 0, nullptr);
    ASSERT_TRUE(gm->IsGameSuccess(true));
    Step(18);  // 0.6 s at the 30 frames per second of quiet play; counted at 0.7 s
    EXPECT_FALSE(gm->isGameResult) << "not won while the object flies";
    ASSERT_TRUE(StepUntil([this] { return gm->throwingCollectItemCount == 0; }));
    Step();
    EXPECT_TRUE(gm->isGameResult);
    EXPECT_TRUE(gm->isBonusTime);
}

}  // namespace
}  // namespace playtest
