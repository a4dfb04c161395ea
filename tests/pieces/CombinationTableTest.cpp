// Which pairs of piece kinds combine, and the hand-off of a combination to
// its effect in the target cell.
#include "PieceFixture.h"
#include "pieces/BombMixEffect.h"

namespace piecetest {
namespace {

using game::BombMixEffect;
using game::ChipType;
using game::Side;

class CombinationTableTest : public PieceFixture {};

TEST_F(CombinationTableTest, TableHoldsSixteenUnorderedPairs) {
    BombMixEffect::Initialize();
    BombMixEffect::Initialize();  // once per run
    ASSERT_EQ(BombMixEffect::data().size(), 16u);
    for (const auto& c : BombMixEffect::data()) {
        EXPECT_TRUE(BombMixEffect::ContainsPair(c.a, c.b));
        EXPECT_TRUE(BombMixEffect::ContainsPair(c.b, c.a));
        EXPECT_EQ(BombMixEffect::GetEffectKind(c.b, c.a), c.effect);
    }
    EXPECT_EQ(BombMixEffect::GetEffectKind(ChipType::HBomb, ChipType::SimpleBomb),
              game::SpawnStringBlockType::SimpleHBombMixEffect);
    EXPECT_EQ(BombMixEffect::GetEffectKind(ChipType::VBomb, ChipType::HBomb), game::SpawnStringBlockType::HVBombMixEffect);
    const std::pair<ChipType, ChipType> none[] = {
        {ChipType::SimpleChip, ChipType::SimpleChip}, {ChipType::CandyChip, ChipType::SimpleChip},
        {ChipType::BringDown, ChipType::SimpleBomb},  {ChipType::OreoCracker, ChipType::RainbowBomb},
        {ChipType::NumberChocolate, ChipType::HBomb}, {ChipType::SimpleChip, ChipType::HBomb},
    };
    for (auto [a, b] : none) EXPECT_FALSE(BombMixEffect::ContainsPair(a, b)) << int(a) << "+" << int(b);
}

// The effects of the combinations are not built yet: the hand-off puts the
// effect into the target cell, pauses the other cell briefly, and the
// effect gives its cells back at once.
TEST_F(CombinationTableTest, MixHandsTheCellsToTheEffectAndTheBoardGoesOn) {
    BombMixEffect::Initialize();
    Build({"N1B N2B", "N3 N4"});
    ASSERT_TRUE(Settle());
    game::SlotForChip* to = Cell(1, 0)->slotForChip.Get();
    game::SlotForChip* from = Cell(0, 0)->slotForChip.Get();
    At(0, 0)->HideChip(true);
    At(1, 0)->HideChip(true);
    engine::LogCapture log;
    BombMixEffect::Mix(ChipType::SimpleBomb, ChipType::SimpleBomb, to, from, 0, 1, Side::Right);
    EXPECT_TRUE(log.Contains("SimpleSimpleMixEffect"));
    EXPECT_FALSE(At(1, 0));
    EXPECT_FALSE(Cell(1, 0)->isPausingGravity);
    EXPECT_TRUE(Cell(0, 0)->isPausingGravity);  // for 0.24 s
    Step(10);
    EXPECT_TRUE(Cell(0, 0)->isPausingGravity);
    Step(4);
    EXPECT_FALSE(Cell(0, 0)->isPausingGravity);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(gm->matching, 0);
    EXPECT_EQ(CountPieces(), 2);  // the upper pieces fell into the emptied cells

    // A pair that does not combine changes nothing.
    BombMixEffect::Mix(ChipType::SimpleChip, ChipType::SimpleChip, Cell(1, 0)->slotForChip.Get(),
                       Cell(0, 0)->slotForChip.Get(), 0, 1, Side::Right);
    EXPECT_FALSE(Cell(0, 0)->isPausingGravity);
    EXPECT_EQ(CountPieces(), 2);
}

}  // namespace
}  // namespace piecetest
