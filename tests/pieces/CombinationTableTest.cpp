// Which pairs of piece kinds combine, into which effect, and what a pair
// that does not combine leaves alone.
#include "MixFixture.h"

namespace piecetest {
namespace {

using game::BombMixEffect;
using game::ChipType;
using game::Side;
using K = game::SpawnStringBlockType;
using game::Powerup;

// Adds nothing to MixFixture; it only gives these tests a suite name. The second namespace block
// below reopens the same unnamed namespace, so its test uses this class too.
class CombinationTableTest : public MixFixture {};

TEST_F(CombinationTableTest, EveryPairGivesItsEffectInEitherOrder) {
    BombMixEffect::Initialize();  // a second fill changes nothing
    // The table holds one entry per unordered pair, matching the 16 rows below. Storing both
    // orders would give 27, since 5 of the rows pair a kind with itself. A new combination has to
    // change this number and add a row.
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
    // Each row is looked up both ways round, because the caller may name either piece first. For a
    // row such as HBomb with HBomb the two lookups are the same.
    for (const auto& p : pairs) {
        EXPECT_EQ(BombMixEffect::GetEffectKind(p.a, p.b), p.effect) << int(p.a) << "+" << int(p.b);
        EXPECT_EQ(BombMixEffect::GetEffectKind(p.b, p.a), p.effect) << int(p.b) << "+" << int(p.a);
        EXPECT_TRUE(BombMixEffect::ContainsPair(p.b, p.a));
    }
    // BringDown, OreoCracker and NumberChocolate occur in no row above. SimpleChip combines with
    // RainbowBomb alone, so its pairs with bombs, candy and itself belong here.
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
    // Baselines are taken after Settle, because building the board may itself spawn objects or
    // raise events. The comparisons below then measure the two Mix calls alone.
    const int spawned = Pool(game::GamePools::kBlocks).CountSpawned();
    const int effects = Pool(game::GamePools::kGameEffect).CountSpawned();
    const int events = gm->eventCount;
    BombMixEffect::Mix(ChipType::SimpleChip, ChipType::SimpleChip, Cell(1, 0)->slotForChip.Get(),
                       Cell(0, 0)->slotForChip.Get(), 1, 2, Side::Right);
    // The kinds are arguments of their own, so this call can name CandyChip on a board built
    // without one.
    BombMixEffect::Mix(ChipType::CandyChip, ChipType::SimpleChip, Cell(1, 0)->slotForChip.Get(),
                       Cell(0, 0)->slotForChip.Get(), 1, 2, Side::Right);
    EXPECT_EQ(Pool(game::GamePools::kBlocks).CountSpawned(), spawned);
    EXPECT_EQ(Pool(game::GamePools::kGameEffect).CountSpawned(), effects);
    // The test steps no frame after Mix, so these checks see the state the calls themselves leave
    // behind.
    EXPECT_FALSE(Cell(0, 0)->isPausingGravity);
    EXPECT_FALSE(Cell(1, 0)->isPausingGravity);
    EXPECT_EQ(gm->eventCount, events);
    EXPECT_TRUE(Quiet());
    EXPECT_EQ(CountPieces(), 4);
}

}  // namespace
}  // namespace piecetest

namespace piecetest {
namespace {

using game::BombMixEffect;
using game::Powerup;

// Every bomb and rainbow pair: no moment between the hand-off and the effect's
// end lets the board count as quiet, and the board rests with every busy
// counter back at 0 and the drop lock free.
TEST_F(CombinationTableTest, NoPairLetsTheBoardRestWhileItsEffectPlays) {
    // None stands for the plain piece that the board already has at (4, 3), which gives the
    // rainbow its ordinary partner.
    const struct {
        Powerup a, b;
    } pairs[] = {
        {Powerup::SimpleBomb, Powerup::SimpleBomb},   {Powerup::ColorVBomb, Powerup::ColorVBomb},
        {Powerup::ColorHBomb, Powerup::ColorHBomb},   {Powerup::ColorHBomb, Powerup::ColorVBomb},
        {Powerup::ColorVBomb, Powerup::SimpleBomb},   {Powerup::ColorHBomb, Powerup::SimpleBomb},
        {Powerup::RainbowBomb, Powerup::None},        {Powerup::RainbowBomb, Powerup::RainbowBomb},
        {Powerup::RainbowBomb, Powerup::SimpleBomb},  {Powerup::RainbowBomb, Powerup::ColorHBomb},
        {Powerup::RainbowBomb, Powerup::ColorVBomb},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::to_string(int(p.a)) + "+" + std::to_string(int(p.b)));
        Build(PlainBoard(9, 9));
        ASSERT_TRUE(Settle());
        Make(4, 4, p.a);
        if (p.b != Powerup::None) Make(4, 3, p.b);
        // New pieces count as travelling until they land. Without this wait their own landing
        // could keep the board busy and hide a gap in the effect's counting.
        ASSERT_TRUE(Settle());
        Combine(4, 3, 4, 4, At(4, 3)->id, At(4, 4)->id);
        // An effect counts as playing while its object is active in the hierarchy; one that is
        // found but inactive does not.
        auto playing = [&] {
            for (auto* e : world->FindAll<BombMixEffect>(true))
                if (e->gameObject().activeInHierarchy()) return true;
            return false;
        };
        // Without this the loop below could run zero times and the pair would pass unchecked.
        ASSERT_TRUE(playing());
        int frames = 0;
        // Quiet is tested before each step, so the first pass covers the moment right after the
        // hand-off, before any frame has run. The limit of 2000 frames keeps an effect that does
        // not end from hanging the test.
        while (playing() && frames++ < 2000) {
            EXPECT_FALSE(Quiet()) << "frame " << frames;
            // One failure per pair is enough; going on could repeat it for every remaining frame.
            if (Quiet()) break;
            world->Step(kDt);
        }
        // The counters are read only once the board has come to rest, as pieces may still be
        // falling when the effect ends.
        ASSERT_TRUE(RunQuiet());
        EXPECT_EQ(gm->matching, 0);
        EXPECT_EQ(gm->gravity, 0);
        EXPECT_FALSE(gm->isLockDrop);
        EXPECT_EQ(BombMixEffect::LockDropHolders(), 0);
        // The whole board is checked, not just the two combined cells, so a pause left on any of
        // the 81 cells shows up with its position.
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) EXPECT_FALSE(Cell(x, y)->isPausingGravity) << x << "," << y;
    }
}

}  // namespace
}  // namespace piecetest
