// The three hint animations of a piece: each ends at the next board event
// and gives the piece back its scale and turn.
#include "PieceFixture.h"
#include "pieces/PieceSpawn.h"

namespace piecetest {
namespace {

class HintTest : public PieceFixture {
protected:
    Chip* Resting() {
        Build({"N1", "N2"});
        EXPECT_TRUE(Settle());
        Step(20);
        return At(0, 1);
    }
};

TEST_F(HintTest, FlashingShowsUntilTheNextEvent) {
    Chip* chip = Resting();
    chip->Flashing(gm->eventCount);
    EXPECT_TRUE(chip->aniController->GetBool("isHint"));
    Step(30);
    EXPECT_TRUE(chip->aniController->GetBool("isHint"));
    gm->EventCounter();
    Step();
    EXPECT_FALSE(chip->aniController->GetBool("isHint"));
}

TEST_F(HintTest, LookAtMeRestoresScaleAndTurn) {
    Chip* chip = Resting();
    const engine::Vector3 scale = chip->transform().localScale();
    const engine::Quaternion turn = chip->transform().localRotation();
    chip->LookAtMe(gm->eventCount);
    Step(20);
    EXPECT_GT(chip->transform().localScale().x, scale.x);
    gm->EventCounter();
    Step();
    EXPECT_EQ(chip->transform().localScale(), scale);
    EXPECT_EQ(chip->transform().localRotation(), turn);
    Step(20);
    EXPECT_EQ(chip->transform().localScale(), scale);
}

TEST_F(HintTest, CloseToYouHoldsFallsUntilTheNextEvent) {
    Chip* chip = Resting();
    const engine::Vector3 scale = chip->transform().localScale();
    chip->CloseToYou(gm->eventCount, {1, 0, 0});
    EXPECT_TRUE(gm->isLockDrop);
    Step(20);
    EXPECT_NE(chip->transform().position(), Cell(0, 1)->transform().position());
    gm->EventCounter();
    Step();
    EXPECT_FALSE(gm->isLockDrop);
    EXPECT_EQ(chip->transform().localScale(), scale);
    ASSERT_TRUE(Settle());
    Step(5);  // the travel step brings it back to its cell
    EXPECT_EQ(chip->transform().position(), Cell(0, 1)->transform().position());
}

// A piece that leaves the board during the hint must not hold the board's
// falls for the rest of the level.
TEST_F(HintTest, PieceLeavingDuringCloseToYouGivesTheFallsBack) {
    Chip* chip = Resting();
    chip->CloseToYou(gm->eventCount, {0, 1, 0});
    Step(5);
    ASSERT_TRUE(gm->isLockDrop);
    chip->HideChip(false);
    EXPECT_FALSE(gm->isLockDrop);
    Step(5);
    EXPECT_FALSE(gm->isLockDrop);
}

}  // namespace
}  // namespace piecetest
