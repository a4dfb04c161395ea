// The rainbow combinations: which pieces a rainbow takes, its sparks, the
// conversions of the rainbow with a bomb, the disc wave of two rainbows and
// the board's drop lock while they play.
#include <cmath>
#include <set>

#include "MixFixture.h"
#include "pieces/PieceSpawn.h"
#include "pieces/RainbowChipMixEffect.h"

namespace piecetest {
namespace {

using game::BombMixEffect;
using game::Powerup;
using game::RainbowChipMixEffect;

class RainbowMixTest : public MixFixture {
protected:
    std::set<CellKey> Cells(const std::vector<engine::Ref<Chip>>& chips) const {
        std::set<CellKey> cells;
        for (const auto& ref : chips)
            if (Chip* c = ref.Get())
                if (Slot* s = c->GetSlot()) cells.insert({s->x, s->y});
        return cells;
    }
};

TEST_F(RainbowMixTest, ColourChoiceTakesTheGivenOrTheMostCommonColour) {
    const struct {
        std::vector<std::string> rows;
        int colour;
        bool plainOnly;
        std::set<CellKey> expected;
    } cases[] = {
        // Given colour (token N1 is colour 0): every piece of it, never the own cell (0, 0).
        {{"N1 N2 N1", "N1 N3 N1"}, 0, false, {{2, 0}, {0, 1}, {2, 1}}},
        // Most common colour.
        {{"N2 N2 N1", "N1 N2 N3"}, -1, false, {{0, 1}, {1, 1}, {1, 0}}},
        // A tie goes to the lower colour id.
        {{"N4 N3 N3", "N1 N4 N5"}, -1, false, {{1, 1}, {2, 1}}},
        // No piece of the colour: nothing.
        {{"N1 N2", "N1 N3"}, 5, false, {}},
    };
    for (const auto& c : cases) {
        Build(c.rows);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Cells(RainbowChipMixEffect::ChooseTargets(c.colour, c.plainOnly, Cell(0, 0))), c.expected)
            << c.rows[0] << " / " << c.rows[1] << " colour " << c.colour;
    }
    // Specials count for the plain-piece combination only.
    Build({"N1 N2 N1", "N1 N3 N1"});
    ASSERT_TRUE(Settle());
    Make(2, 1, Powerup::SimpleBomb);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Cells(RainbowChipMixEffect::ChooseTargets(0, false, nullptr)),
              (std::set<CellKey>{{0, 0}, {2, 0}, {0, 1}, {2, 1}}));
    EXPECT_EQ(Cells(RainbowChipMixEffect::ChooseTargets(0, true, nullptr)), (std::set<CellKey>{{0, 0}, {2, 0}, {0, 1}}));
}

TEST_F(RainbowMixTest, SparkFlightGrowsWithDistanceUpToElevenCells) {
    const struct {
        float cells, time, scale;
    } cases[] = {{0, 0.6f, 0.6f}, {5.5f, 0.95f, 1.2f}, {11, 1.3f, 1.8f}, {11.4f, 1.3f, 1.8f}, {20, 1.3f, 1.8f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(RainbowChipMixEffect::SparkTime(c.cells), c.time, 1e-5f) << c.cells;
        EXPECT_NEAR(RainbowChipMixEffect::SparkScale(c.cells), c.scale, 1e-5f) << c.cells;
    }
}

// A rainbow swapped with a plain piece clears that colour, specials of the
// colour too, each cell at the end of its spark: farther cells later.
TEST_F(RainbowMixTest, RainbowWithAPlainPieceClearsItsColourFartherCellsLater) {
    Build({"N1 N2 N3 N4 N5 N1 N2 N3 N1", "N2 N3 N4 N5 N2 N3 N4 N5 N2", "N3 N4 N5 N2 N3 N4 N5 N2 N3"});
    ASSERT_TRUE(Settle());
    Make(0, 0, Powerup::RainbowBomb);
    const int colour = At(1, 0)->id;
    Make(5, 0, Powerup::ColorVBomb);  // a special of the colour
    ASSERT_TRUE(Settle());
    ASSERT_EQ(At(5, 0)->id, colour);
    std::set<CellKey> ofColour;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 3; ++y)
            if (At(x, y)->id == colour && !(x == 1 && y == 0)) ofColour.insert({x, y});
    Combine(1, 0, 0, 0, colour, -1);
    Watch();
    ASSERT_TRUE(RunQuiet());
    EXPECT_EQ(BombMixEffect::LockDropHolders(), 0);
    EXPECT_FALSE(gm->isLockDrop);
    // The first spark lands 0.7 s in at the earliest; a cell as far again lands later.
    for (const CellKey& cell : ofColour) {
        ASSERT_TRUE(crushedAt.contains(cell)) << cell.first << "," << cell.second;
        EXPECT_GT(crushedAt[cell], 0.69f);
    }
    for (auto& [cell, t] : crushedAt) {
        if (!ofColour.contains(cell)) {
            EXPECT_EQ(cell.first, 5) << "only the line bomb's column goes besides";
        }
    }
}

// A crushed rainbow takes the crush's colour, or with none the most common one,
// and its pooled effect keeps nothing of its last use.
TEST_F(RainbowMixTest, CrushedRainbowClearsAColourAndKeepsTheTurnOpenUntilItEnds) {
    Build({"N1 N2 N1", "N2 N1 N2", "N1 N2 N1"});
    ASSERT_TRUE(Settle());
    Make(1, 1, Powerup::RainbowBomb);
    ASSERT_TRUE(Settle());
    Crush(1, 1, game::Side::Null, 1);  // colour 1: the N2 pieces
    auto* effect = At<RainbowChipMixEffect>(1, 1);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->targetId, 1);
    Watch();
    Run(1.0f);
    EXPECT_FALSE(Quiet());
    EXPECT_TRUE(gm->isLockDrop);
    ASSERT_TRUE(RunQuiet());
    EXPECT_EQ((std::set<CellKey>{{1, 0}, {0, 1}, {2, 1}, {1, 2}}), [&] {
        std::set<CellKey> s;
        for (auto& [cell, t] : crushedAt) s.insert(cell);
        return s;
    }());
    EXPECT_FALSE(gm->isLockDrop);

    // Again with a crush without colour: the most common colour (0), and the
    // reused effect carries no colour of its last use.
    Build({"N1 N2 N1", "N2 N3 N1", "N1 N2 N1"});
    ASSERT_TRUE(Settle());
    Make(1, 1, Powerup::RainbowBomb);
    ASSERT_TRUE(Settle());
    Crush(1, 1);
    effect = At<RainbowChipMixEffect>(1, 1);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->targetId, -1);
    EXPECT_EQ(effect->id, -1);
    EXPECT_EQ(effect->subId, -1);
    Watch();
    ASSERT_TRUE(RunQuiet());
    std::set<CellKey> crushed;
    for (auto& [cell, t] : crushedAt) crushed.insert(cell);
    EXPECT_EQ(crushed, (std::set<CellKey>{{0, 0}, {2, 0}, {2, 1}, {0, 2}, {2, 2}}));
}

// The drop lock is held while any rainbow plays: the first to end keeps it.
TEST_F(RainbowMixTest, DropLockHeldUntilTheLastRainbowEnds) {
    Build(PlainBoard(9, 3));
    ASSERT_TRUE(Settle());
    Make(0, 0, Powerup::RainbowBomb);
    Make(8, 2, Powerup::RainbowBomb);
    ASSERT_TRUE(Settle());
    Crush(0, 0, game::Side::Null, 5);  // few pieces of colour 5: ends early
    Run(0.5f);
    Crush(8, 2, game::Side::Null, -1);
    EXPECT_EQ(BombMixEffect::LockDropHolders(), 2);
    auto* second = At<RainbowChipMixEffect>(8, 2);
    ASSERT_TRUE(second);
    for (int i = 0; i < 400 && BombMixEffect::LockDropHolders() == 2; ++i) Run(kDt);
    EXPECT_EQ(BombMixEffect::LockDropHolders(), 1);
    EXPECT_TRUE(gm->isLockDrop);
    EXPECT_FALSE(Parked(second));
    ASSERT_TRUE(RunQuiet());
    EXPECT_FALSE(gm->isLockDrop);
}

// Rainbow with a line bomb: every plain piece of the colour becomes a line bomb
// (either direction), and the line bombs already there go off first.
TEST_F(RainbowMixTest, RainbowWithALineBombSetsOffTheBoardsLineBombsFirst) {
    Build({"N1 N2 N3 N4 N5 N1 N2", "N2 N3 N4 N5 N1 N2 N3", "N3 N4 N5 N1 N2 N3 N4"});
    ASSERT_TRUE(Settle());
    Make(0, 0, Powerup::RainbowBomb);
    Make(1, 0, Powerup::ColorHBomb);
    Make(6, 2, Powerup::ColorVBomb);  // already on the board, colour 4
    ASSERT_TRUE(Settle());
    const int colour = At(1, 0)->id;  // 2
    std::set<CellKey> ofColour;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 3; ++y)
            if (At(x, y)->id == colour && !(x == 1 && y == 0)) ofColour.insert({x, y});
    Combine(1, 0, 0, 0, colour, -1);
    std::map<CellKey, float> wentAt;
    std::set<game::ChipType> kinds;
    float t = 0;
    for (int i = 0; i < 600 && !Quiet(); ++i) {
        world->Step(kDt);
        t += kDt;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 3; ++y) {
                Chip* c = At(x, y);
                if (!c) continue;
                if (ofColour.contains({x, y}) && !wentAt.contains({x, y})) kinds.insert(c->chipType);
                if ((c->chipType == game::ChipType::HBomb || c->chipType == game::ChipType::VBomb) && c->destroing &&
                    !wentAt.contains({x, y}))
                    wentAt[{x, y}] = t;
            }
    }
    ASSERT_TRUE(wentAt.contains({6, 2}));
    for (CellKey cell : ofColour) {
        ASSERT_TRUE(wentAt.contains(cell)) << cell.first << "," << cell.second;
        EXPECT_LT(wentAt[CellKey(6, 2)], wentAt[cell]);
    }
    EXPECT_TRUE(kinds.contains(game::ChipType::HBomb) || kinds.contains(game::ChipType::VBomb));
    ASSERT_TRUE(RunQuiet());
    EXPECT_FALSE(gm->isLockDrop);
}

// A conversion acts only on the plain piece it chose: a special or a
// bring-down object that took its place before its turn stays as it is.
class RainbowConversionTest : public RainbowMixTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RainbowConversionTest, RainbowWithABombConvertsOnlyThePiecesItChose) {
    const bool bringDown = GetParam();
    Build({"N1 N2 N3 N4 N2 N6 N3 N4 N2"});
    ASSERT_TRUE(Settle());
    Make(0, 0, Powerup::RainbowBomb);
    Make(1, 0, Powerup::SimpleBomb);
    ASSERT_TRUE(Settle());
    const int colour = At(1, 0)->id;
    Combine(1, 0, 0, 0, colour, -1);
    // The first conversion comes at once; the other target is still plain.
    int plainX = -1;
    for (int x : {4, 8})
        if (At(x, 0)->chipType == game::ChipType::SimpleChip) plainX = x;
    ASSERT_NE(plainX, -1);
    EXPECT_EQ(At(12 - plainX, 0)->chipType, game::ChipType::SimpleBomb);
    Chip* replaced = nullptr;
    if (bringDown) {
        engine::GameObject* obj = game::PieceSpawn::Block(game::SpawnStringBlockType::BringDownObjectHat);
        ASSERT_TRUE(obj);
        replaced = obj->GetComponent<Chip>();
        ASSERT_TRUE(replaced);
        game::PieceSpawn::DespawnBlock(&At(plainX, 0)->gameObject());
        Cell(plainX, 0)->SetChip(replaced);
    } else {
        replaced = Make(plainX, 0, Powerup::ColorHBomb);
    }
    ASSERT_TRUE(RunQuiet());
    EXPECT_EQ(At(plainX, 0), replaced);
    EXPECT_FALSE(replaced->destroing);
    EXPECT_NE(At(plainX, 0)->chipType, game::ChipType::SimpleBomb);
    EXPECT_FALSE(At(12 - plainX, 0));  // the converted one went off
}

INSTANTIATE_TEST_SUITE_P(ReplacedBy, RainbowConversionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "BringDownObject" : "LineBomb";
                         });

// Two rainbows: nothing for about 2.62 s, then one ring per 0.1 s; rings that
// reach no cell cost no time.
TEST_F(RainbowMixTest, DiscWaveCrushesRingByRingAndSkipsEmptyRings) {
    Build({"N1 N2 N3 0 0 0 N1 N2 N3"});
    ASSERT_TRUE(Settle());
    Make(0, 0, Powerup::RainbowBomb);
    Make(1, 0, Powerup::RainbowBomb);
    ASSERT_TRUE(Settle());
    Combine(1, 0, 0, 0, -1, -1);
    Watch();
    Run(2.5f);
    EXPECT_TRUE(crushedAt.empty());
    ASSERT_TRUE(RunQuiet());
    ASSERT_TRUE(crushedAt.contains({2, 0}) && crushedAt.contains({6, 0}) && crushedAt.contains({8, 0}));
    const float ring2 = crushedAt[CellKey(2, 0)];
    EXPECT_NEAR(ring2, 2.62f + 0.1f, 0.05f);
    EXPECT_NEAR(crushedAt[CellKey(6, 0)] - ring2, 0.1f, 0.025f);  // rings 3 to 5 reach nothing
    EXPECT_NEAR(crushedAt[CellKey(7, 0)] - ring2, 0.2f, 0.025f);
    EXPECT_NEAR(crushedAt[CellKey(8, 0)] - ring2, 0.3f, 0.025f);
    EXPECT_FALSE(gm->isLockDrop);
}

// The candy pack's king candy: the same wave after only 0.12 s.
TEST_F(RainbowMixTest, KingCandyWaveStartsAtOnce) {
    Build({"N1 N2 N3 0 0 0 N1 N2 N3"});
    ASSERT_TRUE(Settle());
    At(0, 0)->HideChip(false);
    auto* effect = game::PieceSpawn::Block(game::SpawnStringBlockType::RainbowRainbowMixEffect)
                       ->GetComponent<game::RainbowRainbowMixEffect>();
    ASSERT_TRUE(effect);
    Cell(0, 0)->SetChip(effect);
    Watch();
    effect->StartRoutine(effect->BoosterKingCandyEffect());
    ASSERT_TRUE(RunQuiet());
    ASSERT_TRUE(crushedAt.contains({1, 0}) && crushedAt.contains({6, 0}));
    EXPECT_NEAR(crushedAt[CellKey(1, 0)], 0.12f, 0.025f);
    EXPECT_NEAR(crushedAt[CellKey(6, 0)] - crushedAt[CellKey(1, 0)], 0.2f, 0.025f);
    EXPECT_TRUE(Parked(effect));
    EXPECT_FALSE(gm->isLockDrop);
}

}  // namespace
}  // namespace piecetest
