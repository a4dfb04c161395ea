// The two searches that level play repeats: the match finder's cells that may
// hold a line, kept between frames and looked at again only near what
// changed, and the move finder's weighing of every swap at rest without
// exchanging the pieces. The fixture's check modes compare both with the
// full answers (the full scan, and exchanging every pair) whenever they run.
#include <functional>

#include "board/BoardChanges.h"
#include "board/BoardFixture.h"
#include "pieces/BlockInterface.h"

namespace boardtest {
namespace {

class MatchSearchTest : public BoardFixture {
protected:
    void BuildLanded(const std::vector<std::string>& rows) {
        BuildBoard(rows);
        ASSERT_TRUE(StepUntilQuiet());
        gm->isPlaying = true;
    }
    // The finder's lines now, as (x, y) of each analysed cell; the check
    // mode compares the kept cells with the full scan on the way.
    std::vector<std::pair<int, int>> Lines() {
        std::vector<std::pair<int, int>> at;
        for (const auto& s : gm->FindSolutionsSinceChange()) at.emplace_back(s.x, s.y);
        return at;
    }
    void Recolour(int x, int y, int colour) {
        ChipAt(x, y)->id = colour;
        BoardChanges::Note();
    }
};

using Cells = std::vector<std::pair<int, int>>;

// A change anywhere within two cells of a cell along its row or column can
// make or break its line; the kept cells follow it in the same frame.
TEST_F(MatchSearchTest, TheKeptCellsFollowAChangeUpToTwoCellsAway) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::function<void()> change;
        Cells lines;
    };
    const Case cases[] = {
        {"a recoloured end completes a row", {"N1 N1 N2 N3"}, [this] { Recolour(2, 0, 0); }, {{0, 0}, {1, 0}, {2, 0}}},
        {"a recoloured end completes a column",
         {"N2", "N1", "N1"},
         [this] { Recolour(0, 2, 0); },
         {{0, 0}, {0, 1}, {0, 2}}},
        {"a recoloured middle breaks a row of four", {"N1 N1 N1 N1"}, [this] { Recolour(1, 0, 1); }, {}},
        {"a recoloured piece two cells off joins the line through the middle",
         {"N1 N3 N1 N2 N1"},
         [this] { Recolour(1, 0, 0); },
         {{0, 0}, {1, 0}, {2, 0}}},
        {"an uncrushable middle leaves the line only its own cell",
         {"N1 N1 N1"},
         [this] {
             At(1, 0)->canBeCrush = false;
             BoardChanges::Note();
         },
         {{1, 0}}},
        // Its neighbours on the row it joins read its old position there
        // (no cell): only its own line is counted, around its new row.
        {"a cell renumbered one row up counts its line there",
         {"N1 N1 .", "N2 N3 N1"},
         [this] { At(2, 0)->MoveGrid(); },
         {{2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld(5);
        BuildLanded(c.rows);
        Lines();
        c.change();
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(Lines(), c.lines) << "a second look without a change finds the same";
        EXPECT_EQ(GameMain::matchFinderMismatches, 0);
    }
}

// A piece taken away is no counted change: the kept cells still name its
// line's cells (the check accepts more cells than the scan, never fewer),
// and none of them finds a line without it, before or after the next change.
TEST_F(MatchSearchTest, APieceTakenAwayLeavesNoLineBehind) {
    BuildLanded({"N1 N1 N1 N2", "N2 N3 N4 N3"});
    ASSERT_EQ(Lines(), (Cells{{0, 1}, {1, 1}, {2, 1}}));
    ChipAt(1, 1)->HideChip(false);
    EXPECT_EQ(Lines(), Cells{});
    Recolour(3, 1, 0);
    EXPECT_EQ(Lines(), Cells{});
    EXPECT_EQ(GameMain::matchFinderMismatches, 0);
}

// The weighing at rest agrees with exchanging each pair, the chip grid the
// exchange rewrites included; the fixture's check counts every difference.
TEST_F(MatchSearchTest, WeighingAtRestAgreesWithExchangingEveryPair) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::function<void()> change;
        std::vector<std::string> moves;
    };
    const Case cases[] = {
        {"plain pieces, rows and columns",
         {"N1 N2 N3 N1", "N2 N1 N1 N3", "N3 N2 N1 N2"},
         [] {},
         {"0,1>1,1 w3", "2,2>3,2 w3", "0,1>0,2 w3", "3,1>3,2 w3"}},
        {"specials weigh their runs", {"N1 N2B N1 N1", "N2 N3 N2 N3"}, [] {}, {"0,1>1,1 w3", "1,0>1,1 w9"}},
        {"an invulnerable piece makes no line when moved", {"N1 N2 N1 N1"}, [this] { ChipAt(0, 0)->isMuteki = true; },
         {}},
        {"an uncrushable cell ends the run beyond it",
         {"N1 N2 N1 N1 N3"},
         [this] { At(2, 0)->canBeCrush = false; },
         {}},
        {"a covered piece neither moves nor is passed", {"N1 N2 N1 N1"}, [this] {
             auto* block = world->CreateObject("Cover")->AddComponent<BlockInterface>();
             block->blockType = IBlockType::ChocolateJail;
             At(1, 0)->SetBlock(block);
             block->slot = At(1, 0);
         },
         {}},
        {"a stale chip grid entry is rewritten as the exchange leaves it",
         {"N1 N2 N1 N1"},
         [this] { board->boardData->chips[3][0] = 3; },
         {"0,0>1,0 w3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartWorld(5);
        BuildLanded(c.rows);
        c.change();
        EXPECT_EQ(Moves(), c.moves);
        EXPECT_EQ(GameMain::moveFinderMismatches, 0);
    }
}

// At rest the finder exchanges no piece: no holder's count, no counted
// board change and no piece's place moves, so resting cells stay asleep.
TEST_F(MatchSearchTest, AtRestTheFinderLeavesThePiecesWhereTheyAre) {
    BuildLanded({"N1 N2 N3 N1", "N2 N1 N1 N3", "N3 N2 N1 N2"});
    GameMain::checkMoveFinder = false;  // the check exchanges every pair itself
    struct Seen {
        uint32_t changes;
        engine::Vector3 local;
        engine::Transform* parent;
        bool operator==(const Seen&) const = default;
    };
    auto look = [this] {
        std::vector<Seen> seen;
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 3; ++y)
                seen.push_back({At(x, y)->slotForChip->changes, ChipAt(x, y)->transform().localPosition(),
                                ChipAt(x, y)->transform().parent()});
        return seen;
    };
    const std::vector<Seen> before = look();
    const uint64_t lines = BoardChanges::lines;
    EXPECT_EQ(gm->FindMoves(false).size(), 4u);
    EXPECT_EQ(look(), before);
    EXPECT_EQ(BoardChanges::lines, lines);
}

// While a fall is under way a moved piece is not at rest in its new holder:
// the finder exchanges the pieces to see it, and lists no such swap.
TEST_F(MatchSearchTest, WhilePiecesFallOnlyTheExchangeJudgesASwap) {
    BuildLanded({"N1 N2 N1 N1"});
    EXPECT_EQ(Moves(), std::vector<std::string>{"0,0>1,0 w3"});
    ++gm->gravity;
    EXPECT_EQ(Moves(), std::vector<std::string>{});
    --gm->gravity;
    ExpectGridMatchesCells();
}

}  // namespace
}  // namespace boardtest
