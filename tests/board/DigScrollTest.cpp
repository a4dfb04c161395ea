// The dig scroll: one line leaves, every cell slides a step, a new line
// enters from the tall dig grid.
#include <functional>
#include <vector>

#include "board/BoardFixture.h"
#include "board/SlotGenerator.h"
#include "level/MapDataGeneratorDrop.h"
#include "engine/Random.h"
#include "foundation/GamePools.h"
#include "pieces/BlockInterface.h"

namespace boardtest {
namespace {

// The tests scroll or inspect a 9 by 9 board and compare its cells with the board record and the
// tall dig grid. DigLevel prepares the level and builds it; ScrollOneLine raises the line index
// first and then runs ProcessDigBoard, so that the step reads the line just reached. The scroll
// direction, 1 to 4, decides which edge loses its line, which edge gains one and from which end
// the tall grid is read. The tests of depth, block kinds and the last line write their input
// straight into the record or the level and step no scroll.
const std::vector<std::string> kFullBoard(9, "R R R R R R R R R");

class DigScrollTest : public BoardFixture {
protected:
    // A digging level of three boards (a tall grid 18 lines deep).
    void DigLevel(int direction) {
        Record(kFullBoard);
        level->listBoardData.push_back(std::make_shared<MapBoardData>(level->listBoardData[0]->Clone()));
        level->listBoardData.push_back(std::make_shared<MapBoardData>(level->listBoardData[0]->Clone()));
        // Goal, direction and both indexes have to be in place before Build, which makes the board
        // from them.
        level->target = GoalTarget::Digging;
        level->diggingScrollDirection = direction;
        level->currentBoardDataIndex = 0;
        level->currentLineDataIndex = 0;
        Build();
    }
    // Runs one scroll step to its end.
    void ScrollOneLine() {
        // The time and ease of the slide are held by the controller, so they are set before the
        // routine starts. 0.3 seconds is about 15 frames, far below the limit of 200.
        gm->movingSlotTime = 0.3f;
        gm->movingSlotEase = engine::Ease::Linear;
        board->DigAddUpLineDataIndex();
        const engine::RoutineHandle step = board->StartRoutine(board->ProcessDigBoard());
        // The flag is already up here, with no frame stepped, because the routine runs its first
        // part as soon as it is started.
        EXPECT_TRUE(board->isProcessDigBoard);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // own checks still run afterwards.
        ASSERT_TRUE(StepUntil([step] { return !step.IsRunning(); }, 200));
        Step(2);
        EXPECT_FALSE(board->isProcessDigBoard);
    }
    int CellCount() const {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) n += At(x, y) ? 1 : 0;
        return n;
    }
};

struct DirectionCase {
    // The number stored in the level. As y grows upward, 1 slides the cells up, 2 down, 3 to the
    // right and 4 to the left.
    int direction;
    int dx, dy;
    // Position k (0..8) of the leaving line, of the entering line, and its
    // tall-grid source for line 1, and one line deeper.
    std::function<int2(int)> leaving, entering, source, deeper;
};

// Direction 1 as an example: cells move by (0, 1), row 8 leaves, row 0 is filled, and its content
// comes from row 17 of the tall grid, with row 16 next. Directions 3 and 4 do the same with
// columns, so their grid is wide instead of tall.
TEST_F(DigScrollTest, OneStepPerDirection) {
    const std::vector<DirectionCase> cases{
        {1, 0, 1, [](int k) { return int2{k, 8}; }, [](int k) { return int2{k, 0}; },
         [](int k) { return int2{k, 17}; }, [](int k) { return int2{k, 16}; }},
        {2, 0, -1, [](int k) { return int2{k, 0}; }, [](int k) { return int2{k, 8}; },
         [](int k) { return int2{k, 0}; }, [](int k) { return int2{k, 1}; }},
        {3, 1, 0, [](int k) { return int2{8, k}; }, [](int k) { return int2{0, k}; },
         [](int k) { return int2{17, k}; }, [](int k) { return int2{16, k}; }},
        {4, -1, 0, [](int k) { return int2{0, k}; }, [](int k) { return int2{8, k}; },
         [](int k) { return int2{0, k}; }, [](int k) { return int2{1, k}; }},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction));
        DigLevel(c.direction);
        ASSERT_TRUE(StepUntilQuiet());
        // The product is compared because the 18 is the height for directions 1 and 2 and the
        // width for 3 and 4.
        ASSERT_EQ(level->heightDig * level->widthDig, 9 * 18);
        // Writes only the dig grid, not the board, so a value shows up on the board only when its
        // line is read.
        auto set = [&](int2 p, IBlockType block, int chip, int rock) {
            level->blocksDig[p.x][p.y] = block;
            level->chipsDig[p.x][p.y] = chip;
            level->rockCandyTileDig[p.x][p.y] = rock;
        };
        // The whole source line is made plain first, so that positions 3 and 5, changed next, are
        // its only special cells.
        for (int k = 0; k < 9; ++k) set(c.source(k), IBlockType::None, 0, 0);
        set(c.source(3), IBlockType::DiggingBlank, 2, 0);  // holds no piece, whatever colour is stored
        set(c.source(5), IBlockType::None, 0, 1);
        set(c.deeper(4), IBlockType::DiggingBlank, 0, 0);   // a line not yet reached
        // Refs tell a cell that moved from one that was destroyed: this one must survive at a new
        // place, the next one must become empty.
        const engine::Ref<Slot> middle = At(4, 4);
        const engine::Ref<Slot> leaves = At(c.leaving(2).x, c.leaving(2).y);
        const engine::Ref<engine::GameObject> leavingPiece(&ChipAt(c.leaving(2).x, c.leaving(2).y)->gameObject());

        ScrollOneLine();

        EXPECT_EQ(level->currentLineDataIndex, 1);
        // The same object has to be found at the new place, not a rebuilt one: in direction 1 the
        // cell of (4, 4) is now at (4, 5).
        EXPECT_EQ(At(4 + c.dx, 4 + c.dy), middle.Get()) << "every other cell slides one step";
        EXPECT_EQ(middle->x, 4 + c.dx);
        EXPECT_EQ(middle->y, 4 + c.dy);
        EXPECT_EQ(middle->transform().position(), board->GetSlotPosition(4 + c.dx, 4 + c.dy));
        EXPECT_FALSE(leaves) << "the far line leaves the board";
        ASSERT_TRUE(leavingPiece);
        EXPECT_FALSE(GamePools::PoolGameBlocks()->IsSpawned(leavingPiece.Get())) << "its piece is back in the pool";
        // Nine cells left and nine entered, so the count is 81 again. A line left behind or a gap
        // would change it.
        EXPECT_EQ(CellCount(), 81);
        for (int k = 0; k < 9; ++k) {
            const int2 p = c.entering(k);
            Slot* cell = At(p.x, p.y);
            ASSERT_TRUE(cell) << k;
            EXPECT_TRUE(board->boardData->slots[p.x][p.y]);
            // The new cells slide in from outside, so this also proves that they come to rest
            // exactly on their grid places.
            EXPECT_EQ(cell->transform().position(), board->GetSlotPosition(p.x, p.y)) << k;
        }
        const int2 blank = c.entering(3);
        BlockInterface* block = At(blank.x, blank.y)->GetBlock();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->blockType, IBlockType::DiggingBlank);
        EXPECT_EQ(ChipAt(blank.x, blank.y), nullptr);
        // The blank stored one line deeper at position 4 would have left this cell without a piece
        // if the step had read the wrong line.
        EXPECT_TRUE(ChipAt(c.entering(4).x, c.entering(4).y)) << "the deeper line is not read yet";
        EXPECT_TRUE(At(c.entering(5).x, c.entering(5).y)->IsExistRockCandy());
        EXPECT_EQ(board->boardData->rockCandyTile[c.entering(5).x][c.entering(5).y], 1);
    }
}

TEST_F(DigScrollTest, AGeneratorOnTheLeavingLinePassesToTheCellBehindIt) {
    DigLevel(1);
    ASSERT_TRUE(StepUntilQuiet());
    // A generator lives in two places, an entry in the board's dictionary under its position and a
    // component on the cell there. The entry stays with (2, 8) while the cells move, so the cell
    // that slides in needs the component.
    board->dicGeneratorDrop[BoardPosition(2, 8)] = std::make_shared<MapDataGeneratorDrop>();
    At(2, 8)->gameObject().AddComponent<SlotGenerator>();
    // Direction 1 moves cells up, so the cell at (2, 7) is the one that takes the place of (2, 8).
    Slot* behind = At(2, 7);
    ASSERT_FALSE(behind->GetComponent<SlotGenerator>());
    ScrollOneLine();
    ASSERT_EQ(At(2, 8), behind);
    EXPECT_TRUE(behind->GetComponent<SlotGenerator>());
    EXPECT_TRUE(behind->generator);
    EXPECT_FALSE(At(3, 8)->GetComponent<SlotGenerator>()) << "only a generator's line hands one over";
}

TEST_F(DigScrollTest, ALeavingCellWithNoCellBehindItIsStillRemoved) {
    // The first string is the top row: rows[0] is y = 8 and rows[8] is y = 0. Only these two get a
    // cell, which leaves the leaving cell without a follower.
    std::vector<std::string> rows(9, ".");
    rows[0] = "R";  // (0, 8); nothing at (0, 7)
    rows[8] = "R";
    BuildBoard(rows);
    level->diggingScrollDirection = 1;
    ASSERT_TRUE(StepUntilQuiet());
    const engine::Ref<Slot> cell = At(0, 8);
    ASSERT_TRUE(cell);
    const engine::Ref<engine::GameObject> piece(&ChipAt(0, 8)->gameObject());
    const engine::RoutineHandle leave = board->StartRoutine(board->ProcessDigDestroySlot({0, 8}));
    // Lookup and record are cleared at once, before the routine has finished, while the cell
    // object lives until its end. Code that runs in between must not expect to find the cell on
    // the board.
    EXPECT_EQ(At(0, 8), nullptr);
    EXPECT_FALSE(board->boardData->slots[0][8]);
    ASSERT_TRUE(StepUntil([leave] { return !leave.IsRunning(); }, 200));
    Step();
    EXPECT_FALSE(cell);
    ASSERT_TRUE(piece);
    EXPECT_FALSE(GamePools::PoolGameBlocks()->IsSpawned(piece.Get()));
    EXPECT_TRUE(At(0, 0)) << "the rest of the board stays";
}

// The depth is the greatest distance of a dig block from the edge where new lines enter. With
// blocks at (2, 3) and (5, 6), direction 1 gives y = 6, direction 2 gives 8 - 3 = 5, direction 3
// gives x = 5 and direction 4 gives 8 - 2 = 6. The blocks at (7, 8) and (0, 0) would raise each of
// these if they counted. Directions outside 1 to 4 give 0.
TEST_F(DigScrollTest, TheDepthOfTheDigBlocksByDirection) {
    BuildBoard(kFullBoard);
    MapBoardData& r = *board->boardData;
    r.blocks[2][3] = IBlockType::Digging_HP1;
    r.blocks[5][6] = IBlockType::Digging_HP1_Treasure_G1;
    r.blocks[7][8] = IBlockType::DiggingBlock;  // neither of these two counts
    r.blocks[0][0] = IBlockType::DiggingBlank;
    for (auto [direction, depth] : std::vector<std::pair<int, int>>{{1, 6}, {2, 5}, {3, 5}, {4, 6}, {0, 0}, {5, 0}}) {
        level->diggingScrollDirection = direction;
        EXPECT_EQ(board->SearchHighestDigBlock(), depth) << "direction " << direction;
    }
    // Direction 2 with the lowest dig block on row 6.
    r.blocks[2][3] = IBlockType::None;
    level->diggingScrollDirection = 2;
    // Only (5, 6) is left, and from the top edge its distance is 8 - 6 = 2.
    EXPECT_EQ(board->SearchHighestDigBlock(), 2);
    r.blocks[5][6] = IBlockType::None;
    EXPECT_EQ(board->SearchHighestDigBlock(), 0) << "no dig block";
    // Raw enum values test the borders: 21 and 50 count, their outer neighbours 20 and 51 do not,
    // and 38 is a gap in between. Renumbering IBlockType changes what these cases mean.
    for (auto [kind, counts] : std::vector<std::pair<int, bool>>{
             {20, false}, {21, true}, {35, true}, {38, false}, {42, true}, {50, true}, {51, false}}) {
        r.blocks[1][1] = static_cast<IBlockType>(kind);
        EXPECT_EQ(board->IsDigBlock(1, 1), counts) << "kind " << kind;
    }
}

TEST_F(DigScrollTest, TheLastLineBoundary) {
    BuildBoard({"R"});
    // Both sizes are 18, so each direction meets the same limit whichever size it reads. Index 18
    // is still a valid line and 19 is past the end; direction 0 never ends.
    level->heightDig = 18;
    level->widthDig = 18;
    for (auto [direction, index, end] : std::vector<std::tuple<int, int, bool>>{
             {1, 18, false}, {1, 19, true}, {2, 19, true}, {3, 18, false}, {4, 19, true}, {0, 40, false}}) {
        level->diggingScrollDirection = direction;
        level->currentLineDataIndex = index;
        EXPECT_EQ(board->DigCheckLineDataIndexEnd(), end) << direction << " " << index;
    }
}

TEST_F(DigScrollTest, ADigLevelPlayedAndRetriedBuildsTheSameFirstBoardTwice) {
    // Two numbers for each place, 162 in all: the colour, or -9 without a cell, and the block
    // kind, or -1 without a block. The fixed order lets two boards be compared as plain vectors.
    auto snapshot = [this] {
        std::vector<int> cells;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                Slot* s = At(x, y);
                BlockInterface* b = s ? s->GetBlock() : nullptr;
                cells.push_back(s ? ColourAt(x, y) : -9);
                cells.push_back(b ? static_cast<int>(b->blockType) : -1);
            }
        return cells;
    };
    // The build draws from the global random source, so the seed is set directly before each
    // build. The snapshot is taken before any frame, because play may draw more numbers.
    engine::Random::Global().Seed(7);
    DigLevel(1);
    const std::vector<int> first = snapshot();
    const auto storedChips = level->listBoardData[0]->chips;
    const auto storedBlocks = level->listBoardData[0]->blocks;
    const auto chipsDig = level->chipsDig;
    ASSERT_TRUE(StepUntilQuiet());
    ScrollOneLine();
    ScrollOneLine();
    // A move onto its own place is an edge case in which source and target entry are the same; the
    // stored record must stay untouched by it too.
    board->MoveSlot(4, 4, 4, 4, 0.1f, engine::Ease::Linear);
    EXPECT_EQ(level->listBoardData[0]->chips, storedChips) << "play never writes the stored record";
    EXPECT_EQ(level->listBoardData[0]->blocks, storedBlocks);
    EXPECT_EQ(level->chipsDig, chipsDig);

    engine::Random::Global().Seed(7);
    // The two scrolls left the line index at 2. Without the reset the second build would not start
    // from the same state.
    level->currentBoardDataIndex = 0;
    level->currentLineDataIndex = 0;
    Build();
    EXPECT_EQ(snapshot(), first);
}

}  // namespace
}  // namespace boardtest
