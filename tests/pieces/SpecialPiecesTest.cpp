// What the special pieces do when they are made and when they go off: the
// creation effects, the bomb's blast, the line bombs' sweeps and the side a
// blast reaches each cell from.
#include <map>
#include <set>
#include <utility>

#include "engine/SpriteRenderer.h"
#include "PieceFixture.h"
#include "pieces/ColorHBomb.h"
#include "pieces/ColorVBomb.h"
#include "pieces/SimpleBomb.h"

namespace piecetest {
namespace {

using game::Powerup;
using game::Side;

class SpecialPiecesTest : public PieceFixture {
protected:
    // The pieces now on the board, by cell.
    std::map<std::pair<int, int>, Chip*> Snapshot() const {
        std::map<std::pair<int, int>, Chip*> pieces;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Chip* c = At(x, y)) pieces[{x, y}] = c;
        return pieces;
    }
    // n plain pieces of changing colours, with `token` at column `at`.
    static std::string Row(int n, int at = -1, const std::string& token = "") {
        static const char* colours[] = {"N1", "N2", "N3", "N4", "N5", "N6"};
        std::string row;
        for (int x = 0; x < n; ++x) row += std::string(x ? " " : "") + (x == at ? token : colours[x % 6]);
        return row;
    }
    bool SpriteShown(Chip* chip) const { return chip->GetComponent<engine::SpriteRenderer>()->enabled(); }
};

TEST_F(SpecialPiecesTest, BlastSideFollowsTheDominantAxis) {
    struct Case {
        int dx, dy;
        std::set<Side> sides;
    } cases[] = {
        {0, 0, {Side::Null}},         {2, 0, {Side::Right}},         {-1, 0, {Side::Left}},
        {0, 2, {Side::Top}},          {0, -1, {Side::Bottom}},       {2, 1, {Side::Right}},
        {-1, 2, {Side::Top}},         {1, -2, {Side::Bottom}},       {1, 1, {Side::Right, Side::Top}},
        {-2, -2, {Side::Left, Side::Bottom}},
    };
    for (const Case& c : cases) {
        std::set<Side> seen;
        for (int i = 0; i < 40; ++i) seen.insert(game::SimpleBomb::FindRollingDirection(c.dx, c.dy));
        EXPECT_EQ(seen, c.sides) << c.dx << "," << c.dy;
    }
}

// The thirteen cells go in the frame after the crush, the bomb with them.
TEST_F(SpecialPiecesTest, BombBlastsItsPatternInOneFrame) {
    Build({Row(5), Row(5), Row(5, 2, "N3B"), Row(5), Row(5)});
    ASSERT_TRUE(Settle());
    Chip* bomb = At(2, 2);
    ASSERT_EQ(bomb->chipType, game::ChipType::SimpleBomb);
    const auto before = Snapshot();
    Crush(2, 2);
    EXPECT_EQ(gm->matching, 1);
    Step();
    EXPECT_TRUE(Parked(bomb));
    const std::set<std::pair<int, int>> pattern = {{2, 2}, {3, 2}, {4, 2}, {1, 2}, {0, 2}, {2, 3}, {2, 4},
                                                   {2, 1}, {2, 0}, {3, 3}, {3, 1}, {1, 3}, {1, 1}};
    for (const auto& [cell, chip] : before) {
        if (chip == bomb) continue;
        EXPECT_EQ(chip->destroing, pattern.contains(cell)) << cell.first << "," << cell.second;
    }
    ASSERT_TRUE(Settle());
    EXPECT_EQ(gm->matching, 0);
    EXPECT_EQ(CountPieces(), 25 - 13);
}

TEST_F(SpecialPiecesTest, BombInACornerCrushesWhatLiesOnTheBoard) {
    Build({"N1 N2 N3", "N4 N5 N6", "N1B N2 N3"});
    ASSERT_TRUE(Settle());
    const auto before = Snapshot();
    engine::LogCapture log;
    Crush(0, 0);
    Step();
    const std::set<std::pair<int, int>> hit = {{1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}};
    for (const auto& [cell, chip] : before) {
        if (cell == std::pair{0, 0}) continue;
        EXPECT_EQ(chip->destroing, hit.contains(cell)) << cell.first << "," << cell.second;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A sweep takes one step of 0.04 s per column of the board, wherever the
// bomb stands; steps whose cells are both off the board still wait.
TEST_F(SpecialPiecesTest, LineBombSweepsItsRowStepByStep) {
    for (int at : {0, 4}) {
        const std::string row = Row(9, at, "N1H");
        Build({row});
        ASSERT_TRUE(Settle());
        Chip* bomb = At(at, 0);
        ASSERT_TRUE(dynamic_cast<game::ColorHBomb*>(bomb)) << row;
        const auto before = Snapshot();
        Crush(at, 0);
        std::map<int, int> crushedAt;  // column -> frame
        int frame = 0;
        for (; frame < 60 && !Parked(bomb); ++frame) {
            for (const auto& [cell, chip] : before)
                if (chip != bomb && chip->destroing && !crushedAt.contains(cell.first)) crushedAt[cell.first] = frame;
            Step();
        }
        EXPECT_EQ(crushedAt.size(), 8u) << at;
        // 0.2 s before the first step, then 8 steps of 0.04 s.
        EXPECT_NEAR(frame, (0.2 + 8 * 0.04) * 50, 2) << at;
        for (int d = 1; d < 9; ++d) {
            int left = at - d, right = at + d;
            if (left >= 0 && right < 9) {
                EXPECT_EQ(crushedAt[left], crushedAt[right]);
            }
            if (right < 9 && d > 1) {
                EXPECT_NEAR(crushedAt[right] - crushedAt[right - 1], 2, 1);
            }
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(gm->matching, 0);
        EXPECT_EQ(CountPieces(), 0);
    }
}

TEST_F(SpecialPiecesTest, ColourlessLineBombStartsWithoutPause) {
    Build({"N1V", "N2", "N3"});
    ASSERT_TRUE(Settle());
    Chip* bomb = At(0, 2);
    bomb->id = -1;
    Crush(0, 2);
    EXPECT_TRUE(At(0, 1)->destroing);
    EXPECT_EQ(world->pools().Find(game::GamePools::kGameEffect)->CountSpawned(), 1);  // only the first piece's effect
}

// The first bomb's sweep reaches the second from the side, which turns it
// across the sweep: it clears its column.
TEST_F(SpecialPiecesTest, LineBombHitAlongItsLineFiresAcross) {
    Build({Row(5), Row(5), "N1H N2 N3 N4H N5"});
    ASSERT_TRUE(Settle());
    const auto before = Snapshot();
    Crush(0, 0);
    ASSERT_TRUE(Settle(200));
    for (int y : {1, 2}) {
        EXPECT_TRUE(before.at({3, y})->destroing) << y;
        EXPECT_FALSE(before.at({2, y})->destroing) << y;
        EXPECT_FALSE(before.at({4, y})->destroing) << y;
    }
    EXPECT_EQ(gm->matching, 0);
}

// Made by a match or placed by the board, a special hides behind its make
// object, may move again after a moment and shows itself when it ends.
TEST_F(SpecialPiecesTest, CreationEffectsHideThePieceForTheirLength) {
    struct Case {
        Powerup kind;
        int frozenFrames;  // canMove false
        int hiddenFrames;  // sprite hidden
    } cases[] = {
        {Powerup::SimpleBomb, 0, 25},
        {Powerup::ColorHBomb, 8, 23},
        {Powerup::RainbowBomb, 8, 35},
        {Powerup::CandyChip, 8, 29},
    };
    Build({"N1"});
    ASSERT_TRUE(Settle());
    engine::Pool& blocks = Pool(game::GamePools::kBlocks);
    for (const Case& c : cases) {
        Chip* chip = board->AddPowerup(0, 0, c.kind, 0);
        ASSERT_TRUE(chip) << static_cast<int>(c.kind);
        EXPECT_EQ(chip->transform().localScale(), Chip::baseScale);
        EXPECT_EQ(blocks.CountSpawned(), 2);  // the piece and its make object
        int frozen = 0, hidden = 0;
        for (int f = 0; f < 60; ++f) {
            if (!chip->canMove) ++frozen;
            if (!SpriteShown(chip)) ++hidden;
            Step();
        }
        EXPECT_NEAR(frozen, c.frozenFrames, 1) << static_cast<int>(c.kind);
        EXPECT_NEAR(hidden, c.hiddenFrames, 1) << static_cast<int>(c.kind);
        EXPECT_EQ(blocks.CountSpawned(), 1);
    }
}

// A special removed during its creation effect takes its make object back
// to the pool, instead of carrying it into its next use.
TEST_F(SpecialPiecesTest, MakeObjectGoesBackWithAPieceRemovedEarly) {
    Build({"N1"});
    ASSERT_TRUE(Settle());
    engine::Pool& blocks = Pool(game::GamePools::kBlocks);
    Chip* bomb = board->AddPowerup(0, 0, Powerup::SimpleBomb, 0);
    ASSERT_EQ(blocks.CountSpawned(), 2);
    bomb->HideChip(false);
    EXPECT_EQ(blocks.CountSpawned(), 0);
    Chip* again = board->AddPowerup(0, 0, Powerup::SimpleBomb, 0);
    ASSERT_EQ(again, bomb);  // the same pooled object, used again
    Step(30);
    EXPECT_EQ(blocks.CountSpawned(), 1);
    EXPECT_EQ(bomb->transform().childCount(), 0);
}

}  // namespace
}  // namespace piecetest
