// Rails: the build links each loop and marks its jumps; the rail step moves
// every loop on by one cell, each cell's piece, obstacle and gravity flag
// travelling together; rails that do not close are refused. Also the yarn
// records the build refuses or reads leniently.
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/SlotGravity.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "pieces/BlockInterface.h"
#include "pieces/Yarn.h"

namespace boardtest {
namespace {

// Builds rail loops from text rows and checks both the links made by the build and the movement of
// the rail step. A movement test lets the board rest, saves pointers to what rides on the cells,
// starts the step, waits for it to begin and then to end, and compares. The refusal tests hold a
// LogCapture while the faulty record is built or the broken loop is stepped, and expect exactly
// one error. The yarn tests at the end use the same pattern.
class RailTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Several tests provoke errors on purpose. Echo is turned off after the base set-up, and
        // LogCapture still counts the lines.
        engine::Log::SetEcho(false);
    }
    // A booster turn's end runs the board's movement steps, the rail step first.
    void StartRailStep() {
        gm->isPlaying = true;
        gm->TurnEndAfterUsingBooster();
    }
    // The step does not begin inside StartRailStep, so callers wait for this to turn true and then
    // false. Waiting just for false would succeed before anything had moved.
    bool RailStepRuns() const { return gm->animate > 0; }
    std::vector<std::string> Portals(int x, int y) const {
        std::vector<std::string> names;
        for (engine::Transform* child : At(x, y)->transform().children())
            if (child->gameObject().name().starts_with("EffPotal")) names.push_back(child->gameObject().name());
        return names;
    }
    // Gives the turn of the first mark found on the cell. The turns in use run from 0 to 270, so
    // -1 clearly means that there is no mark.
    float PortalTurn(int x, int y) const {
        for (engine::Transform* child : At(x, y)->transform().children())
            if (child->gameObject().name().starts_with("EffPotal")) return child->localEulerAngles().z;
        return -1;
    }
};

TEST_F(RailTest, ALoopOfFourMovesOnOneCellWithItsObstacle) {
    // Loop order (0,0) -> (1,0) -> (1,1) -> (0,1) -> (0,0); a cracker rides on (1,1).
    BuildBoard({"N3:RAIL00 O2.1:RAIL01", "N1:RAIL10 N2:RAIL11"});
    // The two rail digits name the next cell, x then y: RAIL10 on (0, 0) leads to (1, 0), and
    // RAIL00 on (0, 1) closes the loop. Four rail cells in one loop give a single start.
    ASSERT_EQ(board->listRailStartSlot.size(), 1u);
    EXPECT_EQ(board->listRailStartSlot[0].Get(), At(0, 0));
    EXPECT_EQ(At(1, 0)->railNextSlot.Get(), At(1, 1));
    EXPECT_TRUE(At(0, 1)->isRailRoad);
    ASSERT_TRUE(StepUntilQuiet());
    Chip* a = ChipAt(0, 0);
    Chip* b = ChipAt(1, 0);
    Chip* d = ChipAt(0, 1);
    // Keeps the object itself, so the checks below show that the same cracker was carried and not
    // a new one made at the next cell.
    game::BlockInterface* cracker = At(1, 1)->GetBlock();
    ASSERT_TRUE(a && b && d && cracker);

    StartRailStep();
    ASSERT_TRUE(StepUntil([&] { return RailStepRuns(); }, 100));
    EXPECT_FALSE(gm->isPlaying) << "no swap while the rails move";
    EXPECT_TRUE(gm->isLockDrop) << "no piece falls while the rails move";
    ASSERT_TRUE(StepUntil([&] { return !RailStepRuns(); }, 100));
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_FALSE(gm->isLockDrop);
    ASSERT_TRUE(StepUntilQuiet());

    EXPECT_EQ(ChipAt(0, 0), d);
    EXPECT_EQ(ChipAt(1, 0), a);
    EXPECT_EQ(ChipAt(1, 1), b);
    EXPECT_EQ(ChipAt(0, 1), nullptr);
    EXPECT_EQ(At(0, 1)->GetBlock(), cracker);
    EXPECT_EQ(cracker->slot.Get(), At(0, 1));
    EXPECT_EQ(cracker->transform().position(), At(0, 1)->transform().position());
    EXPECT_EQ(At(1, 1)->GetBlock(), nullptr);
    EXPECT_FALSE(At(0, 1)->gravity) << "the gravity flag travels with its cell's contents";
    // The cracker's cell had its gravity off. Now (1, 1) holds the piece from (1, 0) and has taken
    // over that cell's raised flag.
    EXPECT_TRUE(At(1, 1)->gravity);
    EXPECT_EQ(board->boardData->blocks[0][1], game::IBlockType::Crunky_HP1);
    EXPECT_EQ(board->boardData->blocks[1][1], game::IBlockType::None);
    ExpectGridMatchesCells();
    ExpectCountersAtRest();
}

TEST_F(RailTest, TheStepLeavesPlayStoppedOnceTheResultIsDecided) {
    BuildBoard({"N3:RAIL00 N4:RAIL01", "N1:RAIL10 N2:RAIL11"});
    ASSERT_TRUE(StepUntilQuiet());
    StartRailStep();
    ASSERT_TRUE(StepUntil([&] { return RailStepRuns(); }, 100));
    // Decided while the step is under way, so it is the end of the step that must notice it: drops
    // are released, but play is not switched on again.
    gm->isGameResult = true;
    ASSERT_TRUE(StepUntil([&] { return !RailStepRuns(); }, 100));
    EXPECT_FALSE(gm->isPlaying);
    EXPECT_FALSE(gm->isLockDrop);
}

TEST_F(RailTest, AJumpEntersTheCellFromTheSideOfItsRailCode) {
    // (0,0) -> (1,0) -> (2,0) -> back to (0,0); code 01 at (0,0) enters from
    // the left, code 02 at (2,0) turns the mark at the jump's start.
    BuildBoard({"N1:RAIL1001 N2:RAIL20 N3:RAIL0002"});
    // Four digits hold the next cell and then the code: RAIL1001 leads to (1, 0) with code 1, and
    // RAIL0002 leads to (0, 0) with code 2. The way back from x = 2 to x = 0 is the jump, so the
    // marks stand on those two cells.
    ASSERT_EQ(board->listRailStartSlot.size(), 1u);
    ASSERT_EQ(Portals(0, 0).size(), 1u);
    ASSERT_EQ(Portals(2, 0).size(), 1u);
    EXPECT_EQ(Portals(1, 0).size(), 0u);
    EXPECT_EQ(Portals(0, 0), Portals(2, 0)) << "a pair has one colour";
    EXPECT_FLOAT_EQ(PortalTurn(2, 0), 90);
    EXPECT_FLOAT_EQ(PortalTurn(0, 0), 90);
    // Each cell with a rail code shows its picture.
    ASSERT_TRUE(At(0, 0)->railImageObject.Get());
    EXPECT_EQ(At(0, 0)->railImageObject->GetComponent<engine::SpriteRenderer>()->sprite, "Rail_1");
    EXPECT_EQ(At(2, 0)->railImageObject->GetComponent<engine::SpriteRenderer>()->sprite, "Rail_2");
    EXPECT_FALSE(At(1, 0)->railImageObject.Get());
    ASSERT_TRUE(StepUntilQuiet());
    Chip* jumper = ChipAt(2, 0);
    Chip* walker = ChipAt(0, 0);
    const engine::Vector3 target = At(0, 0)->transform().position();
    // One cell to the left of (0, 0), outside the board. Code 1 makes the jumping piece start from
    // here.
    const engine::Vector3 left = board->GetSlotPosition(-1, 0);

    StartRailStep();
    ASSERT_TRUE(StepUntil([&] { return RailStepRuns(); }, 100));
    Step(5);
    const engine::Vector3 p = jumper->transform().position();
    // The cell owns the jumper while its picture is still on the way, so owner and position have
    // to be checked separately.
    EXPECT_EQ(ChipAt(0, 0), jumper);
    EXPECT_GT(p.x, left.x);
    EXPECT_LT(p.x, target.x) << "it slides in from the left, not across the board";
    EXPECT_FLOAT_EQ(p.y, target.y);
    const engine::Vector3 w = walker->transform().position();
    EXPECT_GT(w.x, target.x) << "a neighbour carry starts from its own cell";
    ASSERT_TRUE(StepUntil([&] { return !RailStepRuns(); }, 100));
    EXPECT_EQ(jumper->transform().position(), target);
    ExpectGridMatchesCells();
}

TEST_F(RailTest, EntrySidesAndPortalTurnsFollowTheRailCodes) {
    struct Case {
        int code;
        int dx, dy;
        int turnAtStart, turnAtEnd;
    } cases[] = {
        {1, -1, 0, 270, 90}, {2, 1, 0, 90, 270},  {3, 0, 1, 180, 0},  {4, 0, -1, 0, 180}, {5, 0, -1, 270, 180},
        {6, -1, 0, 180, 90}, {7, 0, 1, 90, 0},    {8, 1, 0, 0, 270},  {9, 1, 0, 180, 270}, {10, 0, 1, 270, 0},
        {11, -1, 0, 0, 90},  {12, 0, -1, 90, 180}, {13, 0, 0, 270, 90}, {14, 0, 0, 90, 270}, {15, 0, 0, 180, 0},
        {16, 0, 0, 0, 180},  {0, 0, 0, 0, 0},      {17, 0, 0, 0, 0},
    };
    // Codes 1 to 12 shift the entry by one cell: code 1 turns (4, 4) into (3, 4), and code 3 into
    // (4, 5). Codes 13 to 16 have turns but no shift. Codes 0 and 17 lie outside the range and
    // give the cell itself with no turn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(BoardManager::RailEntryPosition(4, 4, c.code), game::BoardPosition(4 + c.dx, 4 + c.dy));
        EXPECT_EQ(BoardManager::RailPortalTurn(c.code, true), c.turnAtStart);
        EXPECT_EQ(BoardManager::RailPortalTurn(c.code, false), c.turnAtEnd);
    }
}

TEST_F(RailTest, ARailThatDoesNotCloseIsRefusedWithOneLogLine) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
    } cases[] = {
        {"a next position without a cell", {"N1:RAIL30 N2 N3 ."}},
        {"a chain into a loop without its start", {"N1:RAIL10 N2:RAIL20 N3:RAIL10"}},
        {"a next cell that is no rail", {"N1:RAIL10 N2 N3"}},
    };
    // In the second case the chain runs 0, 1, 2, 1, 2 and never meets its start again, so the
    // build has to stop following it by some other test than a return to the start.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartWorld(3);
        // A new capture for each case, made before the build, keeps the count of one from
        // including errors of an earlier case.
        engine::LogCapture log;
        BuildBoard(c.rows);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("SetRailSlot"));
        EXPECT_TRUE(board->listRailStartSlot.empty());
        ASSERT_TRUE(StepUntilQuiet());
        ExpectCountersAtRest();
    }
}

TEST_F(RailTest, ALoopBrokenAfterTheBuildIsLeftStandingWithOneLogLine) {
    BuildBoard({"N3:RAIL00 N4:RAIL01", "N1:RAIL10 N2:RAIL11"});
    ASSERT_TRUE(StepUntilQuiet());
    // The build has already accepted this loop and listed its start, so the gap is first met by
    // the rail step.
    At(1, 1)->railNextSlot.Reset();
    Chip* a = ChipAt(0, 0);
    engine::LogCapture log;
    StartRailStep();
    ASSERT_TRUE(StepUntil([&] { return RailStepRuns(); }, 100));
    ASSERT_TRUE(StepUntil([&] { return !RailStepRuns(); }, 100));
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The piece on the start cell has not moved, though its own link is still whole: a broken loop
    // is not carried in part.
    EXPECT_EQ(ChipAt(0, 0), a);
    EXPECT_TRUE(gm->isPlaying);
    ExpectCountersAtRest();
}

TEST_F(RailTest, AYarnRunOverAHoleIsRefusedWithOneLogLine) {
    MapBoardData& record = Record({"R:YARN.1 R:YARN R:YARN R:YARN.2"});
    // The run covers x = 0 to 3, and this takes the cell at x = 1 out of it. The record must be
    // changed before Build reads it.
    record.slots[1][0] = false;
    engine::LogCapture log;
    Build();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("SetYarnBlocks"));
    // x = 1 is skipped because it has no cell to ask. The other three stay without an obstacle,
    // both ends included, so the run is refused as a whole.
    for (int x : {0, 2, 3}) EXPECT_EQ(At(x, 0)->GetBlock(), nullptr) << x;
}

TEST_F(RailTest, AClothButtonAboveLevelThreeIsReadAsThreeWithOneLogLine) {
    engine::LogCapture log;
    BuildBoard({"R:YARN.5 R:YARN R:YARN.1"});
    // Just the left end, given as 5, is logged; the 1 at the other end is within range.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    auto* button = dynamic_cast<game::Yarn*>(At(0, 0)->GetBlock());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->clothButtonLevel, 3) << "it can still be cut away";
}

}  // namespace
}  // namespace boardtest
