// The milk road of a road level: milk traced from the entry gate through the
// linked cells, held back by walls, rails, rock candy and unguarded
// diagonals, freeing rescue friends on its way, and connecting at the exit
// once no friend is left.
#include <string>
#include <vector>

#include "LevelPlayFixture.h"
#include "pieces/RescueFriend.h"
#include "pieces/RockCandy.h"

namespace playtest {
namespace {

class MilkRoadTest : public LevelPlayFixture {
protected:
    // A road level; with two sub-boards the first keeps its exit gate. Above
    // the road, apart from it, an island of pieces keeps moves on the board.
    void Road(const std::vector<std::string>& roadRows, int enterX, int enterY, int exitX, int exitY,
              bool twoBoards = true, int friends = 0) {
        const std::vector<std::string> rows = RoadLevel(roadRows, friends);
        MapBoardData& record = *level->listBoardData.front();
        record.gateEnterX = enterX;
        record.gateEnterY = enterY;
        record.gateExitX = exitX;
        record.gateExitY = exitY;
        if (twoBoards) {
            PacketGameMapData packet;
            packet.board_data = BoardText(rows);
            packet.drop_block_prob = "25,25,25,25,0,0";
            level->listBoardData.push_back(std::make_shared<MapBoardData>(packet));
        }
    }
    // Until play runs: milk flows only then, and the board counts as busy
    // while it flows.
    void Start() {
        StartAndClose();
        ASSERT_TRUE(StepUntil([this] { return gm->isPlaying && !gm->isFirstBoardSetting; }, 500));
    }
    bool Filled(int x, int y) const { return At(x, y) && At(x, y)->IsFilledSweet; }
    // Runs frames until the cell is full of milk.
    bool StepUntilFilled(int x, int y, int maxFrames = 600) {
        return StepUntil([&] { return Filled(x, y); }, maxFrames);
    }
};

TEST_F(MilkRoadTest, MilkRunsCellByCellToTheExitAndConnects) {
    Road({"R R R R R"}, 0, 0, 4, 0);
    Start();
    int last = 0;
    for (int x = 0; x < 5; ++x) {
        SCOPED_TRACE(x);
        const int64_t before = world->time().frameCount;
        ASSERT_TRUE(StepUntilFilled(x, 0));
        if (x > 0) {
            EXPECT_GT(world->time().frameCount - before, 5) << "one cell per completed fill";
        }
        for (int ahead = x + 2; ahead < 5; ++ahead) EXPECT_FALSE(At(ahead, 0)->isFillSweet);
        last = x;
    }
    EXPECT_EQ(last, 4);
    ASSERT_TRUE(StepUntil([this] { return gm->isConnectedMarzipath; }, 200));
    EXPECT_FALSE(board->objMarzipathGateExitArrow) << "milk reached the exit";
    // The level's second board comes in beside the first, and its road is
    // traced in turn.
    ASSERT_TRUE(StepUntil([this] { return !gm->isConnectedMarzipath; }, 500));
    EXPECT_EQ(board->CurrentMapIndex, 1);
    EXPECT_FALSE(gm->isMarzipathTraceEnded);
    EXPECT_TRUE(StepUntilPlayable(500));
    Step(100);
    EXPECT_FALSE(gm->isConnectedMarzipath);
    EXPECT_EQ(gm->fillingMilkEffectCount, 0);
}

TEST_F(MilkRoadTest, AConnectionOnTheLastSubBoardEndsTheTraceForTheLevel) {
    Road({"R R R"}, 0, 0, 2, 0, false);
    Start();
    ASSERT_EQ(board->boardData->gateExitX, -1) << "the last sub-board has no exit";
    board->boardData->gateExitX = 2;  // a record whose last board still names one
    board->boardData->gateExitY = 0;
    ASSERT_TRUE(StepUntil([this] { return gm->isConnectedMarzipath; }, 600));
    ASSERT_TRUE(StepUntil([this] { return !gm->isConnectedMarzipath; }, 500));
    EXPECT_TRUE(gm->isMarzipathTraceEnded);
    EXPECT_TRUE(StepUntilPlayable(500)) << "input is taken again";
    Step(50);
    EXPECT_FALSE(gm->isConnectedMarzipath) << "it never connects again";
}

TEST_F(MilkRoadTest, ARoadWithoutAnEntryGateTracesNothing) {
    Road({"R R R"}, -1, -1, 2, 0);
    Start();
    Step(100);
    for (int x = 0; x < 3; ++x) EXPECT_FALSE(At(x, 0)->isFillSweet);
    EXPECT_FALSE(gm->isConnectedMarzipath);
}

TEST_F(MilkRoadTest, AWallHoldsTheMilkBack) {
    Road({"R R R R R"}, 0, 0, 4, 0);
    Start();
    At(2, 0)->SetWall(Side::Right);
    ASSERT_TRUE(StepUntilFilled(2, 0));
    Step(200);
    EXPECT_FALSE(At(3, 0)->isFillSweet);
    EXPECT_FALSE(At(4, 0)->isFillSweet);
    EXPECT_FALSE(gm->isConnectedMarzipath);
}

TEST_F(MilkRoadTest, MilkCrossesADiagonalOnlyBesideAStraightCellWithMilk) {
    // (1, 1) is linked to the gate cell (0, 0) only through the diagonal.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool crosses;
    };
    const Case cases[] = {
        {"beside milk", {"R R", "R ."}, true},
        {"nothing beside", {". R", "R ."}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popups().CloseAll();
        Road(c.rows, 0, 0, -1, -1);
        Start();
        if (Slot* side = At(0, 1)) side->SetWall(Side::Right);
        ASSERT_TRUE(At(0, 0)->Item(Side::TopRight));
        EXPECT_EQ(StepUntilFilled(1, 1, 300), c.crosses);
    }
}

TEST_F(MilkRoadTest, RailCellsNeverHoldMilk) {
    Road({"R R R"}, 0, 0, 2, 0);
    Start();
    At(1, 0)->isRailRoad = true;
    ASSERT_TRUE(StepUntilFilled(0, 0));
    Step(200);
    EXPECT_FALSE(At(1, 0)->isFillSweet);
    EXPECT_FALSE(At(2, 0)->isFillSweet);

    Popups().CloseAll();
    Road({"R R R"}, 0, 0, 2, 0);
    Start();
    At(0, 0)->isRailRoad = true;
    Step(200);
    EXPECT_FALSE(At(0, 0)->isFillSweet) << "a rail gate lets no milk in";
}

TEST_F(MilkRoadTest, RockCandyHoldsTheMilkBackUntilItIsGone) {
    Road({"R:B1 R R"}, 0, 0, 2, 0);
    Start();
    ASSERT_TRUE(At(0, 0)->IsExistRockCandy());
    Step(200);
    EXPECT_FALSE(At(0, 0)->isFillSweet);
    At(0, 0)->rockCandy->SetLevel(0);
    EXPECT_TRUE(StepUntilFilled(2, 0));
}

TEST_F(MilkRoadTest, AnExitReachedWithFriendsLeftWaitsForTheLastFriend) {
    // The friend at (0, 0) stands apart from the road (2, 0) .. (4, 0).
    Road({"O5 . R R R"}, 2, 0, 4, 0, true, 1);
    Start();
    auto* friendBlock = dynamic_cast<RescueFriend*>(At(0, 0)->GetBlock());
    ASSERT_TRUE(friendBlock);
    ASSERT_EQ(board->remainRescueFriendInBoard, 1);
    ASSERT_TRUE(StepUntilFilled(4, 0));
    Step(100);
    EXPECT_FALSE(gm->isConnectedMarzipath);
    friendBlock->Rescue();
    EXPECT_TRUE(StepUntil([this] { return gm->isConnectedMarzipath; }, 300));
    EXPECT_EQ(board->remainRescueFriendInBoard, 0);
}

TEST_F(MilkRoadTest, AFriendOnTheRoadIsFreedWhenTheMilkFirstReachesIt) {
    Road({"R O5 R"}, 0, 0, 2, 0, true, 1);
    Start();
    auto* friendBlock = dynamic_cast<RescueFriend*>(At(1, 0)->GetBlock());
    ASSERT_TRUE(friendBlock);
    ASSERT_TRUE(StepUntil([&] { return At(1, 0)->isFillSweet; }, 600));
    EXPECT_FALSE(At(1, 0)->IsFilledSweet);
    EXPECT_TRUE(friendBlock->destroying) << "freed before its cell is full";
    EXPECT_TRUE(StepUntil([this] { return gm->isConnectedMarzipath; }, 600));
}

}  // namespace
}  // namespace playtest
