// How the bot rates the move finder's moves: a pair of specials by the
// product of the two pieces' weights (two rainbows counted as 100), a line
// move by its matches; the heaviest move wins, the first of equal weights.
#include "board/BoardFixture.h"
#include "play/HeadlessRun.h"

namespace boardtest {
namespace {

class BotRatingTest : public BoardFixture {
protected:
    void BuildLanded(const std::vector<std::string>& rows) {
        BuildBoard(rows);
        Step();
    }
    // The weight of the first listed move from (fromX, fromY) to (toX, toY).
    int WeightOf(int fromX, int fromY, int toX, int toY) {
        for (const auto& m : gm->FindMoves(false))
            if (m.fromX == fromX && m.fromY == fromY && m.toX == toX && m.toY == toY)
                return GameMain::MoveWeight(m);
        ADD_FAILURE() << "no move " << fromX << "," << fromY << ">" << toX << "," << toY;
        return -1;
    }
};

TEST_F(BotRatingTest, APairOfSpecialsWeighsTheProductOfItsPiecesAndALineItsMatches) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int weight;  // of the swap (0,0) > (1,0)
    } cases[] = {
        {"two rainbows", {"N0W N0W N3"}, 100},
        {"two bombs", {"N1B N2B N3"}, 49},
        {"a rainbow and a plain piece", {"N0W N1 N3"}, 5},
        {"a line of three keeps its rating", {"N1 N2 N1 N1"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildLanded(c.rows);
        EXPECT_EQ(WeightOf(0, 0, 1, 0), c.weight);
        RestartWorld(3);
    }
}

TEST_F(BotRatingTest, TheBotSwapsTwoNeighbouringRainbowsRatherThanALineOfThree) {
    // (0,1) > (1,1) makes a line of three on the top row; the rainbows sit
    // at (1,0) and (2,0), after the line in the finder's order.
    BuildLanded({"N2 N3 N2 N2", "N4 N0W N0W N1"});
    auto swap = HeadlessRun::BotSwap(*gm);
    ASSERT_TRUE(swap.has_value());
    EXPECT_EQ(swap->x, 1);
    EXPECT_EQ(swap->y, 0);
    EXPECT_EQ(swap->side, Side::Right);
}

TEST_F(BotRatingTest, TheFirstOfEqualWeightsWins) {
    // Two lines of three, both weighing 3: (0,0) > (1,0) is listed before
    // (4,0) > (5,0).
    BuildLanded({"N1 N2 N1 N1 N4 N3 N4 N4"});
    auto moves = gm->FindMoves(false);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(GameMain::MoveWeight(moves[0]), GameMain::MoveWeight(moves[1]));
    auto swap = HeadlessRun::BotSwap(*gm);
    ASSERT_TRUE(swap.has_value());
    EXPECT_EQ(swap->x, moves.front().fromX);
    EXPECT_EQ(swap->y, moves.front().fromY);
}

TEST_F(BotRatingTest, NoMoveNoSwap) {
    BuildLanded({"N2 N3 N1", "N1 N2 N3"});
    EXPECT_FALSE(HeadlessRun::BotSwap(*gm).has_value());
}

}  // namespace
}  // namespace boardtest
