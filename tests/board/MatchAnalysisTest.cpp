// The match analysis of one cell on a table of shapes, and what ends a run.
#include "BoardFixture.h"

namespace boardtest {
namespace {

// Analyses one cell at a time and compares the answer with runs counted by hand. One Analyse
// builds a board and steps a frame before asking; the other asks about the board as it stands, so
// a test can change a piece or cell and look again. No answer means that neither line through the
// cell reaches three. The last test asks the whole board for its matches instead.
class MatchAnalysisTest : public BoardFixture {
protected:
    // Builds the board, lets the pieces land and analyses (x, y).
    std::optional<GameMain::Solution> Analyse(const std::vector<std::string>& rows, int x, int y, bool ai = false) {
        BuildBoard(rows);
        Step();
        return Analyse(x, y, ai);
    }
    std::optional<GameMain::Solution> Analyse(int x, int y, bool ai = false) {
        // The question goes to the cell's piece holder and nothing is rebuilt, so changes made by
        // the test since the last call count.
        return At(x, y)->slotForChip->MatchAnaliz(ai);
    }
};

// Rows top first; colours 1 and 2 stand for the shape and the filler.
TEST_F(MatchAnalysisTest, ShapesGiveTheirRunsCountAndSizeClass) {
    // The neg and pos fields count the matching pieces beyond the cell on each side, without the
    // cell itself; y grows upwards, so posV looks up.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int x, y;
        int negH, posH, negV, posV, count, i41, i51, i33;
        bool h, v;
    } cases[] = {
        {"three, middle", {"N1 N1 N1"}, 1, 0, 1, 1, 0, 0, 3, 0, 0, 0, true, false},
        {"three, left end", {"N1 N1 N1"}, 0, 0, 0, 2, 0, 0, 3, 0, 0, 0, true, false},
        {"three, vertical bottom", {"N1", "N1", "N1"}, 0, 0, 0, 0, 0, 2, 3, 0, 0, 0, false, true},
        {"four", {"N1 N1 N1 N1"}, 1, 0, 1, 2, 0, 0, 4, 1, 0, 0, true, false},
        {"five, middle", {"N1 N1 N1 N1 N1"}, 2, 0, 2, 2, 0, 0, 5, 0, 1, 0, true, false},
        {"six", {"N1 N1 N1 N1 N1 N1"}, 0, 0, 0, 5, 0, 0, 6, 0, 1, 0, true, false},
        {"L at the corner", {"N1 N2 N2", "N1 N2 N2", "N1 N1 N1"}, 0, 0, 0, 2, 0, 2, 5, 0, 0, 1, true, true},
        {"T at the junction", {"N1 N1 N1", "N2 N1 N2", "N2 N1 N2"}, 1, 2, 1, 1, 2, 0, 5, 0, 0, 1, true, true},
        {"cross", {"N2 N1 N2", "N1 N1 N1", "N2 N1 N2"}, 1, 1, 1, 1, 1, 1, 5, 0, 0, 1, true, true},
        {"four crossing five",
         {"N2 N2 N1 N2 N2", "N2 N2 N1 N2 N2", "N1 N1 N1 N1 N1", "N2 N2 N1 N2 N2"},
         2,
         1,
         2,
         2,
         1,
         2,
         8,
         1,
         1,
         1,
         true,
         true},
    };
    // In "four crossing five" the cell counts once: 1 + 4 along the row + 3 along the column = 8.
    // The size classes are independent, so the row of five, the column of four and the crossing
    // each add one. Six in a row still falls in the class of five.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Analyse(c.rows, c.x, c.y);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->x, c.x);
        EXPECT_EQ(s->y, c.y);
        // The text N1 is colour 0 on the piece.
        EXPECT_EQ(s->color, 0);
        EXPECT_EQ(std::tie(s->negH, s->posH, s->negV, s->posV), std::tie(c.negH, c.posH, c.negV, c.posV));
        EXPECT_EQ(s->count, c.count);
        EXPECT_EQ(std::tie(s->itemBlock41Count, s->itemBlock51Count, s->itemBlock33Count),
                  std::tie(c.i41, c.i51, c.i33));
        EXPECT_EQ(s->h, c.h);
        EXPECT_EQ(s->v, c.v);
        EXPECT_EQ(s->boxCombinationCount, 0);
    }
}

TEST_F(MatchAnalysisTest, ShapesWithoutALineOfThreeGiveNothing) {
    // Three equal pieces touch here, but the cell has only one to its left and one above, so each
    // run is two long.
    EXPECT_FALSE(Analyse({"N2 N1 N2", "N1 N1 N2"}, 1, 0).has_value()) << "one each way";
    EXPECT_FALSE(Analyse({"N1 N1", "N1 N1"}, 0, 0).has_value()) << "a square is no line";
    EXPECT_FALSE(Analyse({"N1 N2 N1"}, 0, 0).has_value());
    EXPECT_FALSE(Analyse({"E N1 N1"}, 0, 0).has_value()) << "no piece";
}

TEST_F(MatchAnalysisTest, TheWeightAddsEachPiecesPowerClass) {
    BuildBoard({"N1 N1 N1"});
    Step();
    // A plain piece weighs 1. Power 1 weighs 7, giving 1 + 1 + 7 = 9, and power 2 weighs 12,
    // giving 1 + 12 + 7 = 20.
    EXPECT_EQ(Analyse(1, 0)->potential, 3);
    ChipAt(2, 0)->powerId = 1;
    EXPECT_EQ(Analyse(1, 0)->potential, 9);
    ChipAt(1, 0)->powerId = 2;
    EXPECT_EQ(Analyse(1, 0)->potential, 20);
}

TEST_F(MatchAnalysisTest, ARunEndsAtAHoleAnUncrushableCellOrAnUnmatchablePiece) {
    EXPECT_FALSE(Analyse({"N1 . N1 N1"}, 0, 0).has_value());
    BuildBoard({"N1 N1 N1 N1 N1"});
    Step();
    At(3, 0)->canBeCrush = false;
    auto cut = Analyse(0, 0);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->posH, 2) << "stops before the uncrushable cell";
    // The cell is restored first, so the longer run that follows is ended by the destroyed piece
    // alone: posH goes from 2 to 3.
    At(3, 0)->canBeCrush = true;
    ChipAt(4, 0)->destroing = true;
    auto shorter = Analyse(0, 0);
    ASSERT_TRUE(shorter.has_value());
    EXPECT_EQ(shorter->posH, 3) << "stops before the piece being destroyed";
}

TEST_F(MatchAnalysisTest, AnInvulnerablePieceNeverStartsAMatchButContinuesOne) {
    BuildBoard({"N1 N1 N1"});
    Step();
    ChipAt(1, 0)->SetMutekiTime(0.4f);
    // The same row gives nothing from its middle but a full line from its left end, so the answer
    // depends on which cell is asked.
    EXPECT_FALSE(Analyse(1, 0).has_value());
    auto s = Analyse(0, 0);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->posH, 2);
}

TEST_F(MatchAnalysisTest, WithTheAiFlagRockCandyAndRescueCellsAreCounted) {
    MapBoardData& record = Record({"N2 N1 N2", "N1 N1:B1 N1", "N2 N1 N2"});
    // The rescue cell lies on one of the two lines only, so it is counted once.
    record.rescueGinerManSize[0][1] = RescueGingerManSize::Size1x2;
    Build();
    Step();
    auto plain = Analyse(1, 1, false);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->aiBackStoneCount + plain->aiBackStoneNullCount, 0);
    auto s = Analyse(1, 1, true);
    ASSERT_TRUE(s.has_value());
    // Two lines of three make six visits: the rock candy at the crossing is met twice and the four
    // other cells once each, hence 2 and 4.
    EXPECT_EQ(s->aiBackStoneCount, 2) << "the crossing cell is walked once per line";
    EXPECT_EQ(s->aiBackStoneNullCount, 4);
    EXPECT_EQ(s->aiBackStoneIncludeRescueGingerManCount, 1);
}

TEST_F(MatchAnalysisTest, FindSolutionsListsEveryMatchColumnsFirst) {
    BuildBoard({"N1 N2 N2", "N1 N3 N4", "N1 N2 N2"});
    Step();
    std::vector<std::pair<int, int>> cells;
    // One column of three gives three entries, because each of its cells is analysed by itself and
    // nothing merges them.
    for (const auto& s : gm->FindSolutions()) cells.emplace_back(s.x, s.y);
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
}

}  // namespace
}  // namespace boardtest
