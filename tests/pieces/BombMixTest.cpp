// The bomb and line-bomb combinations: which cells each crushes and when,
// the pause of its two cells, and its return to the pool.
#include <cmath>
#include <set>

#include "MixFixture.h"

namespace piecetest {
namespace {

using game::BombMixEffect;
using game::Powerup;

class BombMixTest : public MixFixture {
protected:
    // The effect standing in (x, y), or null.
    BombMixEffect* EffectAt(int x, int y) const { return At<BombMixEffect>(x, y); }
    static bool Near(float a, float b) { return std::fabs(a - b) < 0.025f; }
};

// Bomb with bomb in a corner: the part of the 5 x 5 square on the board, all
// at once; the effect holds its cell until it ends one second later.
TEST_F(BombMixTest, BombWithBombAtACornerCrushesTheSquareOnTheBoardAtOnce) {
    Build(PlainBoard(5, 5));
    ASSERT_TRUE(Settle());
    Make(0, 0, Powerup::SimpleBomb);
    Make(1, 0, Powerup::SimpleBomb);
    ASSERT_TRUE(Settle());
    const int colour = At(0, 0)->id;
    Combine(1, 0, 0, 0, colour, At(1, 0)->id);
    BombMixEffect* effect = EffectAt(0, 0);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->id, colour);
    EXPECT_FALSE(Quiet());
    Watch();
    Run(0.9f);
    std::set<CellKey> crushed;
    for (auto& [cell, t] : crushedAt) {
        EXPECT_EQ(t, 0.0f) << cell.first << "," << cell.second;
        crushed.insert(cell);
    }
    const std::set<CellKey> square = {{0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
    EXPECT_EQ(crushed, square);
    EXPECT_TRUE(Cell(0, 0)->isPausingGravity);
    EXPECT_FALSE(Quiet());
    // Its own blast reached the effect: it goes back to its pool once, at the end.
    EXPECT_TRUE(effect->destroing);
    EXPECT_TRUE(effect->gameObject().activeInHierarchy());
    Run(0.2f);
    EXPECT_TRUE(Parked(effect));
    EXPECT_FALSE(Cell(0, 0)->isPausingGravity);
    ASSERT_TRUE(RunQuiet());
    EXPECT_EQ(gm->matching, 0);
    EXPECT_EQ(BombMixEffect::LockDropHolders(), 0);
    EXPECT_EQ(Pool(game::GamePools::kBlocks).CountSpawned(), CountPieces());
}

// Two line bombs in the middle of a 9 x 9 board: row and column go in four
// steps of 0.04 s from 0.15 s on; the steps beyond both edges cost nothing.
TEST_F(BombMixTest, LineWithLineSweepsRowAndColumnFromTheCell) {
    Build(PlainBoard(9, 9));
    ASSERT_TRUE(Settle());
    Make(4, 4, Powerup::ColorHBomb);
    Make(4, 3, Powerup::ColorVBomb);
    ASSERT_TRUE(Settle());
    Combine(4, 3, 4, 4, At(4, 4)->id, At(4, 3)->id);
    game::HVBombMixEffect* effect = nullptr;
    for (auto* e : world->FindAll<game::HVBombMixEffect>(true))
        if (e->gameObject().activeInHierarchy()) effect = e;
    ASSERT_TRUE(effect);
    EXPECT_FALSE(At(4, 4));  // the cross leaves its cell at once, which stays paused
    EXPECT_TRUE(Cell(4, 4)->isPausingGravity);
    Watch();
    float endAt = -1;
    for (int i = 0; i < 200 && endAt < 0; ++i) {
        Run(kDt);
        if (Parked(effect)) endAt = elapsed;
    }
    EXPECT_FALSE(Cell(4, 4)->isPausingGravity);
    EXPECT_FALSE(Quiet());  // the pieces it crushed are still going
    std::set<CellKey> crushed;
    for (auto& [cell, t] : crushedAt) {
        const auto [x, y] = cell;
        if (x != 4 && y != 4) continue;  // pieces falling into the swept cells later
        crushed.insert(cell);
        const int d = x == 4 ? std::abs(y - 4) : std::abs(x - 4);
        EXPECT_TRUE(Near(t, 0.15f + 0.04f * (d - 1))) << x << "," << y << " at " << t;
    }
    std::set<CellKey> cross;
    for (int i = 0; i < 9; ++i)
        if (i != 4) cross.insert({i, 4}), cross.insert({4, i});
    cross.erase({4, 3});  // the other swapped cell: emptied by the swap
    EXPECT_EQ(crushed, cross);
    // Four steps, one frame, 0.12 s: the four empty steps would add 0.16 s.
    EXPECT_GT(endAt, 0.15f + 0.16f + 0.12f - kDt);
    EXPECT_LT(endAt, 0.15f + 0.16f + 0.12f + 0.06f);
    ASSERT_TRUE(RunQuiet());
    EXPECT_EQ(gm->matching, 0);
}

// Line bomb with bomb by the top edge: only the two rows that exist, the
// cells at distance i going at 0.3 s + i x 0.05 s.
TEST_F(BombMixTest, LineWithBombByTheTopEdgeSweepsTheRowsThatExist) {
    Build(PlainBoard(7, 9));
    ASSERT_TRUE(Settle());
    Make(3, 8, Powerup::ColorHBomb);
    Make(2, 8, Powerup::SimpleBomb);
    ASSERT_TRUE(Settle());
    Combine(2, 8, 3, 8, At(3, 8)->id, At(2, 8)->id);
    EXPECT_TRUE(Cell(2, 8)->isPausingGravity);
    Watch();
    Run(1.2f);
    std::set<CellKey> crushed;
    for (auto& [cell, t] : crushedAt) {
        if (cell.second < 7) continue;  // pieces falling into the swept rows later
        crushed.insert(cell);
        const int i = std::abs(cell.first - 3);
        EXPECT_TRUE(Near(t, 0.3f + 0.05f * i)) << cell.first << "," << cell.second << " at " << t;
    }
    std::set<CellKey> band;
    for (int x = 0; x < 7; ++x)
        for (int y : {7, 8})
            if (!(x == 3 && y == 8)) band.insert({x, y});
    band.erase({2, 8});  // emptied by the swap
    EXPECT_EQ(crushed, band);
    ASSERT_TRUE(RunQuiet());
    EXPECT_EQ(gm->matching, 0);
}

// A second combination while the first plays keeps its own cells: the first
// one's end leaves the second's cell paused.
TEST_F(BombMixTest, OverlappingCombinationsKeepTheirOwnCells) {
    Build(PlainBoard(9, 9));
    ASSERT_TRUE(Settle());
    Make(0, 0, Powerup::SimpleBomb);
    Make(1, 0, Powerup::SimpleBomb);
    Make(8, 8, Powerup::SimpleBomb);
    Make(7, 8, Powerup::SimpleBomb);
    ASSERT_TRUE(Settle());
    Combine(1, 0, 0, 0, At(0, 0)->id, At(1, 0)->id);
    Run(0.5f);
    Combine(7, 8, 8, 8, At(8, 8)->id, At(7, 8)->id);
    BombMixEffect* second = EffectAt(8, 8);
    ASSERT_TRUE(second);
    Run(0.6f);  // the first has ended
    EXPECT_FALSE(Cell(0, 0)->isPausingGravity);
    EXPECT_TRUE(Cell(8, 8)->isPausingGravity);
    EXPECT_FALSE(Quiet());
    Run(0.6f);
    EXPECT_TRUE(Parked(second));
    EXPECT_FALSE(Cell(8, 8)->isPausingGravity);
    ASSERT_TRUE(RunQuiet());
}

}  // namespace
}  // namespace piecetest
