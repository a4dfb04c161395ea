// The automatic shuffle and the shuffle booster: when they act, that they end
// on a playable board with every piece on its cell, and the hopeless board.
#include <algorithm>

#include "board/BoardFixture.h"
#include "pieces/BlockInterface.h"

namespace boardtest {
namespace {

class ShuffleTest : public BoardFixture {
protected:
    void BuildLanded(const std::vector<std::string>& rows) {
        BuildBoard(rows);
        Step();
        gm->isPlaying = true;
    }
    // Runs the routine on the controller until it has ended.
    void Run(engine::Routine routine, int maxFrames = 600) {
        auto handle = gm->StartRoutine(std::move(routine));
        ASSERT_TRUE(StepUntil([&] { return !handle.IsRunning(); }, maxFrames));
    }
    std::vector<int> Colours() const {
        std::vector<int> colours;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (ChipAt(x, y)) colours.push_back(ChipAt(x, y)->id);
        std::sort(colours.begin(), colours.end());
        return colours;
    }
    void ExpectPlayable() {
        EXPECT_FALSE(gm->FindMoves(false).empty());
        EXPECT_TRUE(gm->FindSolutions().empty());
    }
    // No move, no match: three colours, every row a different order.
    const std::vector<std::string> dead{"N1 N2 N3", "N3 N1 N2", "N2 N3 N1"};
};

TEST_F(ShuffleTest, ADeadBoardIsRearrangedIntoAPlayableOne) {
    BuildLanded(dead);
    ASSERT_TRUE(gm->FindMoves(false).empty());
    const auto colours = Colours();
    const int events = gm->eventCount;
    Run(gm->Shuffle(false));
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_EQ(gm->shuffleOccurredCount, 1);
    EXPECT_GT(gm->eventCount, events) << "each pass is a board event";
    ExpectPlayable();
    EXPECT_EQ(Colours(), colours);
    ExpectGridMatchesCells();
}

TEST_F(ShuffleTest, ABoardWithAMoveOrACombinablePairIsLeftAlone) {
    for (const auto& rows : {std::vector<std::string>{"N1 N2 N1 N1"}, std::vector<std::string>{"N1H N2V N3"}}) {
        BuildLanded(rows);
        const auto chips = board->boardData->chips;
        Run(gm->Shuffle(false));
        EXPECT_EQ(gm->shuffleOccurredCount, 0);
        EXPECT_EQ(board->boardData->chips, chips);
        EXPECT_TRUE(gm->isPlaying);
        RestartWorld(5);
    }
}

// A candy beside plain pieces is no swap the player can make unless it makes
// a line, so it keeps no dead board from its shuffle. The candy stays put.
TEST_F(ShuffleTest, ACandyBesidePlainPiecesDoesNotKeepADeadBoard) {
    BuildLanded({"N1 N2 N3", "N3 N5L N2", "N2 N3 N1"});
    ASSERT_TRUE(StepUntilQuiet()) << "the candy lands";
    ASSERT_TRUE(gm->FindMoves(false).empty());
    ASSERT_FALSE(gm->IsCanMixMoves());
    Chip* candy = ChipAt(1, 1);
    Run(gm->Shuffle(false));
    EXPECT_EQ(gm->shuffleOccurredCount, 1);
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_EQ(ChipAt(1, 1), candy);
    ExpectPlayable();
    ExpectGridMatchesCells();
}

TEST_F(ShuffleTest, NothingHappensWhilePlayIsHeldOrACandyRolls) {
    BuildLanded(dead);
    const auto chips = board->boardData->chips;
    gm->rolling = 1;
    Run(gm->Shuffle(false));
    Run(gm->ShuffleBooster());
    gm->rolling = 0;
    gm->isPlaying = false;
    Run(gm->Shuffle(false));
    EXPECT_EQ(board->boardData->chips, chips);
    EXPECT_EQ(gm->shuffleOccurredCount, 0);
}

TEST_F(ShuffleTest, TheBoosterAlwaysRearrangesAndKeepsCoveredPieces) {
    BuildLanded({"N1 N2 N1 N2", "N2 N1 N2 N1", "N1 N1 N2 N3"});
    auto* cover = world->CreateObject("Cover")->AddComponent<BlockInterface>();
    cover->blockType = IBlockType::ChocolateJail;
    At(3, 0)->SetBlock(cover);
    cover->slot = At(3, 0);
    Chip* covered = ChipAt(3, 0);
    ASSERT_FALSE(gm->FindMoves(false).empty()) << "playable before";
    const int events = gm->eventCount;
    Run(gm->ShuffleBooster());
    EXPECT_GT(gm->eventCount, events) << "at least one pass";
    EXPECT_EQ(gm->shuffleOccurredCount, 0) << "only the automatic shuffle counts";
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_EQ(ChipAt(3, 0), covered);
    EXPECT_EQ(covered->id, 2);
    ExpectPlayable();
    ExpectGridMatchesCells();
}

TEST_F(ShuffleTest, AHopelessBoardEndsTheLevelWithItsPiecesOnTheirCells) {
    // Two pieces of different colours can never make a line.
    BuildLanded({"N1 N2"});
    Run(gm->Shuffle(false));
    EXPECT_TRUE(gm->isGameResult);
    EXPECT_FALSE(gm->isPlaying);
    EXPECT_EQ(gm->shuffleOccurredCount, 0);
    ExpectGridMatchesCells();
}

}  // namespace
}  // namespace boardtest
