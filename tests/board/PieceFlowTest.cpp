// Piece flow: falls, slides, generators, teleports and the train placement,
// each run with frames at the fixed step until the board rests.
#include <algorithm>
#include <map>

#include "BoardFixture.h"
#include "board/SlotGenerator.h"
#include "board/SlotTeleport.h"
#include "engine/Random.h"
#include "foundation/GamePools.h"
#include "pieces/BlockInterface.h"
#include "pieces/SimpleChip.h"

namespace boardtest {
namespace {

// Builds small boards from text rows, runs frames and reads back which piece stands on which cell.
// Rows are given top first, while y counts up from the bottom row. Tests keep Chip pointers from
// before a change, so a piece that moved can be told from a new one of the same colour. BuildBoard
// does the whole set-up at once; where a test must alter the map record first, it calls Record,
// edits the result and then calls Build. Checks of final places wait until the board is quiet,
// while checks of waiting or blocked pieces run a fixed number of frames.
class PieceFlowTest : public BoardFixture {
protected:
    // Starts the crush without running a frame. The crushed piece is still being played when this
    // returns, so callers step the board before they look at the outcome.
    void Crush(int x, int y) { board->SlotCrush(x, y, true, ScoreType::None, true, 0, -1, Side::Null, false, -1); }
    // Scans all 81 positions whatever the size of the built board, so it relies on ChipAt giving
    // null where there is no cell.
    int PiecesOnBoard() const {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) n += ChipAt(x, y) ? 1 : 0;
        return n;
    }
    // A column of `height` empty cells with a generator on top.
    static std::vector<std::string> GeneratorColumn(int height, const std::string& flag = "G") {
        // The first row is the top one, so the generator stands at y = height - 1:
        // GeneratorColumn(9) puts it at (0, 8).
        std::vector<std::string> rows{"E:" + flag};
        for (int i = 1; i < height; ++i) rows.push_back("E");
        return rows;
    }
};

// The piece flow of a match: three cells of a row crushed, everything above
// falls one row, the generators refill the top, and the board rests.
TEST_F(PieceFlowTest, ACrushedRowIsRefilledFromAboveAndTheBoardComesToRest) {
    BuildBoard({"R:G R:G R:G R:G", "R R R R", "R R R R", "R R R R"});
    ASSERT_TRUE(StepUntilQuiet());
    // Holds the pointers, not the colours: the board is random, and two neighbours of one colour
    // would hide a piece that failed to move.
    std::map<std::pair<int, int>, Chip*> before;
    auto was = [&before](int x, int y) { return before[std::pair{x, y}]; };
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) before[std::pair{x, y}] = ChipAt(x, y);

    // Column 0 is left out as the control. Row 0 lies below the crushed row, so its pieces must
    // not move either.
    for (int x = 1; x < 4; ++x) Crush(x, 1);
    EXPECT_FALSE(gm->CanIWait()) << "the crushed pieces are being played";
    ASSERT_TRUE(StepUntilQuiet());

    EXPECT_EQ(PiecesOnBoard(), 16);
    EXPECT_EQ(ChipAt(0, 1), was(0, 1)) << "an untouched column stays";
    for (int x = 1; x < 4; ++x) {
        EXPECT_EQ(ChipAt(x, 0), was(x, 0));
        EXPECT_EQ(ChipAt(x, 1), was(x, 2));
        EXPECT_EQ(ChipAt(x, 2), was(x, 3));
        EXPECT_NE(ChipAt(x, 3), nullptr) << "refilled by its generator";
    }
    ExpectCountersAtRest();
    ExpectGridMatchesCells();
    // 16 pieces less 3 crushed plus 3 generated is 16 again. A higher count would mean that
    // crushed pieces were not handed back to the pool.
    EXPECT_EQ(GamePools::PoolGameBlocks()->CountSpawned(), 16);
}

TEST_F(PieceFlowTest, AFallingPieceGoesOnThroughEmptyCellsWithoutStopping) {
    BuildBoard({"N1", "E", "E", "E"});
    Chip* p = ChipAt(0, 3);
    float lastY = p->transform().position().y;
    float lastStep = 0;
    for (int frame = 0; frame < 100 && !Quiet(); ++frame) {
        Step();
        const float y = p->transform().position().y;
        const float stepDown = lastY - y;
        // The comparison ends once the bottom cell holds the piece, because the last step stops at
        // the cell and may be shorter than the one before. The 0.01 leaves room for float
        // rounding.
        if (ChipAt(0, 0) != p) {
            EXPECT_GE(stepDown, lastStep - 0.01f) << "the fall never slows down on its way";
        }
        lastStep = stepDown;
        lastY = y;
    }
    EXPECT_EQ(ChipAt(0, 0), p);
    EXPECT_EQ(p->transform().position(), At(0, 0)->transform().position());
    ExpectCountersAtRest();
}

TEST_F(PieceFlowTest, WallsAndHolesStopFallsAndSlidesFillWhatFallsCannotReach) {
    // The hole at (1, 1) cuts the middle column, so N2 above it cannot fall to (1, 0); a piece has
    // to come from a neighbouring column.
    BuildBoard({"N1 N2 N3", "N4 . N4", "N2 E N3"});
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_NE(ChipAt(1, 0), nullptr) << "a diagonal slide filled the cell under the hole";
    // The board starts with 3 + 2 + 2 pieces and has no generator. A slide moves a piece, so the
    // count stays at 7.
    EXPECT_EQ(PiecesOnBoard(), 7);
    ExpectGridMatchesCells();

    BuildBoard({"N1 N2", "E:WH N3"});
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_EQ(ChipAt(0, 0), nullptr) << "the wall cuts the fall and the slide into the cell";
    EXPECT_NE(ChipAt(0, 1), nullptr);
}

TEST_F(PieceFlowTest, APausedCellBelowMakesThePieceSlideUnlessItsCellIsLocked) {
    for (bool locked : {false, true}) {
        // N2 fills (2, 0), which leaves (0, 0) as the one open diagonal. The result then does not
        // hang on the random choice between two sides.
        BuildBoard({locked ? "E N1:DDL E" : "E N1 E", "E E N2"});
        Chip* p = ChipAt(1, 1);
        At(1, 0)->PauseGravity(0);
        Step(30);
        EXPECT_EQ(ChipAt(1, 0), nullptr);
        if (locked) {
            EXPECT_EQ(ChipAt(1, 1), p) << "a locked cell never lets its piece slide";
            At(1, 0)->ResumeGravity();
            ASSERT_TRUE(StepUntilQuiet());
            EXPECT_EQ(ChipAt(1, 0), p) << "but it still falls straight";
        } else {
            EXPECT_EQ(ChipAt(0, 0), p);
        }
    }
}

TEST_F(PieceFlowTest, WithBothDiagonalsOpenEachSideWinsAboutHalfTheTime) {
    int left = 0, right = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        // Seeding before the build makes each round repeatable: the same 60 seeds give the same
        // counts on every run.
        engine::Random::Global().Seed(seed);
        BuildBoard({"E N1 E", "E N2 E"});
        Chip* p = ChipAt(1, 1);
        At(1, 0)->PauseGravity(0);
        Step(30);
        // The comparison adds 1 or 0. A piece that did not slide would add to neither side, so the
        // sum of 60 below proves that it slid in every round.
        left += ChipAt(0, 0) == p;
        right += ChipAt(2, 0) == p;
    }
    EXPECT_EQ(left + right, 60);
    // With the sum fixed at 60, the two bounds let each side win from 16 to 44 times.
    EXPECT_GT(left, 15);
    EXPECT_GT(right, 15);
}

TEST_F(PieceFlowTest, PiecesFallAlongEachCellsDropDirection) {
    // N5 starts at x = 0 and is carried right over x = 1 to x = 2, which has no sideways
    // direction; N6 goes from x = 6 to x = 4 in the same way. The hole at x = 3 keeps the halves
    // apart. Colours count from 0, so N5 reads as 4.
    BuildBoard({"N5:DR E:DR E . E E:DL N6:DL"});
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_EQ(ColourAt(2, 0), 4) << "falling right";
    EXPECT_EQ(ColourAt(4, 0), 5) << "falling left";
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    EXPECT_EQ(ChipAt(6, 0), nullptr);

    BuildBoard({"E:DU", "N3:DU"});
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_EQ(ColourAt(0, 1), 2) << "falling up";
    ExpectGridMatchesCells();
}

TEST_F(PieceFlowTest, AGeneratorWaitsWhileItsCellIsHeldOrHoldsAPiece) {
    BuildBoard({"E:G", "N1"});
    ASSERT_TRUE(StepUntilQuiet());
    // The generator fills its own empty cell once. N1 on the bottom cell blocks that piece, which
    // gives two in all.
    EXPECT_EQ(PiecesOnBoard(), 2);
    Step(20);
    EXPECT_EQ(GamePools::PoolGameBlocks()->CountSpawned(), 2) << "its piece cannot leave: nothing new";

    BuildBoard({"E:G", "N1"});
    auto* block = world->CreateObject("block")->AddComponent<BlockInterface>();
    // The obstacle must be set before the first frame, since a free generator cell is filled
    // within one step, as the end of this test shows.
    At(0, 1)->SetBlock(block);
    Step(20);
    EXPECT_EQ(ChipAt(0, 1), nullptr) << "an obstacle holds the generator cell";
    EXPECT_FALSE(gm->isJustGenerateChip);
    At(0, 1)->SetBlock(nullptr);
    Step();
    EXPECT_NE(ChipAt(0, 1), nullptr);
    EXPECT_TRUE(gm->isJustGenerateChip);
    Step();
    EXPECT_FALSE(gm->isJustGenerateChip) << "the next frame lowers the flag while the cell holds the new piece";
}

TEST_F(PieceFlowTest, AScriptedListGivesItsSevenPiecesInOrderThenRandomOnes) {
    // Entries: five plain purple, a purple line bomb at 2, a chameleon at 3.
    Record(GeneratorColumn(9), "08=N6:N6:N6H:N0R:N6:N6:N6");
    Build();
    ASSERT_TRUE(StepUntilQuiet(3000));
    const auto* generator = At(0, 8)->gameObject().GetComponent<SlotGenerator>();
    // The index stops at the end of the list although nine pieces were released, so the last two
    // did not come from it.
    EXPECT_EQ(generator->generatorDropIndex, 7);
    // The first piece released falls to the bottom, so entry i of the list, counted from 0, rests
    // at y = i. The line bomb is entry 2 and the chameleon entry 3, which leaves 0, 1, 4, 5 and 6
    // as plain ones.
    for (int y : {0, 1, 4, 5, 6}) EXPECT_EQ(ColourAt(0, y), 5) << y;
    EXPECT_EQ(ChipAt(0, 2)->chipType, ChipType::HBomb);
    EXPECT_EQ(ColourAt(0, 2), 5);
    auto* chameleon = dynamic_cast<SimpleChip*>(ChipAt(0, 3));
    ASSERT_NE(chameleon, nullptr);
    EXPECT_EQ(chameleon->subType, SimpleChipSubType::Chameleon);
    for (int y : {7, 8}) {
        EXPECT_NE(ColourAt(0, y), 5) << "purple has no weight on this board";
        EXPECT_EQ(ChipAt(0, y)->chipType, ChipType::SimpleChip);
    }
    ExpectGridMatchesCells();
}

TEST_F(PieceFlowTest, AProbabilityListDrawsByWeightAndFallsBackToPlainPieces) {
    struct Case {
        const char* name;
        std::string drop;
        bool result;
        ChipType kind;
        bool purple;
    } cases[] = {
        {"weighted bomb", "GS|01=N6B-10", false, ChipType::SimpleBomb, true},
        {"result decided", "GS|01=N6B-10", true, ChipType::SimpleChip, false},
        {"no weights", "", false, ChipType::SimpleChip, false},
        {"chameleon entry", "GS|01=N0R-10", false, ChipType::SimpleChip, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record(GeneratorColumn(2, "GS"), c.drop);
        Build();
        // Set before the first frame, so the generator already sees the decided result when it
        // releases its first piece.
        gm->isGameResult = c.result;
        // The first piece released ends on the bottom cell of the two. Waiting for it to stop
        // there keeps the later piece above out of the checks.
        ASSERT_TRUE(StepUntil([this] { return ChipAt(0, 0) && !ChipAt(0, 0)->move; }, 200));
        Chip* first = ChipAt(0, 0);
        EXPECT_EQ(first->chipType, c.kind);
        EXPECT_EQ(first->id == 5, c.purple);
        // A chameleon is a SimpleChip object too, told apart by its subtype. This check shows that
        // the chameleon entry gave a plain piece.
        if (auto* plain = dynamic_cast<SimpleChip*>(first)) {
            EXPECT_EQ(plain->subType, SimpleChipSubType::None);
        }
    }
}

// With one object to show at a time, the marked generator releases the
// second only once the first is collected at the exit, and no third.
TEST_F(PieceFlowTest, ABringDownGeneratorReleasesOneObjectAtATimeUpToTheGoal) {
    level->target = GoalTarget::BringDown;
    level->keepShowBringDownObjectCount = 1;
    Record({"E:G:BDS", "E", "E:BDE"});
    Build();
    gm->targetBringDownCount = 2;
    gm->targetBringDownRemainCount = 2;
    int most = 0;
    // Runs a fixed number of frames and counts in each one, because two objects on the board for a
    // moment would not show at the end.
    for (int frame = 0; frame < 400; ++frame) {
        Step();
        int objects = 0;
        for (int y = 0; y < 3; ++y) objects += ChipAt(0, y) && ChipAt(0, y)->chipType == ChipType::BringDown;
        most = std::max(most, objects);
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(gm->createdBringDownCount, 2);
    EXPECT_EQ(gm->targetBringDownRemainCount, 1) << "the first was collected at the exit";
    // When the first object leaves at (0, 0), the pieces above drop by one and the second object
    // enters at (0, 2), where it rests on them. That is why one goal remains.
    EXPECT_EQ(board->boardData->chips[0][2], 2) << "a bring-down object is 2 in the chip grid";
}

TEST_F(PieceFlowTest, ANewPieceBehindAFallingOneTakesItsPlaceInTheTrain) {
    struct Case {
        const char* flag;
        int x, y;  // the cell behind
        engine::Vector3 offset;
    } cases[] = {
        {"", 0, 1, {0, 68, 0}},
        {"DR", 0, 0, {-68, 0, 0}},
    };
    for (const Case& c : cases) {
        const std::string e = c.flag[0] ? std::string("E:") + c.flag : "E";
        BuildBoard({e + " " + e, e + " " + e});
        Slot* behind = At(c.x, c.y);
        Slot* ahead = behind->GetNearSlotDropDown();
        ASSERT_NE(ahead, nullptr);
        // The front piece belongs to the cell ahead but is drawn at the cell behind, as if its
        // fall had just begun.
        Chip* front = board->GetNewSimpleChip(ahead->x, ahead->y, behind->transform().position(), 0);
        front->velocity = 500;
        // Created far from its cell on purpose: the next call must place it from the front piece's
        // position, 68 units back against the drop direction, and give it the same speed. No frame
        // runs in between.
        Chip* back = board->GetNewSimpleChip(behind->x, behind->y, {0, 500, 0}, 1);
        board->SetChipPositionNextDownChip(behind->x, behind->y);
        EXPECT_EQ(back->transform().position(), front->transform().position() + c.offset) << c.flag;
        EXPECT_EQ(back->velocity, 500);
    }
}

// Ids start at 1. Id 13 is 12 places after the first, and 12 / 12 gives row 1 with remainder 0 as
// its column. Id 0 falls before the first cell and so gets a negative row.
TEST_F(PieceFlowTest, TeleportIdsCountTwelveCellsToARow) {
    EXPECT_EQ(SlotTeleport::ConvertIDtoPosition(9), (std::pair{8, 0}));
    EXPECT_EQ(SlotTeleport::ConvertIDtoPosition(13), (std::pair{0, 1}));
    EXPECT_EQ(SlotTeleport::ConvertIDtoPosition(1), (std::pair{0, 0}));
    EXPECT_LT(SlotTeleport::ConvertIDtoPosition(0).second, 0) << "no cell has a negative row";
}

TEST_F(PieceFlowTest, ATeleportSendsARestingPieceOnlyIntoAnEmptyTarget) {
    // The hole at (1, 0) and the missing cells above it part the two columns, so the teleport is
    // the one way for N1 to reach (2, 0).
    MapBoardData& record = Record({"N1 . .", "N2 . N3"});
    record.teleport[0][1] = 1 + 2 + 12 * 0;  // to (2, 0)
    Build();
    Chip* p = ChipAt(0, 1);
    Step(40);
    EXPECT_EQ(ChipAt(0, 1), p) << "the target is full";
    EXPECT_TRUE(At(2, 0)->teleportTarget);

    Crush(2, 0);
    ASSERT_TRUE(StepUntil([this, p] { return ChipAt(2, 0) == p; }, 200));
    EXPECT_EQ(ChipAt(0, 1), nullptr);
    ASSERT_TRUE(StepUntil([p] { return p->transform().localScale().x == Chip::baseScale.x; }, 50))
        << "grown back to its size";
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_EQ(p->transform().position(), At(2, 0)->transform().position());
    ExpectCountersAtRest();
}

TEST_F(PieceFlowTest, ATeleportFiresAtMostOncePerDelay) {
    MapBoardData& record = Record({"N1 . .", "N2 . E"});
    record.teleport[0][1] = 3;
    Build();
    auto* teleport = At(0, 1)->gameObject().GetComponent<SlotTeleport>();
    Step();
    // A lastTime above zero serves as the sign that the teleport has fired.
    ASSERT_TRUE(StepUntil([teleport] { return teleport->lastTime > 0; }, 50));
    const float fired = teleport->lastTime;
    // The piece shrinks on the source for a few frames: the teleport's
    // conditions hold again at once, but its delay has not passed.
    Step(3);
    EXPECT_NE(ChipAt(0, 1), nullptr);
    EXPECT_EQ(teleport->lastTime, fired);
}

TEST_F(PieceFlowTest, TheSameSeedAndTheSameCrushesGiveTheSameBoard) {
    auto play = [this] {
        // Each run starts from a fresh world with the same seed, so nothing left by the first run,
        // such as advanced random draws, reaches the second.
        RestartWorld(777);
        std::vector<std::string> rows(9, "R:G R:G R:G R:G R:G R:G R:G R:G R:G");
        for (int y = 1; y < 9; ++y) rows[y] = "R R R R R R R R R";
        BuildBoard(rows);
        EXPECT_TRUE(StepUntilQuiet());
        // These crushes and the four in column 7 are made with no frame between them, so nine
        // cells across six columns refill together.
        for (int x = 2; x < 7; ++x) Crush(x, 3);
        for (int y = 0; y < 4; ++y) Crush(7, y);
        EXPECT_TRUE(StepUntilQuiet());
        std::vector<int> colours;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) colours.push_back(ColourAt(x, y));
        ExpectGridMatchesCells();
        return colours;
    };
    const auto first = play();
    const auto second = play();
    EXPECT_EQ(first, second);
    // ColourAt gives -1 for a cell without a piece. This guards against two runs that agree merely
    // because both left gaps.
    EXPECT_EQ(std::count(first.begin(), first.end(), -1), 0);
}

}  // namespace
}  // namespace boardtest
