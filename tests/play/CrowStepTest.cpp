// The crow step at the end of a swap turn: play and falls are held while the
// crows move, for the hop time and a margin, and 0.4 s longer when a magical
// crow ate a piece; meanwhile no swap starts and nothing falls.
#include "LevelPlayFixture.h"
#include "pieces/Crow.h"

namespace playtest {
namespace {

class CrowStepTest : public LevelPlayFixture {
protected:
    // The crow (or magical crow) at (0, 2), a line bomb above it; the swap
    // at (3, 0) up matches three in the bottom row, away from column 0.
    void CrowLevel(const char* crow) {
        Level({"N2H N2 N4 N3 N2", std::string(crow) + " N3 N2 N4 N3", "N2 N4 N3 N1 N1", "N3 N1 N1 N4 N2"}, 10,
              {{"N6", 30}}, "0,0,0,34,33,33");
        StartAndClose();
        ASSERT_TRUE(StepUntilPlayable());
    }
    struct Hold {
        double start = -1, end = -1;
        bool swapStarted = false;
        bool fell = false;          // a piece moved while falls were held
        bool cellRefilled = false;  // the line bomb's cell got another piece before the release
    };
    // Swaps, then follows the frames until the step has released play.
    Hold PlayTurn() {
        Hold hold;
        SwapNow(3, 0, Side::Top);
        for (int frame = 0; frame < 1500 && hold.end < 0; ++frame) {
            Step();
            const double now = world->time().time;
            const bool held = gm->isLockDrop && !gm->isPlaying && gm->animate > 0;
            if (held && hold.start < 0) {
                hold.start = now;
                // A swap asked for now does not start.
                animator->SwapTwoItem(ChipAt(4, 3), ChipAt(4, 2), Side::Bottom);
                hold.swapStarted = animator->Swaping();
            }
            if (hold.start >= 0 && held) {
                hold.fell = hold.fell || gm->gravity > 0;
                if (Chip* c = ChipAt(0, 3); c && c->chipType != ChipType::HBomb) hold.cellRefilled = true;
            }
            if (hold.start >= 0 && !gm->isLockDrop) hold.end = now;
        }
        return hold;
    }
};

TEST_F(CrowStepTest, CrowsMoveWhilePlayAndFallsAreHeldForTheHopAndAMargin) {
    CrowLevel("O4");
    Crow* crow = board->listCrowBlock.at(0).Get();
    Slot* start = crow->slot.Get();
    const Hold hold = PlayTurn();
    ASSERT_GE(hold.start, 0) << "the crow step ran";
    ASSERT_GE(hold.end, 0);
    // Measured to the frame: the waits end on the first frame past their time.
    EXPECT_GE(hold.end - hold.start, GameMain::CrowMovingTime + 0.1 - 1e-4);
    EXPECT_LT(hold.end - hold.start, GameMain::CrowMovingTime + 0.1 + 0.04);
    EXPECT_FALSE(hold.swapStarted);
    EXPECT_FALSE(hold.fell);
    EXPECT_EQ(gm->magicalCrowHitCount, 0);
    EXPECT_NE(crow->slot.Get(), start) << "the crow hopped";
    ASSERT_TRUE(StepUntilPlayable());
    ExpectGridMatchesCells();
    ExpectCountersAtRest();
}

TEST_F(CrowStepTest, AMagicalCrowsMealHoldsTheBoardLonger) {
    CrowLevel("O7");
    Crow* crow = board->listCrowBlock.at(0).Get();
    const Hold hold = PlayTurn();
    ASSERT_GE(hold.start, 0);
    ASSERT_GE(hold.end, 0);
    EXPECT_EQ(gm->magicalCrowHitCount, 1);
    EXPECT_GE(hold.end - hold.start, GameMain::CrowMovingTime + 0.1 + 0.4 - 1e-4);
    EXPECT_LT(hold.end - hold.start, GameMain::CrowMovingTime + 0.1 + 0.4 + 0.04);
    EXPECT_FALSE(hold.swapStarted);
    EXPECT_FALSE(hold.fell);
    EXPECT_FALSE(hold.cellRefilled) << "the eaten piece's cell stays empty until falls resume";
    EXPECT_EQ(crow->slot.Get(), At(0, 2)) << "an attack is not a hop";
    ASSERT_TRUE(StepUntilPlayable());
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 4; ++y)
            if (Chip* c = ChipAt(x, y)) {
                EXPECT_NE(c->chipType, ChipType::HBomb) << x << "," << y;
            }
    ExpectGridMatchesCells();
    ExpectCountersAtRest();
}

}  // namespace
}  // namespace playtest
