// Crows and magical crows on small boards: the hop that trades cells with a
// piece, the lock that keeps a second crow off a carried piece, the magical
// crow's meal, and the removal with its goal.
#include "board/BoardFixture.h"
#include "engine/Pools.h"
#include "engine/SpriteRenderer.h"
#include "foundation/GamePools.h"
#include "pieces/ChocolateJail.h"
#include "pieces/Crow.h"
#include "play/HeadlessRun.h"
#include "pieces/MagicalCrow.h"

namespace crowtest {
namespace {

using namespace game;

// The 0.583 s make 29.15 frames, rounded up to 30. The first hop test looks at exactly frame 30;
// later ones step one frame more or longer, as they need only the finished state.
constexpr int kHopFrames = 30;  // a hop takes 0.583 s, at 50 frames a second

// The tests build a board from text rows, the top row first, so y 0 is the last row. They start
// crows with MoveCrow or hit them with BlockCrush, let frames pass with Step, and then compare
// cells, the block grid in boardData and the goal counters. The helpers give short access to the
// crow of a cell and to both counters of a goal.
class CrowTest : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        HeadlessRun::RegisterEffectStandIns();  // the colour goal's tokens
    }
    // The board as the crow step leaves it to the crows: falls held.
    void BuildHeld(const std::vector<std::string>& rowsTopFirst) {
        BuildBoard(rowsTopFirst);
        // With falls held, the pieces stay in the cells they were built in, so the coordinates a
        // test names stay valid while a crow leaves or is removed.
        gm->isLockDrop = true;
    }
    // Gives null when the cell has no block or another kind of block. A magical crow is found too,
    // since it is also a Crow. The cell itself must exist, as At is not checked here.
    Crow* CrowAt(int x, int y) const { return dynamic_cast<Crow*>(At(x, y)->GetBlock()); }
    // The sign of x shows the facing: a crow turned right has a negative x, one turned left a
    // positive x. The magnitude is the size of the body.
    engine::Vector3 BodyScale(Crow* crow) const { return crow->ObjHide->transform().localScale(); }
    // A goal has two counters. The PreValue one falls early, when the item is claimed, the other
    // when the item arrives at its icon. Both start equal here, so a test can tell the two moments
    // apart.
    void OpenGoal(CollectBlockType kind, int count) {
        gm->countOfEachTargetCount[static_cast<size_t>(kind)] = count;
        gm->countOfEachTargetCountPreValue[static_cast<size_t>(kind)] = count;
    }
    int Goal(CollectBlockType kind) const { return gm->countOfEachTargetCount[static_cast<size_t>(kind)]; }
    int EarlyGoal(CollectBlockType kind) const { return gm->countOfEachTargetCountPreValue[static_cast<size_t>(kind)]; }
};

TEST_F(CrowTest, AHopTradesCellsAndTheGravityFlagWithThePiece) {
    BuildHeld({"O4 N1"});
    Crow* crow = CrowAt(0, 0);
    ASSERT_TRUE(crow);
    Chip* piece = ChipAt(1, 0);
    ASSERT_TRUE(piece);
    EXPECT_FALSE(At(0, 0)->gravity);
    ASSERT_TRUE(At(1, 0)->gravity);
    // Kept as a value, because after the trade the piece must stand exactly here, not merely near
    // it.
    const engine::Vector3 oldCell = At(0, 0)->transform().position();

    crow->MoveCrow();
    // A third of the hop: long enough for the lock and the effect to be in place, while both cells
    // still hold their old contents.
    Step(10);
    EXPECT_TRUE(piece->isLockOnCrowMove);
    EXPECT_FALSE(crow->ObjHide->activeSelf()) << "the move effect stands in for the body";
    EXPECT_EQ(CrowAt(0, 0), crow) << "the cells trade only at the end of the hop";
    EXPECT_NE(piece->transform().position(), At(1, 0)->transform().position()) << "the piece is on its way";
    EXPECT_EQ(crow->dir, Side::Right);
    // The hop goes right, so x is mirrored to -0.9 while y and z stay at 0.9.
    EXPECT_EQ(BodyScale(crow), (engine::Vector3{-0.9f, 0.9f, 0.9f}));

    Step(kHopFrames - 10);
    EXPECT_EQ(ChipAt(0, 0), piece);
    EXPECT_EQ(ChipAt(1, 0), nullptr);
    EXPECT_EQ(CrowAt(1, 0), crow);
    EXPECT_EQ(At(0, 0)->GetBlock(), nullptr);
    // The link between cell and crow runs both ways, and both ends must be updated by the trade.
    EXPECT_EQ(crow->slot.Get(), At(1, 0));
    EXPECT_TRUE(At(0, 0)->gravity) << "the old cell takes the target's flag";
    EXPECT_FALSE(At(1, 0)->gravity);
    EXPECT_EQ(piece->transform().position(), oldCell);
    EXPECT_EQ(crow->transform().position(), At(1, 0)->transform().position());
    EXPECT_FALSE(piece->isLockOnCrowMove);
    EXPECT_TRUE(crow->ObjHide->activeSelf());
    // The grid is indexed by x first, then y: the crow's entry moves from column 0 to column 1 of
    // the bottom row.
    EXPECT_EQ(board->boardData->blocks[0][0], IBlockType::None);
    EXPECT_EQ(board->boardData->blocks[1][0], IBlockType::Crow);
    ExpectGridMatchesCells();
}

TEST_F(CrowTest, AVerticalHopKeepsTheFacingAndAHemmedInCrowStays) {
    // Up is the only way: the jail's cell has an obstacle, the empty cell no piece.
    BuildHeld({"N1 .", "O4 E", "R:O1 ."});
    Crow* crow = CrowAt(0, 1);
    ASSERT_TRUE(crow);
    // Set beforehand to a known side, so that a hop which wrongly changed the facing on a vertical
    // move would show in dir and in the sign of the scale.
    crow->dir = Side::Left;
    crow->MoveCrow();
    Step(kHopFrames + 1);
    EXPECT_EQ(CrowAt(0, 2), crow);
    EXPECT_EQ(crow->dir, Side::Left);
    EXPECT_EQ(BodyScale(crow), (engine::Vector3{0.9f, 0.9f, 0.9f}));

    // Now at the top: the plain piece below is its only way back; with that
    // cell jailed it has none.
    Chip* below = ChipAt(0, 1);
    ASSERT_TRUE(below);
    auto* jail = world->CreateObject("Jail")->AddComponent<ChocolateJail>();
    // The jail goes straight onto the cell that already holds the piece. The piece is still there,
    // but a cell with an obstacle is no target for a hop.
    At(0, 1)->SetBlock(jail);
    crow->MoveCrow();
    Step(kHopFrames + 1);
    EXPECT_EQ(CrowAt(0, 2), crow);
    EXPECT_EQ(ChipAt(0, 1), below);
    // A crow that finds no way must not leave a lock behind, or the piece would stay barred from
    // later hops.
    EXPECT_FALSE(below->isLockOnCrowMove);
}

TEST_F(CrowTest, TwoCrowsBesideOnePieceOnlyTheFirstTakesIt) {
    BuildHeld({"O4 N1 O4"});
    ASSERT_EQ(board->listCrowBlock.size(), 2u);
    // Taken from the list and not by position, because the list order decides which crow chooses
    // first.
    Crow* first = board->listCrowBlock[0].Get();
    Crow* second = board->listCrowBlock[1].Get();
    Chip* piece = ChipAt(1, 0);
    Slot* firstCell = first->slot.Get();
    Slot* secondCell = second->slot.Get();
    // Both crows choose before a frame passes. The first one's claim on the shared piece must
    // already keep the second one off.
    for (const auto& crow : board->listCrowBlock) crow->MoveCrow();
    Step(kHopFrames + 1);
    EXPECT_EQ(CrowAt(1, 0), first);
    // The piece lands in whichever end cell the first crow came from, so the check holds for
    // either list order.
    EXPECT_EQ(firstCell->GetChip(), piece);
    EXPECT_EQ(second->slot.Get(), secondCell) << "its only piece was taken";
    EXPECT_EQ(secondCell->GetBlock(), second);
    ExpectGridMatchesCells();
}

TEST_F(CrowTest, AMagicalCrowEatsALineBombWithoutAnExplosionAndStays) {
    // A line bomb and a plain piece beside it: the line bomb is eaten, on any draw.
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        RestartWorld(seed);
        BuildHeld({"N2 N3 .", "O7 N1H N4"});
        auto* crow = dynamic_cast<MagicalCrow*>(At(0, 0)->GetBlock());
        ASSERT_TRUE(crow);
        Chip* bomb = ChipAt(1, 0);
        ASSERT_TRUE(bomb);
        ASSERT_EQ(bomb->chipType, ChipType::HBomb);
        // A piece's id doubles as the number of its colour goal, so the cast names the goal that
        // eating this bomb counts toward.
        const auto colour = static_cast<CollectBlockType>(bomb->id);
        OpenGoal(colour, 3);
        Chip* plain = ChipAt(0, 1);
        // This piece stands in the bomb's row. An exploding horizontal bomb would take it, so its
        // survival proves that the bomb was removed quietly.
        Chip* right = ChipAt(2, 0);

        crow->MoveCrow();
        // The attack is chosen inside MoveCrow itself: the hit count and the bomb's link to its
        // crow are set before any frame passes.
        EXPECT_EQ(gm->magicalCrowHitCount, 1);
        EXPECT_EQ(bomb->targetAttakMagicCrow.Get(), crow);
        // 0.7 s are 35 frames, so 38 leave three to spare, and the body is still hidden.
        Step(38);  // eaten 0.7 s in
        EXPECT_EQ(ChipAt(1, 0), nullptr);
        EXPECT_EQ(EarlyGoal(colour), 2) << "counted toward its colour";
        EXPECT_EQ(ChipAt(0, 1), plain);
        EXPECT_EQ(ChipAt(2, 0), right) << "no line went off";
        EXPECT_EQ(CrowAt(0, 0), crow) << "an attack is not a hop";
        EXPECT_FALSE(crow->ObjHide->activeSelf());
        // Now 63 frames have passed; the body is due at 0.7 + 0.4 = 1.1 s, which is frame 55.
        Step(25);  // the body shows 0.4 s later
        EXPECT_TRUE(crow->ObjHide->activeSelf());
    }
}

TEST_F(CrowTest, AMagicalCrowAmongPlainPiecesAndBringDownsHopsLikeACrowAFrameLater) {
    // The crow at (0, 0) has a bring-down piece above it and a plain piece to its right. Neither
    // is food, so the crow hops to one of them, and the test accepts either.
    BuildHeld({"N0D", "O7 N1"});
    auto* crow = dynamic_cast<MagicalCrow*>(At(0, 0)->GetBlock());
    ASSERT_TRUE(crow);
    crow->dir = Side::Left;  // a hop up keeps it
    ASSERT_EQ(ChipAt(0, 1)->chipType, ChipType::BringDown);
    crow->MoveCrow();
    EXPECT_EQ(gm->magicalCrowHitCount, 0);
    EXPECT_EQ(crow->CarriedChip(), nullptr) << "the hop is chosen a frame later";
    Step(1);
    Chip* carried = crow->CarriedChip();
    ASSERT_TRUE(carried);
    // While it is carried, the piece still belongs to its old cell, so that cell is where the crow
    // will end up. It has to be read before the trade.
    Slot* target = carried->GetSlot();
    Step(kHopFrames + 1);
    EXPECT_EQ(target->GetBlock(), crow);
    EXPECT_EQ(ChipAt(0, 0), carried);
    // The absolute value covers both outcomes: a hop right mirrors x, a hop up keeps it. The
    // magical crow's body is drawn at 0.8, the plain crow's at 0.9.
    EXPECT_EQ(std::abs(BodyScale(crow).x), 0.8f);
}

TEST_F(CrowTest, OneHitPerEventRemovesTheCrowAndItFliesToAnOpenGoal) {
    BuildHeld({"N2 N3", "O4 N1"});
    Crow* crow = CrowAt(0, 0);
    // The Ref turns null once the object is destroyed; the plain pointer would then dangle, so it
    // is not used after the removal.
    const engine::Ref<Crow> ref(crow);
    OpenGoal(CollectBlockType::Crow, 2);

    crow->eventCountBorn = gm->eventCount;  // as if made during this event
    crow->BlockCrush(-1, -1);
    EXPECT_FALSE(crow->destroying) << "not hit by the event it was made in";
    gm->EventCounter();
    // Two hits in one event, then a third in the next while the crow is already being destroyed.
    // Together they may lower the goal by one, from 2 to 1.
    crow->BlockCrush(-1, -1);
    crow->BlockCrush(-1, -1);
    gm->EventCounter();
    crow->BlockCrush(-1, -1);
    EXPECT_TRUE(crow->destroying);
    EXPECT_EQ(EarlyGoal(CollectBlockType::Crow), 1) << "one hit counts once";
    // The crow leaves the turn list at the hit, well before it leaves its cell, so a crow step in
    // between cannot move it.
    EXPECT_TRUE(board->listCrowBlock.empty()) << "a hit crow takes no more turns";
    EXPECT_EQ(CrowAt(0, 0), crow) << "the cell is freed after the hit effect";

    Step(kHopFrames + 1);
    EXPECT_FALSE(ref.Get());
    EXPECT_EQ(At(0, 0)->GetBlock(), nullptr);
    EXPECT_TRUE(At(0, 0)->gravity);
    EXPECT_EQ(board->boardData->blocks[0][0], IBlockType::None);
    engine::GameObject* flying = world->FindObject("Eff_Crow_remove", true);
    ASSERT_TRUE(flying);
    for (auto* sprite : flying->GetComponentsInChildren<engine::SpriteRenderer>(true))
        EXPECT_EQ(sprite->sortingLayerName, "GameEffect");
    // The second counter follows when the flying crow reaches the icon, up to 200 frames later.
    // Letting the board come to rest and looking again shows that the arrival is counted once.
    ASSERT_TRUE(StepUntil([&] { return Goal(CollectBlockType::Crow) == 1; }, 200)) << "counted on arrival";
    StepUntilQuiet();
    EXPECT_EQ(Goal(CollectBlockType::Crow), 1);
}

TEST_F(CrowTest, WithoutAnOpenGoalARemovedCrowFliesOffUpAndLeftFading) {
    struct Case {
        const char* token;
        const char* removal;
        CollectBlockType goal;
    } cases[] = {{"O4", "Eff_Crow_remove", CollectBlockType::Crow},
                 {"O7", "Eff_MC_remove", CollectBlockType::MagicalCrow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        RestartWorld(5);
        BuildHeld({std::string(c.token) + " N1"});
        Crow* crow = CrowAt(0, 0);
        ASSERT_TRUE(crow);
        const engine::Vector3 start = crow->transform().position();
        // A crow ignores hits from the event it was made in, so the count moves on before the hit.
        gm->EventCounter();
        crow->BlockCrush(-1, -1);
        Step(kHopFrames + 5);
        engine::GameObject* removal = world->FindObject(c.removal, true);
        ASSERT_TRUE(removal);
        const engine::Vector3 at = removal->transform().position();
        // Looked at in mid-flight: further left and higher than the start, with an alpha that has
        // begun to drop.
        EXPECT_LT(at.x, start.x);
        EXPECT_GT(at.y, start.y);
        auto* sprite = removal->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(sprite);
        EXPECT_LT(sprite->color.a, 1.f);
        // A goal with nothing left to collect must stay at 0 and not go below.
        EXPECT_EQ(Goal(c.goal), 0);
        EXPECT_EQ(At(0, 0)->GetBlock(), nullptr);
    }
}

TEST_F(CrowTest, ACrowHitMidHopGivesBackThePieceItCarried) {
    BuildHeld({"O4 N1"});
    Crow* crow = CrowAt(0, 0);
    Chip* piece = ChipAt(1, 0);
    crow->MoveCrow();
    Step(10);
    ASSERT_TRUE(piece->isLockOnCrowMove);
    gm->EventCounter();
    crow->BlockCrush(-1, -1);
    // The piece is unlocked and put back on its cell within the hit itself; no frame passes
    // between the call and these checks.
    EXPECT_FALSE(piece->isLockOnCrowMove);
    EXPECT_EQ(piece->transform().position(), At(1, 0)->transform().position());
    // The hop's move effect must be back in the pool by now, otherwise two objects would be
    // counted.
    EXPECT_EQ(world->pools().Find(GamePools::kGamePlaying)->CountSpawned(), 1) << "only the hit effect shows";

    // Runs to frame 70, well past frame 30 where the hop would have ended. A hop that was still
    // running would have traded the cells by then.
    Step(2 * kHopFrames);
    EXPECT_EQ(ChipAt(1, 0), piece);
    EXPECT_EQ(piece->transform().position(), At(1, 0)->transform().position());
    EXPECT_EQ(At(1, 0)->GetBlock(), nullptr);
    EXPECT_EQ(At(0, 0)->GetBlock(), nullptr);
    EXPECT_TRUE(At(0, 0)->gravity);
    ExpectGridMatchesCells();
}

}  // namespace
}  // namespace crowtest
