// Which pairs of piece kinds combine, into which effect, and what a pair
// that does not combine leaves alone.
#include "MixFixture.h"

namespace piecetest {
namespace {

using game::BombMixEffect;
using game::ChipType;
using game::Side;
using K = game::SpawnStringBlockType;

class CombinationTableTest : public MixFixture {};

TEST_F(CombinationTableTest, EveryPairGivesItsEffectInEitherOrder) {
    BombMixEffect::Initialize();  // a second fill changes nothing
    ASSERT_EQ(BombMixEffect::data().size(), 16u);
    const struct {
        ChipType a, b;
        K effect;
    } pairs[] = {
        {ChipType::SimpleBomb, ChipType::SimpleBomb, K::SimpleSimpleMixEffect},
        {ChipType::VBomb, ChipType::VBomb, K::HVBombMixEffect},
        {ChipType::HBomb, ChipType::HBomb, K::HVBombMixEffect},
        {ChipType::HBomb, ChipType::VBomb, K::HVBombMixEffect},
        {ChipType::VBomb, ChipType::SimpleBomb, K::SimpleVBombMixEffect},
        {ChipType::HBomb, ChipType::SimpleBomb, K::SimpleHBombMixEffect},
        {ChipType::RainbowBomb, ChipType::SimpleChip, K::RainbowChipMixEffect},
        {ChipType::RainbowBomb, ChipType::RainbowBomb, K::RainbowRainbowMixEffect},
        {ChipType::RainbowBomb, ChipType::SimpleBomb, K::RainbowSimpleMixEffect},
        {ChipType::RainbowBomb, ChipType::HBomb, K::RainbowHBombMixEffect},
        {ChipType::RainbowBomb, ChipType::VBomb, K::RainbowVBombMixEffect},
        {ChipType::CandyChip, ChipType::CandyChip, K::LargeCandyMixEffect},
        {ChipType::CandyChip, ChipType::HBomb, K::SmallCandyHVBombMixEffect},
        {ChipType::CandyChip, ChipType::VBomb, K::SmallCandyHVBombMixEffect},
        {ChipType::CandyChip, ChipType::SimpleBomb, K::SmallCandySimpleBombMixEffect},
        {ChipType::CandyChip, ChipType::RainbowBomb, K::SmallCandyRainbowBombMixEffect},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(BombMixEffect::GetEffectKind(p.a, p.b), p.effect) << int(p.a) << "+" << int(p.b);
        EXPECT_EQ(BombMixEffect::GetEffectKind(p.b, p.a), p.effect) << int(p.b) << "+" << int(p.a);
        EXPECT_TRUE(BombMixEffect::ContainsPair(p.b, p.a));
    }
    const std::pair<ChipType, ChipType> none[] = {
        {ChipType::SimpleChip, ChipType::SimpleChip},  {ChipType::CandyChip, ChipType::SimpleChip},
        {ChipType::BringDown, ChipType::SimpleBomb},   {ChipType::BringDown, ChipType::RainbowBomb},
        {ChipType::OreoCracker, ChipType::RainbowBomb}, {ChipType::OreoCracker, ChipType::HBomb},
        {ChipType::NumberChocolate, ChipType::HBomb},  {ChipType::NumberChocolate, ChipType::RainbowBomb},
        {ChipType::SimpleChip, ChipType::HBomb},       {ChipType::SimpleChip, ChipType::SimpleBomb},
    };
    for (auto [a, b] : none) {
        EXPECT_FALSE(BombMixEffect::ContainsPair(a, b)) << int(a) << "+" << int(b);
        EXPECT_FALSE(BombMixEffect::ContainsPair(b, a)) << int(b) << "+" << int(a);
    }
}

TEST_F(CombinationTableTest, MixOfAPairThatDoesNotCombineDoesNothing) {
    Build({"N1 N2", "N3 N4"});
    ASSERT_TRUE(Settle());
    const int spawned = Pool(game::GamePools::kBlocks).CountSpawned();
    const int effects = Pool(game::GamePools::kGameEffect).CountSpawned();
    const int events = gm->eventCount;
    BombMixEffect::Mix(ChipType::SimpleChip, ChipType::SimpleChip, Cell(1, 0)->slotForChip.Get(),
                       Cell(0, 0)->slotForChip.Get(), 1, 2, Side::Right);
    BombMixEffect::Mix(ChipType::CandyChip, ChipType::SimpleChip, Cell(1, 0)->slotForChip.Get(),
                       Cell(0, 0)->slotForChip.Get(), 1, 2, Side::Right);
    EXPECT_EQ(Pool(game::GamePools::kBlocks).CountSpawned(), spawned);
    EXPECT_EQ(Pool(game::GamePools::kGameEffect).CountSpawned(), effects);
    EXPECT_FALSE(Cell(0, 0)->isPausingGravity);
    EXPECT_FALSE(Cell(1, 0)->isPausingGravity);
    EXPECT_EQ(gm->eventCount, events);
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(CountPieces(), 4);
}

}  // namespace
}  // namespace piecetest
