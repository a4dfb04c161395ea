// The pastry-bag and slime steps of the board's own turn, as level play runs
// them at the level start, after a swap and after a booster.
#include "LevelPlayFixture.h"
#include "pieces/ChocolateJail.h"
#include "pieces/GreenSlimeChild.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/PastryBag.h"

namespace playtest {
namespace {

// Checks the pastry-bag and slime steps by counting what they leave on the board. Each test puts
// one obstacle on a random board, starts the level and waits until play opens, since the level
// start already runs these steps. Further turns come from BotSwap or a booster, and the bag's
// counter and the jails or slimes found by All show which turns ran a step.
class BreedingStepTest : public LevelPlayFixture {
protected:
    // Random pieces over five rows, with one obstacle in the bottom right cell.
    void BoardWith(const std::string& obstacle) {
        Level({"R R R R R R", "R R R R R R", "R R R R R R", "R R R R R R", "R R R R R " + obstacle}, 10,
              {{"N6", 30}});
    }
    template <class T>
    std::vector<T*> All() const {
        // Pieces already being destroyed are left out, so a crushed jail still sitting in its cell
        // does not count.
        std::vector<T*> out;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Slot* s = At(x, y))
                    if (auto* b = dynamic_cast<T*>(s->GetBlock()); b && !b->destroying) out.push_back(b);
        return out;
    }
    // Returns as soon as the move is counted, not when the turn has ended, so a test can still act
    // before the end-of-turn steps.
    void BotSwap() {
        const auto swap = HeadlessRun::BotSwap(*gm);
        ASSERT_TRUE(swap);
        const int moves = gm->MoveCount();
        SwapNow(swap->x, swap->y, swap->side);
        ASSERT_TRUE(StepUntil([&] { return gm->MoveCount() < moves; }, 100)) << "the swap made a match";
    }
};

TEST_F(BreedingStepTest, PastryBagsCountOnePhaseAtTheStartAndPerSwapButNoneAfterABooster) {
    BoardWith("O6:O6.1.1");
    StartAndClose();
    ASSERT_TRUE(StepUntilPlayable());
    PastryBag* bag = board->listPastryBag.at(0).Get();
    EXPECT_EQ(bag->currentTurnCount, 1) << "the level start runs the pastry step once";
    EXPECT_TRUE(All<ChocolateJail>().empty());

    // A higher event count proves that the booster turn really ran, so the unchanged bag counter
    // is not just an idle board.
    const int events = gm->eventCount;
    gm->TurnEndAfterUsingBooster();
    ASSERT_TRUE(StepUntilPlayable());
    EXPECT_EQ(bag->currentTurnCount, 1) << "a booster turn has no pastry step";
    EXPECT_GT(gm->eventCount, events);

    // The count of 1 from the level start survived the booster, so this swap completes the second
    // phase: 1 goes back to 0 and one jail appears.
    BotSwap();
    ASSERT_TRUE(StepUntilPlayable(3000));
    EXPECT_EQ(bag->currentTurnCount, 0) << "its second phase shot";
    EXPECT_EQ(All<ChocolateJail>().size(), 1u);
    EXPECT_TRUE(gm->canMakeChocolateJail);
    ExpectCountersAtRest();
}

TEST_F(BreedingStepTest, ADestroyedJailStopsTheBagsForThatTurnOnly) {
    BoardWith("O6");  // shoots on every phase
    StartAndClose();
    ASSERT_TRUE(StepUntilPlayable());
    ASSERT_EQ(All<ChocolateJail>().size(), 1u) << "the bags may shoot at the level start";

    BotSwap();
    // The crush has to fall between the counted move and the end of the turn: it clears
    // canMakeChocolateJail, and the turn's end sets it again after the bags were passed over.
    for (ChocolateJail* jail : All<ChocolateJail>()) jail->BlockCrush(-1, -1);
    EXPECT_FALSE(gm->canMakeChocolateJail);
    ASSERT_TRUE(StepUntilPlayable(3000));
    EXPECT_TRUE(All<ChocolateJail>().empty()) << "no bag shot at the end of that turn";
    EXPECT_TRUE(gm->canMakeChocolateJail);

    BotSwap();
    ASSERT_TRUE(StepUntilPlayable(3000));
    EXPECT_EQ(All<ChocolateJail>().size(), 1u) << "the next turn shoots again";
}

TEST_F(BreedingStepTest, SlimeBreedsAtTheLevelStartAndPlayResumesWhenItEnds) {
    BoardWith("O9");
    StartAndClose();
    // The phase does not wait for the breeding, but play stays held until it ends.
    ASSERT_TRUE(StepUntil([] { return GreenSlimeParent::WorkingCount() == 1; }, 300));
    EXPECT_FALSE(gm->isPlaying);
    ASSERT_TRUE(StepUntilPlayable(3000));
    EXPECT_EQ(GreenSlimeParent::WorkingCount(), 0);
    EXPECT_EQ(All<GreenSlimeChild>().size(), 1u);
    EXPECT_TRUE(gm->isPlaying);
    EXPECT_FALSE(gm->isLockDrop);
    ExpectCountersAtRest();
}

}  // namespace
}  // namespace playtest
