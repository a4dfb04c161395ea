// Match execution: which match of the board runs, what special it makes and
// in which cell, its score, and what happens to the other matched pieces.
#include "board/BoardFixture.h"
#include "pieces/BlockInterface.h"

namespace boardtest {
namespace {

// An obstacle that takes every hit and stays.
class SturdyBlock : public BlockInterface {
public:
    // Counts the hits taken, so a test can tell that the match reached the obstacle.
    int hits = 0;
    // Nothing here removes the block or lowers a level, so the piece under it stays covered after
    // any number of hits.
    void BlockCrush(int, int) override { ++hits; }
};

class MatchExecutionTest : public BoardFixture {
protected:
    // The step lets the built pieces settle, and isPlaying has to be true for the match finder to
    // run, as the last test shows.
    void BuildLanded(const std::vector<std::string>& rows) {
        BuildBoard(rows);
        Step();
        gm->isPlaying = true;
    }
    // Gives the piece the newest movement stamp, as the player's swap does.
    void Swapped(int x, int y) { ChipAt(x, y)->movementID = gm->GetMovementID(); }
    // A cell without a match fails the test but yields an empty Solution, so the caller never
    // reads an empty optional.
    GameMain::Solution At(int x, int y) {
        auto s = BoardFixture::At(x, y)->slotForChip->MatchAnaliz(false);
        EXPECT_TRUE(s.has_value()) << x << "," << y;
        return s.value_or(GameMain::Solution{});
    }
    ChipType KindAt(int x, int y) {
        Chip* c = ChipAt(x, y);
        return c ? c->chipType : ChipType::None;
    }
};

// In every case the analysed cell differs from the swapped one, which proves that the special
// follows the newest movement stamp and not the cell the match was read from. The last two shapes
// also fix the ranking: a crossing beats a line of four, and a line of five beats a crossing.
TEST_F(MatchExecutionTest, EachShapeMakesItsSpecialOnTheSwappedPiece) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int cellX, cellY;    // the analysed cell
        int swapX, swapY;    // the swapped piece: where the special goes
        ChipType made;
        int colour;          // -1: the rainbow piece has none
    } cases[] = {
        {"four in a row", {"N2 N3 N2 N3", "N1 N1 N1 N1"}, 0, 0, 2, 0, ChipType::VBomb, 0},
        {"four in a column", {"N1 N2", "N1 N3", "N1 N2", "N1 N3"}, 0, 0, 0, 1, ChipType::HBomb, 0},
        {"L of three and three", {"N1 N2 N3", "N1 N3 N2", "N1 N1 N1"}, 0, 0, 2, 0, ChipType::SimpleBomb, 0},
        {"T of four and three",
         {"N2 N1 N2 N3", "N3 N1 N3 N2", "N1 N1 N1 N1"},
         1,
         0,
         1,
         2,
         ChipType::SimpleBomb,
         0},
        {"five crossed by three",
         {"N2 N3 N1 N3 N2", "N3 N2 N1 N2 N3", "N1 N1 N1 N1 N1"},
         2,
         0,
         4,
         0,
         ChipType::RainbowBomb,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildLanded(c.rows);
        // The stamp goes on the piece standing in the cell, so this has to come after the board is
        // built.
        Swapped(c.swapX, c.swapY);
        gm->MatchSolution(At(c.cellX, c.cellY));
        EXPECT_EQ(KindAt(c.swapX, c.swapY), c.made);
        if (c.colour >= 0) {
            EXPECT_EQ(ChipAt(c.swapX, c.swapY)->id, c.colour);
        }
        EXPECT_EQ(gm->ComboCount, 1);
        ASSERT_TRUE(StepUntilQuiet());
        ExpectCountersAtRest();
        ExpectGridMatchesCells();
        // A new world puts the combo back to its start; otherwise the next case would not count
        // its match as the first.
        RestartWorld(7);
    }
}

TEST_F(MatchExecutionTest, ACascadeLineMakesItsSpecialOnTheFirstPieceWalked) {
    // All stamps 0, as after a fall: the record at x = 2 walks to x = 3 first.
    BuildLanded({". . N2 N3 N2 N3", ". . N1 N1 N1 N1"});
    gm->MatchSolution(At(2, 0));
    EXPECT_EQ(KindAt(3, 0), ChipType::VBomb);
    // Each of the others may be gone already, be clearing, or be flying into the special; only one
    // left untouched is wrong.
    for (int x : {2, 4, 5}) EXPECT_TRUE(!ChipAt(x, 0) || ChipAt(x, 0)->destroing || ChipAt(x, 0)->isCombineBomb) << x;
}

TEST_F(MatchExecutionTest, TheSpecialCellAloneScoresWithTheExtraPiecesAndTheCombo) {
    BuildLanded({"N2 N3 N2 N3", "N1 N1 N1 N1"});
    gm->ComboCount = 1;  // the second match of a turn
    Swapped(1, 0);
    gm->MatchSolution(At(0, 0));
    EXPECT_EQ(gm->ComboCount, 2);
    // 120 for the special's cell plus 20 for each of the three pieces beyond the first is 180,
    // doubled by the combo of 2 to 360. The combo is therefore raised before the score is taken.
    EXPECT_EQ(gm->Score(), (120 + 3 * 20) * 2) << "the other three pieces fly in and score nothing";
}

TEST_F(MatchExecutionTest, APlainMatchScoresOnceAtItsCell) {
    BuildLanded({"N2 N3 N2", "N1 N1 N1"});
    gm->MatchSolution(At(1, 0));
    // 60 stands for the whole line at combo 1, not for each of its pieces.
    EXPECT_EQ(gm->Score(), 60);
    EXPECT_EQ(gm->ComboCount, 1);
    for (int x = 0; x < 3; ++x) EXPECT_TRUE(!ChipAt(x, 0) || ChipAt(x, 0)->destroing) << x;
    ASSERT_TRUE(StepUntilQuiet());
    ExpectCountersAtRest();
}

TEST_F(MatchExecutionTest, APieceWhoseObstacleTakesTheHitStaysInPlace) {
    BuildLanded({"N2 N3 N2 N3", "N1 N1 N1 N1"});
    auto* block = world->CreateObject("Sturdy")->AddComponent<SturdyBlock>();
    BoardFixture::At(3, 0)->SetBlock(block);
    // The link is set on both sides: the slot knows its block and the block its slot.
    block->slot = BoardFixture::At(3, 0);
    // Both pointers are taken before the match, so the checks below can tell the same piece from a
    // new one in its cell.
    Chip* covered = ChipAt(3, 0);
    Chip* free = ChipAt(2, 0);
    // The special is due at (0, 0), so the covered piece at (3, 0) is one of those that would
    // otherwise fly into it.
    Swapped(0, 0);
    gm->MatchSolution(At(0, 0));
    EXPECT_GE(block->hits, 1);
    EXPECT_FALSE(covered->isCombineBomb);
    EXPECT_EQ(ChipAt(3, 0), covered);
    EXPECT_TRUE(free->isCombineBomb) << "an uncovered piece flies into the special";
}

TEST_F(MatchExecutionTest, ASpecialCellWhosePieceTheCrushCannotTakeGetsNoSpecial) {
    struct Case {
        const char* name;
        const char* corner;  // the piece at (0, 0), where the special would go
        bool invulnerable;
    } cases[] = {
        {"a special still invulnerable from its making", "N1H", true},
        {"a jailed piece whose jail takes the hit", "N1:O1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld(5);
        BuildLanded({"N2 N3 N2 N3", std::string(c.corner) + " N1 N1 N1"});
        Chip* kept = ChipAt(0, 0);
        if (c.invulnerable) kept->SetMutekiTime(10);
        Swapped(0, 0);
        const auto made = static_cast<size_t>(CollectBlockType::MakeVBomb);
        // Starting at 1 rather than 0 lets a change in either direction show.
        gm->countOfEachTargetCountPreValue[made] = 1;
        // The match is read from (1, 0), but the newest stamp makes (0, 0) the special's cell.
        gm->MatchSolution(At(1, 0));
        EXPECT_EQ(ChipAt(0, 0), kept) << "the piece keeps its cell";
        // Cell and piece have to agree on each other; a piece kept on one side only would break
        // the grid.
        EXPECT_EQ(kept->parentSlot.Get(), BoardFixture::At(0, 0)->slotForChip.Get());
        EXPECT_FALSE(kept->destroing);
        for (int x = 1; x < 4; ++x) {
            Chip* other = ChipAt(x, 0);
            EXPECT_TRUE(other && other->destroing && !other->isCombineBomb) << "the others clear as a plain match";
        }
        // The four pieces score as a plain line; with a special made they would bring 120 + 3 * 20
        // = 180.
        EXPECT_EQ(gm->Score(), 60);
        EXPECT_EQ(gm->ComboCount, 1);
        EXPECT_EQ(gm->countOfEachTargetCountPreValue[made], 1) << "no special was made";
        ASSERT_TRUE(StepUntilQuiet());
        EXPECT_EQ(ChipAt(0, 0), kept);
        ExpectCountersAtRest();
        ExpectGridMatchesCells();
    }
}

TEST_F(MatchExecutionTest, TheFinderRunsOneMatchPerFrameLowestCellFirst) {
    // Two equal lines: the one in column 0 runs first, the other a frame later.
    BuildLanded({"N1 N2", "N1 N2", "N1 N2", "N3 N4"});
    Chip* left = ChipAt(0, 1);
    Chip* right = ChipAt(1, 1);
    gm->StartMatchFinder();  // its first step runs at once
    EXPECT_TRUE(left->destroing);
    EXPECT_FALSE(right->destroing);
    EXPECT_EQ(gm->ComboCount, 1);
    Step();
    EXPECT_TRUE(right->destroing);
    EXPECT_EQ(gm->ComboCount, 2);
}

TEST_F(MatchExecutionTest, TheFinderWaitsWhilePlayIsHeld) {
    BuildLanded({"N1 N1 N1"});
    gm->isPlaying = false;
    gm->StartMatchFinder();
    Step(3);
    EXPECT_FALSE(ChipAt(0, 0)->destroing);
    gm->isBonusTime = true;
    // isPlaying stays false and the finder is not started again: the one already waiting has to go
    // on once bonus time is set.
    Step();
    EXPECT_TRUE(!ChipAt(0, 0) || ChipAt(0, 0)->destroing) << "the festival's matches run too";
}

}  // namespace
}  // namespace boardtest
