// The move finder on small boards: which swaps are listed, how they are
// rated, what counts as a combinable pair, and that the board is left as found.
#include "board/BoardFixture.h"
#include "pieces/BlockInterface.h"

namespace boardtest {
namespace {

class MoveFinderTest : public BoardFixture {
protected:
    // isPlaying is left alone, because these tests call the move search directly and it does not
    // need running play.
    void BuildLanded(const std::vector<std::string>& rows) {
        BuildBoard(rows);
        Step();
    }
    // Puts an obstacle over a piece and links slot and block both ways. The piece keeps its kind,
    // so a refusal comes from the cover alone.
    void Cover(int x, int y) {
        auto* block = world->CreateObject("Cover")->AddComponent<BlockInterface>();
        block->blockType = IBlockType::ChocolateJail;
        At(x, y)->SetBlock(block);
        block->slot = At(x, y);
    }
};

// A move reads as from cell, to cell and weight, and is listed once, going right or up. N1 N2 N1
// N1 becomes N2 N1 N1 N1, three plain pieces of weight 1 each, so w3; the last case completes both
// columns with one swap, 3 + 3 = 6.
TEST_F(MoveFinderTest, ListsTheSwapsThatMakeALineInFinderOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::string> moves;
    } cases[] = {
        {"no move", {"N2 N3 N1", "N1 N2 N3"}, {}},
        {"one swap to the right", {"N1 N2 N1 N1"}, {"0,0>1,0 w3"}},
        {"one swap upwards", {"N2 N1 N1", "N1 N3 N4"}, {"0,0>0,1 w3"}},
        {"two lines at once weigh both", {"N1 N2", "N1 N2", "N2 N1"}, {"0,0>1,0 w6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildLanded(c.rows);
        EXPECT_EQ(Moves(), c.moves);
        RestartWorld(3);
    }
}

TEST_F(MoveFinderTest, TheHeavierMatchIsTheSolutionTheFromCellsOnATie) {
    // Swapping (0,0) and (1,0) lines up colour 1 in column 1 and colour 2 in column 0.
    BuildLanded({"N1 N2", "N1 N2", "N2 N1"});
    auto moves = gm->FindMoves(false);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_TRUE(moves[0].solution.has_value());
    // Columns 0 and 1 weigh 3 each, and the from cell is (0, 0).
    EXPECT_EQ(moves[0].solution->x, 0) << "equal weights keep the from cell's match";

    RestartWorld(3);
    // A bomb weighs 7: column 1's match outweighs column 0's.
    BuildLanded({"N1 N2B", "N1 N2", "N2 N1"});
    moves = gm->FindMoves(false);
    ASSERT_EQ(moves.size(), 1u);
    // Column 1 weighs 7 + 1 + 1 = 9 and column 0 weighs 3, so the move's weight is the sum of
    // both, while its solution is the heavier match alone.
    EXPECT_EQ(Describe(moves[0]), "0,0>1,0 w12");
    ASSERT_TRUE(moves[0].solution.has_value());
    EXPECT_EQ(moves[0].solution->x, 1);
}

TEST_F(MoveFinderTest, ASpecialPairIsAMoveWithoutSolutionUnlessSeparated) {
    BuildLanded({"N1H N2V N3"});
    auto moves = gm->FindMoves(false);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(Describe(moves[0]), "0,0>1,0 w0");
    // A pair of specials needs no line, so code that uses a listed move has to check for a
    // solution before reading it.
    EXPECT_FALSE(moves[0].solution.has_value());
    EXPECT_TRUE(gm->IsCanMixMoves());

    RestartWorld(3);
    // The wall between (0, 0) and (1, 0) goes into the record before Build, so BuildLanded cannot
    // be used here.
    Record({"N1H N2V N3"}).wallsV[0][0] = true;
    Build();
    Step();
    EXPECT_TRUE(Moves().empty()) << "a wall parts them";

    RestartWorld(3);
    BuildLanded({"N1H N2V N3"});
    Cover(1, 0);
    EXPECT_TRUE(Moves().empty()) << "an obstacle holds one";
    EXPECT_FALSE(gm->IsCanMixMoves());
}

// The finder and the swap judge a pair alike: the pair (0,0)-(1,0) is listed
// exactly when dragging its left piece right spends a move.
TEST_F(MoveFinderTest, APairIsListedExactlyWhenTheSwapTakesIt) {
    // listed is what the finder and the swap must agree on; combinable is about special pairs
    // anywhere on the board. They differ for the candy whose partner lines up: N1 moves to (0, 0)
    // and completes column 0, a valid move without any special pair.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool coverRight;
        bool listed;
        bool combinable;
    } cases[] = {
        {"a candy beside a plain piece, no line", {"N5L N2 N3"}, false, false, false},
        {"a candy beside a covered plain piece", {"N5L N2 N3"}, true, false, false},
        {"a candy whose partner lines up", {"N1 N3", "N1 N2", "N5L N1"}, false, true, false},
        {"a candy beside a bomb", {"N5L N2B N3"}, false, true, true},
        {"two line bombs", {"N1H N2V N3"}, false, true, true},
        {"two line bombs, one covered", {"N1H N2V N3"}, true, false, false},
        // The line is of line bombs alone, which weigh nothing; the two
        // above combine with each other besides.
        {"a plain piece that lines up weightless bombs", {"N1H N3", "N1H N2", "N2 N1H"}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildBoard(c.rows);
        // The board has to be at rest first, or falling pieces and their matches could disturb the
        // pair and the move count.
        ASSERT_TRUE(StepUntilQuiet());
        level->moveCount = 20;
        gm->SetMoveCount(20);
        gm->isPlaying = true;
        if (c.coverRight) Cover(1, 0);
        bool listed = false;
        // Other moves may be listed as well, so only the one from (0, 0) to (1, 0) counts. The
        // search comes before the swap, which changes the board.
        for (const auto& m : gm->FindMoves(false))
            listed = listed || (m.fromX == 0 && m.fromY == 0 && m.toX == 1 && m.toY == 0);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(gm->IsCanMixMoves(), c.combinable);

        ChipAt(0, 0)->Swap(Side::Right);
        Step();
        ASSERT_TRUE(StepUntil([this] { return !animator->Swaping(); }, 60));
        // A swap that is taken leaves 19 of the 20 moves; one that is refused costs nothing.
        EXPECT_EQ(gm->MoveCount() == 19, c.listed) << "the swap " << (c.listed ? "refused" : "took") << " the pair";
        RestartWorld(3);
    }
}

TEST_F(MoveFinderTest, CoveredCandiesAreNeitherCombinableNorAMove) {
    BuildLanded({"N1L N1L N2"});
    Cover(0, 0);
    Cover(1, 0);
    // The plain piece is covered too, so that no swap with it is left either.
    Cover(2, 0);
    EXPECT_FALSE(gm->IsCanMixMoves()) << "two covered candies cannot be swapped, so the board is stuck";
    EXPECT_TRUE(Moves().empty());
    // Covered candies do not count as present here, though two stand on the board.
    EXPECT_FALSE(gm->IsExistCandyChipOrRainbowChip());
}

TEST_F(MoveFinderTest, TheBoardIsLeftExactlyAsFound) {
    BuildLanded({"N1 N2 N1 N1", "N3 N1 N2 N3", "N2 N3 N3 N1"});
    // The record's grid and the piece in each cell are both noted before the search, since either
    // could be left changed without the other.
    const auto chips = board->boardData->chips;
    std::vector<Chip*> pieces;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) pieces.push_back(ChipAt(x, y));
    // The top row offers a move, so the search had something to try and the checks below are not
    // met by an idle one.
    EXPECT_FALSE(gm->FindMoves(false).empty());
    EXPECT_EQ(board->boardData->chips, chips);
    size_t i = 0;
    // Walks x then y as the loop above did, so the index meets each piece at its own cell.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_EQ(ChipAt(x, y), pieces[i++]);
    ExpectGridMatchesCells();
}

TEST_F(MoveFinderTest, AnInactiveBoardHasNoMoves) {
    BuildLanded({"N1 N2 N1 N1"});
    board->gameObject().SetActive(false);
    // The same row gives one move on an active board, so the empty list comes from the inactive
    // board alone.
    EXPECT_TRUE(gm->FindMoves(false).empty());
}

}  // namespace
}  // namespace boardtest
