// Moving board sections, rotating board areas, and the dig scroll in level play.
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "board/SlotGenerator.h"
#include "engine/Log.h"
#include "level/MapDataGeneratorDrop.h"
#include "level/MapDataMovingSlot.h"
#include "level/MapDataRotationSlot.h"
#include "play/LevelPlayFixture.h"

namespace playtest {
namespace {

using Coord = GameMain::FromToCoordinate;

// These cases move whole cells, not just pieces, and check that everything that records a cell's
// place follows. A case takes a snapshot of which cell object stands where, runs one game step to
// its end as a routine, and compares. Sliding sections, rotating squares and the dig scroll each
// have their own part, with fixtures that build on this one. The consistency check is shared by
// all three.
class SectionsTest : public LevelPlayFixture {
protected:
    void RunStep(engine::Routine step, int maxFrames = 600) {
        // The step runs as the game would run it, frame by frame. A failed wait ends only this
        // helper, not the calling test, so the expectations after it still run.
        const engine::RoutineHandle h = gm->StartRoutine(std::move(step));
        ASSERT_TRUE(StepUntil([h] { return !h.IsRunning(); }, maxFrames));
    }
    // Which cell object stands where.
    std::map<std::pair<int, int>, Slot*> Cells() const {
        // Cells are compared by identity, and positions without a cell have no entry. Two equal
        // maps therefore mean the same objects in the same places and the same holes.
        std::map<std::pair<int, int>, Slot*> cells;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Slot* s = At(x, y)) cells[{x, y}] = s;
        return cells;
    }
    // The cell table, the cells' own coordinates, the record and the screen agree.
    void ExpectBoardConsistent() const {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                Slot* s = At(x, y);
                // This comes before the skip below, so a hole must be a hole in the record as
                // well.
                EXPECT_EQ(board->boardData->slots[x][y], s != nullptr);
                if (!s) continue;
                EXPECT_EQ(s->x, x);
                EXPECT_EQ(s->y, y);
                EXPECT_EQ(s->transform().position(), board->GetSlotPosition(x, y));
            }
    }
};

// --- Moving sections -----------------------------------------------------------

TEST_F(SectionsTest, ThePathStartsAtTheFrontEdgeOfTheMovement) {
    struct Case {
        // The numbers are the start corner, the target corner, then width and height, with corners
        // at the top left. {2, 6, 3, 7, 3, 2} covers columns 2 to 4 and rows 5 to 6 and moves one
        // right and one up.
        MapDataMovingSlot area;
        bool reverse;
        std::vector<Coord> firstMoves;
    };
    const std::vector<Case> cases{
        // Right and up: rightmost column first, top row first.
        {{2, 6, 3, 7, 3, 2}, false, {{4, 6, 5, 7}, {4, 5, 5, 6}, {3, 6, 4, 7}}},
        // Left and down: leftmost column first, bottom row first.
        {{5, 5, 3, 3, 2, 2}, false, {{5, 4, 3, 2}, {5, 5, 3, 3}, {6, 4, 4, 2}}},
        // Back from the target: the same section moving the other way.
        {{2, 6, 3, 7, 3, 2}, true, {{3, 6, 2, 5}, {3, 7, 2, 6}, {4, 6, 3, 5}}},
        // Straight down.
        {{1, 8, 1, 4, 1, 3}, false, {{1, 6, 1, 2}, {1, 7, 1, 3}, {1, 8, 1, 4}}},
    };
    for (const Case& c : cases) {
        MapDataMovingSlot area = c.area;
        // With the flag set the section is taken to stand at its target, so the first area starts
        // from columns 3 to 5 and rows 6 to 7 and goes one left and one down.
        area.isMoveReverse = c.reverse;
        SCOPED_TRACE(area.GetJsonFormat() + (c.reverse ? " back" : ""));
        const std::vector<Coord> path = GameMain::GetMovingPathEachSlot(area);
        ASSERT_EQ(path.size(), static_cast<size_t>(area.width * area.height));
        for (size_t i = 0; i < c.firstMoves.size(); ++i) EXPECT_EQ(path[i], c.firstMoves[i]) << i;
        // No cell lands on a cell of the section that has not moved yet.
        std::set<std::pair<int, int>> unmoved;
        // This replays the path. In the first area (3, 5) goes to (4, 6), which is allowed only
        // because the cell at (4, 6) moved before it. The wrong order would overwrite a cell that
        // still has to move.
        for (const Coord& m : path) unmoved.insert({m.FromX, m.FromY});
        for (const Coord& m : path) {
            EXPECT_FALSE(unmoved.contains({m.ToX, m.ToY})) << m.ToX << "," << m.ToY;
            unmoved.erase({m.FromX, m.FromY});
        }
    }
    // A section of width 0 has no cells, so its path is empty.
    EXPECT_TRUE(GameMain::GetMovingPathEachSlot(MapDataMovingSlot(0, 0, 1, 1, 0, 3)).empty());
}

class MovingSectionTest : public SectionsTest {
protected:
    // A 2 by 2 section in the bottom-left corner that shuttles two columns right.
    void SectionBoard(const std::vector<std::string>& rows = {"R R . .", "R R . ."}) {
        MapBoardData& r = Record(rows);
        // The top-left corner goes from (0, 1) to (2, 1), and columns 2 and 3 have no cells, so
        // the way is free.
        r.listMovingSlot.emplace_back(0, 1, 2, 1, 2, 2);
        Build();
        ASSERT_TRUE(StepUntilQuiet());
    }
    // This is the board's own data, so the trigger and direction read here are those the running
    // game has set.
    MapDataMovingSlot& Section() { return board->boardData->listMovingSlot.front(); }
};

TEST_F(MovingSectionTest, ATriggeredSectionSlidesWithItsCellsAndGeneratorsAndComesBack) {
    SectionBoard();
    const auto before = Cells();
    // The four entries cover the cases: the flag at (0, 1) and the drop at (1, 1) have a free
    // place two columns on, and the drop at (0, 0) would land on the one at (2, 0).
    board->bringDownGenerator[0][1] = true;
    const auto drop = std::make_shared<MapDataGeneratorDrop>();
    const auto occupied = std::make_shared<MapDataGeneratorDrop>();
    board->dicGeneratorDrop[BoardPosition(1, 1)] = drop;
    board->dicGeneratorDrop[BoardPosition(0, 0)] = std::make_shared<MapDataGeneratorDrop>();
    board->dicGeneratorDrop[BoardPosition(2, 0)] = occupied;  // the way is taken for this one

    // With false only a section that was touched may move.
    RunStep(gm->DoMoveBoard(false));
    EXPECT_EQ(Cells(), before) << "nothing touched the section: it stays";

    board->SlotCrush(1, 0, false, ScoreType::None, false, 0, -1, Side::Null, false, -1);
    ASSERT_TRUE(Section().isTrigger) << "one crushed cell is enough";
    // The crush has to settle first, so that the slide starts from a board at rest.
    ASSERT_TRUE(StepUntilQuiet());
    RunStep(gm->DoMoveBoard(false));
    // The very same cell objects must stand two columns further right.
    for (const auto& [at, cell] : before) EXPECT_EQ(At(at.first + 2, at.second), cell);
    EXPECT_EQ(At(0, 0), nullptr);
    // The flag turns over at the end of a slide and sends the next one back.
    EXPECT_TRUE(Section().isMoveReverse);
    ExpectBoardConsistent();
    EXPECT_TRUE(board->bringDownGenerator[2][1]);
    EXPECT_FALSE(board->bringDownGenerator[0][1]);
    EXPECT_EQ(board->dicGeneratorDrop[BoardPosition(3, 1)], drop);
    EXPECT_FALSE(board->dicGeneratorDrop.contains(BoardPosition(1, 1)));
    EXPECT_EQ(board->dicGeneratorDrop[BoardPosition(2, 0)], occupied) << "a generator never overwrites another";
    // The blocked generator is kept where it was, not lost.
    EXPECT_TRUE(board->dicGeneratorDrop.contains(BoardPosition(0, 0)));
    EXPECT_FALSE(gm->isLockDrop);
    EXPECT_TRUE(gm->isPlaying);
    ExpectCountersAtRest();

    gm->TurnStart();
    // The section now stands on columns 2 and 3, so (2, 0) belongs to it only if the trigger looks
    // at its present place and not at its first one.
    Section().CheckTriggerCrushSlot(2, 0);
    RunStep(gm->DoMoveBoard(false));
    EXPECT_EQ(Cells(), before) << "after two moves the section is back";
    EXPECT_FALSE(Section().isMoveReverse);
    ExpectBoardConsistent();
}

TEST_F(MovingSectionTest, TheStepWaitsForTheLongestSlide) {
    SectionBoard();
    // The first cell of the path starts far off: its slide is the longest.
    Slot* far = At(1, 1);
    // The cell is lifted by 20 times 68 units, far more than the two columns the others travel. A
    // step that waited only for the slide it started last would end too early.
    far->transform().SetPosition(board->GetSlotPosition(1, 1) + engine::Vector3{0, 68 * 20, 0});
    // With true the section moves without having been touched.
    RunStep(gm->DoMoveBoard(true));
    EXPECT_EQ(far->transform().position(), board->GetSlotPosition(3, 1)) << "the step ended before it arrived";
}

TEST_F(MovingSectionTest, ASectionWhoseDestinationHoldsAForeignCellStays) {
    // Here columns 2 and 3 are filled, so the section's destination holds cells that are not part
    // of it.
    SectionBoard({"R R R R", "R R R R"});
    const auto before = Cells();
    // The capture has to exist before the step runs, or the message would be missed.
    engine::LogCapture log;
    RunStep(gm->DoMoveBoard(true));
    EXPECT_EQ(Cells(), before);
    // A refused move must not turn the direction, or the next one would start from a place where
    // the section is not.
    EXPECT_FALSE(Section().isMoveReverse);
    EXPECT_TRUE(log.Contains("would land on cells not its own"));
    ExpectCountersAtRest();
}

// --- Rotating areas ------------------------------------------------------------

class RotatingAreaTest : public SectionsTest {
protected:
    // By default the board is full, so each cell of an area can be followed. Rows are passed in
    // only when a hole is wanted.
    void AreaBoard(std::vector<MapDataRotationSlot> areas, const std::vector<std::string>& rows =
                                                               std::vector<std::string>(9, "R R R R R R R R R")) {
        MapBoardData& r = Record(rows);
        r.listRotationSlot = std::move(areas);
        Build();
        ASSERT_TRUE(StepUntilQuiet());
    }
    void TurnAll() {
        // The trigger is set again before each turn, so a test can turn the areas several times in
        // a row.
        for (auto& area : board->boardData->listRotationSlot) area.isTrigger = true;
        RunStep(gm->DoRotationBoard(false));
    }
    // Where each cell of an area goes in one quarter turn (the centre of a
    // cell-centred square stays).
    static std::map<std::pair<int, int>, std::pair<int, int>> QuarterTurn(const MapDataRotationSlot& a) {
        std::map<std::pair<int, int>, std::pair<int, int>> to;
        const int l = a.Left(), t = a.Top(), n = a.size;
        for (int x = l; x < l + n; ++x)
            for (int y = t - n + 1; y <= t; ++y) {
                const int u = x - l, v = t - y;  // column from the left, row from the top
                // For a square with left 3, top 5 and size 3, the corner (3, 5) has u = 0 and v =
                // 0. Clockwise it goes to (3 + 2 - 0, 5 - 0) = (5, 5), the other way to (3 + 0, 5
                // - 2) = (3, 3).
                to[{x, y}] = a.isClockwork ? std::pair{l + n - 1 - v, t - u} : std::pair{l + v, t - (n - 1 - u)};
            }
        return to;
    }
};

TEST_F(RotatingAreaTest, AQuarterTurnMovesEachCellToItsPlace) {
    struct Case {
        // The first value tells whether the centre lies on a corner between cells. Then come the
        // centre, the size and the direction, true being clockwise.
        MapDataRotationSlot area;
        std::vector<std::tuple<int, int, int, int>> moves;  // from x, y to x, y
    };
    const std::vector<Case> cases{
        {{false, 4, 4, 3, true}, {{3, 5, 5, 5}, {5, 5, 5, 3}, {4, 4, 4, 4}, {3, 3, 3, 5}}},
        {{false, 4, 4, 3, false}, {{3, 5, 3, 3}, {3, 3, 5, 3}, {4, 4, 4, 4}}},
        {{true, 4, 4, 2, true}, {{3, 4, 4, 4}, {4, 4, 4, 3}, {4, 3, 3, 3}, {3, 3, 3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area.GetJsonFormat());
        AreaBoard({c.area});
        const auto before = Cells();
        TurnAll();
        // These moves are written out by hand, so a mistake in the QuarterTurn formula cannot hide
        // behind the same mistake in the game.
        for (auto [fx, fy, tx, ty] : c.moves) EXPECT_EQ(At(tx, ty), before.at({fx, fy})) << fx << "," << fy;
        for (const auto& [from, to] : QuarterTurn(c.area)) EXPECT_EQ(At(to.first, to.second), before.at(from));
        ExpectBoardConsistent();
        ExpectGridMatchesCells();
        ExpectCountersAtRest();
        EXPECT_TRUE(gm->isPlaying);
        // Pieces arrive upright in their new cells.
        for (const auto& [from, to] : QuarterTurn(c.area)) {
            Chip* chip = ChipAt(to.first, to.second);
            ASSERT_TRUE(chip);
            // A piece turns along with its cell during the movement, so both rotations must be
            // back at zero when it ends.
            EXPECT_TRUE(chip->transform().localRotation().IsIdentity());
            EXPECT_TRUE(At(to.first, to.second)->transform().localRotation().IsIdentity());
        }
    }
}

TEST_F(RotatingAreaTest, FourTurnsGiveTheStart) {
    AreaBoard({{false, 4, 4, 3, true}});
    const auto before = Cells();
    // One corner goes (3, 5), (5, 5), (5, 3), (3, 3) and back to (3, 5).
    for (int turn = 0; turn < 4; ++turn) TurnAll();
    EXPECT_EQ(Cells(), before);
    ExpectBoardConsistent();
}

TEST_F(RotatingAreaTest, AnUntriggeredAreaStaysAndTheLevelStartTurnsEveryArea) {
    AreaBoard({{false, 4, 4, 3, true}});
    const auto before = Cells();
    // Without a trigger the area must stay; with true, below, it turns although nothing has set
    // one.
    RunStep(gm->DoRotationBoard(false));
    EXPECT_EQ(Cells(), before);
    RunStep(gm->DoRotationBoard(true));
    EXPECT_EQ(At(5, 5), before.at({3, 5}));
}

TEST_F(RotatingAreaTest, AHoleTurnsAsAHoleAndTheGridsOfThePositionsStay) {
    std::vector<std::string> rows(9, "R R R R R R R R R");
    // Rows are listed from the top, so index 3 of nine is y = 8 - 3 = 5.
    rows[3] = "R R R . R R R R R";  // no cell at (3, 5)
    AreaBoard({{false, 4, 4, 3, true}}, rows);
    // Tunnels and walls belong to positions and not to cells, so the turn must leave both entries
    // where they are.
    board->boardData->tunnel[3][5] = 2;
    board->boardData->wallsV[3][4] = true;
    // A drop generator stands at (5, 5); the cell that arrives there takes it over.
    board->dicGeneratorDrop[BoardPosition(5, 5)] = std::make_shared<MapDataGeneratorDrop>();
    Slot* leaving = At(5, 5);
    // Only this cell gets the component, so the one that arrives later must be given its own.
    leaving->gameObject().AddComponent<SlotGenerator>();
    // It goes from (3, 3) to (3, 5) in the first turn and to (5, 5) in the second.
    Slot* arriving = At(3, 3);  // reaches (5, 5) in two turns
    TurnAll();
    EXPECT_EQ(At(5, 5), nullptr) << "the hole went to the top right";
    EXPECT_FALSE(board->boardData->slots[5][5]);
    EXPECT_TRUE(At(3, 5)) << "the bottom-left cell moved up into the old hole";
    ExpectBoardConsistent();
    EXPECT_EQ(board->boardData->tunnel[3][5], 2);
    EXPECT_TRUE(board->boardData->wallsV[3][4]);
    EXPECT_EQ(At(5, 3), leaving);
    // No generator stands at (5, 3), so the cell stops generating. Its component stays on it but
    // is switched off.
    EXPECT_FALSE(leaving->generator);
    EXPECT_FALSE(leaving->GetComponent<SlotGenerator>()->enabled());
    // The hole now stands on the generator position; turn again and a cell arrives there.
    TurnAll();
    EXPECT_EQ(At(5, 5), arriving);
    ASSERT_TRUE(arriving->GetComponent<SlotGenerator>());
    EXPECT_TRUE(arriving->generator);
    EXPECT_TRUE(arriving->GetComponent<SlotGenerator>()->enabled());
    ExpectBoardConsistent();
}

TEST_F(RotatingAreaTest, AreasThatShareCellsTurnOneAfterTheOther) {
    // The squares share the four cells with x and y from 4 to 5, so the order of the turns
    // matters. The cell at (4, 5) goes to (5, 4) with the first area and on to (6, 5) with the
    // second; in the other order it would end at (4, 3).
    const MapDataRotationSlot a(false, 4, 4, 3, true);
    const MapDataRotationSlot b(false, 5, 5, 3, false);
    AreaBoard({a, b});
    auto expected = Cells();
    for (const MapDataRotationSlot& area : {a, b}) {
        auto next = expected;
        // The moves are read from the old map and written to a copy, so no cell is read after
        // another has replaced it.
        for (const auto& [from, to] : QuarterTurn(area)) next[to] = expected.at(from);
        expected = next;
    }
    TurnAll();
    EXPECT_EQ(Cells(), expected);
    ExpectBoardConsistent();
    ExpectGridMatchesCells();
    ExpectCountersAtRest();
}

TEST_F(RotatingAreaTest, AnAreaWithItsCentreOffACellIsRefused) {
    for (auto [grid, size, fits] : std::vector<std::tuple<bool, int, bool>>{
             {false, 3, true}, {true, 2, true}, {true, 3, false}, {false, 2, false}}) {
        // An odd size needs its centre on a cell and an even size needs it on a corner. Otherwise
        // a quarter turn would put cells between grid places.
        const MapDataRotationSlot area(grid, 4, 4, size, true);
        EXPECT_EQ(area.TurnsOnGrid(), fits);
        EXPECT_EQ(area.FitsBoard(), fits) << grid << " " << size;
    }
}

// --- The dig scroll in level play ----------------------------------------------

TEST_F(SectionsTest, ADigLevelBringsInItsLinesAfterATurn) {
    Level(std::vector<std::string>(9, "R R R R R R R R R"), 2, {});
    // Two copies of the nine-row board give the 18 lines that can still come in. Each is a clone,
    // so the boards do not share one record.
    level->listBoardData.push_back(std::make_shared<MapBoardData>(level->listBoardData[0]->Clone()));
    level->listBoardData.push_back(std::make_shared<MapBoardData>(level->listBoardData[0]->Clone()));
    level->target = GoalTarget::Digging;
    level->diggingScrollDirection = 1;
    StartAndClose();
    ASSERT_TRUE(StepUntilPlayable());
    EXPECT_EQ(level->currentLineDataIndex, 0) << "no line comes before the first turn";
    const std::optional<HeadlessRun::Swap> swap = HeadlessRun::BotSwap(*gm);
    ASSERT_TRUE(swap);
    SwapNow(swap->x, swap->y, swap->side);
    // No dig block near the entry side: line after line comes, 18 in all.
    ASSERT_TRUE(StepUntil([this] { return gm->isTurnResultEnd && level->currentLineDataIndex > 0 && gm->CanIWait(); },
                          3000));
    ASSERT_TRUE(StepUntilPlayable(3000));
    // After 18 lines the index stands one higher than their number.
    EXPECT_EQ(level->currentLineDataIndex, 19);
    EXPECT_FALSE(board->isProcessDigBoard);
    ExpectBoardConsistent();
    ExpectCountersAtRest();
}

}  // namespace
}  // namespace playtest
