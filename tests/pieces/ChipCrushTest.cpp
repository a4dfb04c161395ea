// The crush entry of a piece, its removal without explosion, the merge into
// a new special, the holder link, and the kinds whose crush hands the cell
// to an effect or that leave the board through an exit.
#include <set>

#include "PieceFixture.h"
#include "pieces/BlockInterface.h"
#include "pieces/BringDownChip.h"
#include "pieces/CandyChip.h"
#include "pieces/NumberChocolateChip.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SimpleChip.h"
#include "pieces/SmallCandyMixEffect.h"

namespace piecetest {
namespace {

using game::CollectBlockType;
using game::Side;

// An obstacle that only counts the hits it takes.
class CountingBlock : public game::BlockInterface {
public:
    void BlockCrush(int fromCrushId, int /*subId*/) override {
        ++hits;
        lastCrushId = fromCrushId;
    }
    int hits = 0;
    int lastCrushId = -2;
};

class ChipCrushTest : public PieceFixture {
protected:
    CountingBlock* PutBlock(int x, int y) {
        auto* block = world->CreateObject("Block")->AddComponent<CountingBlock>();
        block->slot = Cell(x, y);
        Cell(x, y)->SetBlock(block);
        return block;
    }
};

TEST_F(ChipCrushTest, PlainPieceIsMatchingForItsEffectAndThenLeavesItsCell) {
    Build({"N1 N2 N3"});
    ASSERT_TRUE(Settle());
    Chip* chip = At(1, 0);
    ASSERT_EQ(chip->id, 1);
    EXPECT_TRUE(Crush(1, 0, Side::Null) == false);  // no obstacle took it
    EXPECT_TRUE(chip->destroing);
    EXPECT_EQ(gm->matching, 1);
    EXPECT_EQ(Pool(game::GamePools::kGameEffect).CountSpawned(), 1);  // the orange crush effect
    Step(7);
    EXPECT_EQ(At(1, 0), chip);  // 0.15 s on the board
    Step(1);
    EXPECT_FALSE(At(1, 0));
    EXPECT_EQ(ChipGrid(1, 0), -1);
    EXPECT_EQ(gm->matching, 0);
    EXPECT_TRUE(Parked(chip));
    Step(50);
    EXPECT_EQ(Pool(game::GamePools::kGameEffect).CountSpawned(), 0);
    // A second crush of the emptied cell finds nothing.
    Crush(1, 0);
    EXPECT_EQ(gm->matching, 0);
}

TEST_F(ChipCrushTest, ExtraMovePieceAddsFiveMovesOnlyWhenDestroyed) {
    Build({"N1 N2"});
    ASSERT_TRUE(Settle());
    auto* plus = dynamic_cast<game::SimpleChip*>(board->AddPowerup(0, 0, game::Powerup::Plus5Move, -1));
    auto* hidden = dynamic_cast<game::SimpleChip*>(board->AddPowerup(1, 0, game::Powerup::Plus5Move, -1));
    ASSERT_TRUE(plus && hidden);
    EXPECT_TRUE(plus->increaseMoveCount);
    ASSERT_TRUE(Settle());
    const int moves = gm->MoveCount();
    hidden->HideChip(true);
    EXPECT_EQ(gm->MoveCount(), moves);
    Crush(0, 0);
    EXPECT_EQ(gm->MoveCount(), moves + 5);
}

TEST_F(ChipCrushTest, ObstacleOnTheCellTakesTheHitFirst) {
    Build({"N0D", "N2", "N1"});
    ASSERT_TRUE(Settle());
    CountingBlock* bottom = PutBlock(0, 0);
    CountingBlock* middle = PutBlock(0, 1);
    CountingBlock* top = PutBlock(0, 2);
    Chip* plain = At(0, 0);
    plain->DestroyChip(3, Side::Left, false);
    EXPECT_EQ(bottom->hits, 1);
    EXPECT_EQ(bottom->lastCrushId, 3);
    EXPECT_FALSE(plain->destroing);

    // An obstacle already on its way out lets the hit reach the piece.
    bottom->destroying = true;
    plain->DestroyChip(-1, Side::Null, false);
    EXPECT_TRUE(plain->destroing);
    EXPECT_EQ(bottom->hits, 1);

    // So does a crush that passes obstacles by.
    At(0, 1)->DestroyChip(-1, Side::Null, true);
    EXPECT_TRUE(At(0, 1)->destroing);
    EXPECT_EQ(middle->hits, 0);

    // A crush of a cell whose piece cannot be crushed still hits its obstacle.
    Crush(0, 2);
    EXPECT_EQ(top->hits, 1);
    EXPECT_FALSE(At(0, 2)->destroing);
}

TEST_F(ChipCrushTest, CrushIgnoresPiecesThatCannotOrMustNotBeDestroyed) {
    Build({"N1 N2 N0D"});
    ASSERT_TRUE(Settle());
    Chip* detached = At(0, 0);
    detached->ParentRemove();
    detached->DestroyChip(-1, Side::Null, true);
    EXPECT_FALSE(detached->destroing);

    Chip* bringDown = At(2, 0);
    EXPECT_FALSE(bringDown->destroyable);
    bringDown->DestroyChip(-1, Side::Null, true);
    EXPECT_FALSE(bringDown->destroing);
    EXPECT_EQ(At(2, 0), bringDown);

    Chip* twice = At(1, 0);
    twice->DestroyChip(-1, Side::Null, true);
    twice->DestroyChip(-1, Side::Null, true);
    EXPECT_EQ(gm->matching, 1);
}

TEST_F(ChipCrushTest, HideChipRemovesAtOnceAndCollectsOnlyWhenAsked) {
    Build({"N1 N2 N3 N0W"});
    ASSERT_TRUE(Settle());
    EarlyGoal(CollectBlockType::NormalRed) = 5;
    EarlyGoal(CollectBlockType::NormalOrange) = 5;
    Chip* red = At(0, 0);
    red->HideChip(true);
    EXPECT_TRUE(Parked(red));
    EXPECT_FALSE(At(0, 0));
    EXPECT_EQ(EarlyGoal(CollectBlockType::NormalRed), 4);
    red->HideChip(true);  // already removed: nothing
    EXPECT_EQ(EarlyGoal(CollectBlockType::NormalRed), 4);
    At(1, 0)->HideChip(false);
    EXPECT_EQ(EarlyGoal(CollectBlockType::NormalOrange), 5);
    At(3, 0)->HideChip(true);  // no colour, no token
    EXPECT_FALSE(At(3, 0));
}

TEST_F(ChipCrushTest, MergingPieceIsCountedOnceAndCannotBeCrushed) {
    Build({"N1 N1 N1"});
    ASSERT_TRUE(Settle());
    EarlyGoal(CollectBlockType::NormalRed) = 5;
    Chip* merging = At(0, 0);
    merging->CombineBomb(2, 0);
    EXPECT_EQ(EarlyGoal(CollectBlockType::NormalRed), 4);
    Crush(0, 0);  // a blast during the merge does not count it again
    EXPECT_FALSE(merging->destroing);
    EXPECT_EQ(EarlyGoal(CollectBlockType::NormalRed), 4);
    EXPECT_EQ(gm->matching, 0);
    Step(4);
    EXPECT_GT(merging->transform().position().x, Cell(0, 0)->transform().position().x);
    Step(5);
    EXPECT_TRUE(Parked(merging));
    EXPECT_FALSE(At(0, 0));
    EXPECT_EQ(EarlyGoal(CollectBlockType::NormalRed), 4);
}

// A piece whose holder link is stale must not empty the cell that holds
// another piece now.
TEST_F(ChipCrushTest, StaleHolderLinkLeavesTheOtherPieceAlone) {
    Build({"N1 N2"});
    ASSERT_TRUE(Settle());
    Chip* left = At(0, 0);
    Chip* right = At(1, 0);
    Cell(0, 0)->SetChip(nullptr);  // the removed piece keeps its link
    Cell(0, 0)->SetChip(right);
    ASSERT_TRUE(left->parentSlot);
    left->ParentRemove();
    EXPECT_EQ(At(0, 0), right);
    EXPECT_EQ(ChipGrid(0, 0), 1);
    EXPECT_FALSE(left->parentSlot);
}

TEST_F(ChipCrushTest, NumberedChocolateLowersMatchingOnceAndWakesTheNextNumber) {
    Build({"E N1"});
    ASSERT_TRUE(Settle());
    auto* chocolate = game::PieceSpawn::Block(game::SpawnStringBlockType::NumberChocolate)
                          ->GetComponent<game::NumberChocolateChip>();
    chocolate->transform().SetPosition(Cell(0, 0)->transform().position());
    Cell(0, 0)->SetChip(chocolate);
    chocolate->Initialize(2, 3);
    EXPECT_EQ(chocolate->id, 2);
    EXPECT_EQ(chocolate->spriteRenderer->sprite, "NumberChocolate_Yellow_3");
    {
        engine::LogCapture log;
        chocolate->Initialize(6, 3);  // from level data: out of range
        EXPECT_TRUE(log.Contains("FennickGame NumberChocolateChip Initialize"));
        EXPECT_EQ(chocolate->id, 2);
    }
    ASSERT_TRUE(Settle());
    Goal(CollectBlockType::NumberChocolate) = 2;
    EarlyGoal(CollectBlockType::NumberChocolate) = 2;
    At(1, 0)->SetIsMatching(true);  // another piece at work meanwhile
    Crush(0, 0);
    EXPECT_EQ(gm->matching, 2);
    ASSERT_TRUE(StepUntil([&] { return Parked(chocolate); }, 20));
    Step();
    EXPECT_EQ(gm->matching, 1);
    EXPECT_EQ(Goal(CollectBlockType::NumberChocolate), 1);
    EXPECT_EQ(EarlyGoal(CollectBlockType::NumberChocolate), 1);
    EXPECT_FALSE(At(0, 0));
}

// A crushed candy makes way for a rolling candy that rolls across the hit.
TEST_F(ChipCrushTest, CrushedCandyRollsAcrossTheHit) {
    Build({"N0L"});
    ASSERT_TRUE(Settle());
    struct Case {
        Side hit;
        std::set<Side> rolls;
    } cases[] = {
        {Side::Left, {Side::Top, Side::Bottom}},
        {Side::Top, {Side::Right, Side::Left}},
        {Side::Null, {Side::Top, Side::Bottom, Side::Right, Side::Left}},
        {Side::TopRight, {Side::TopRight}},
    };
    for (const Case& c : cases) {
        std::set<Side> seen;
        for (int i = 0; i < 40; ++i) {
            if (!At<game::CandyChip>(0, 0)) board->AddPowerup(0, 0, game::Powerup::CandyChip, -1);
            ASSERT_TRUE(Settle());
            Crush(0, 0, c.hit);
            auto rolls = world->FindAll<game::SmallCandyMixEffect>(true);
            ASSERT_EQ(rolls.size(), 1u);
            seen.insert(rolls.front()->rollingDirection);
        }
        EXPECT_EQ(seen, c.rolls) << static_cast<int>(c.hit);
    }
    // Alone on its board the candy rolls nowhere: it is gone and the board rests.
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(At(0, 0));
    EXPECT_EQ(gm->matching, 0);
}

TEST_F(ChipCrushTest, CrushedRainbowGivesItsCellToItsEffectAndTheBoardRests) {
    Build({"N0W N2"});
    ASSERT_TRUE(Settle());
    Chip* rainbow = At(0, 0);
    ASSERT_EQ(rainbow->chipType, game::ChipType::RainbowBomb);
    Crush(0, 0, Side::Null, 1);
    EXPECT_TRUE(Parked(rainbow));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(At(0, 0));
    EXPECT_EQ(gm->matching, 0);
    EXPECT_FALSE(At(1, 0));  // the piece of the crush's colour went with its spark
}

TEST_F(ChipCrushTest, BringDownObjectIsCollectedOnlyAtRestOnAnExit) {
    // (0, 1) is an exit that a falling object only passes; (1, 0) one it lands on.
    Build({"N0D N1", "E:BDE N0D", "E N2:BDE"}, game::GoalTarget::BringDown);
    gm->targetBringDownRemainCount = 2;
    EarlyGoal(CollectBlockType::BringDown) = 2;
    Chip* passing = At(0, 2);
    Chip* resting = At(1, 1);
    Crush(1, 0);
    ASSERT_TRUE(StepUntil([&] { return resting->destroing; }, 100));
    EXPECT_EQ(gm->targetBringDownRemainCount, 1);
    EXPECT_EQ(EarlyGoal(CollectBlockType::BringDown), 1);
    EXPECT_EQ(gm->matching, 1);
    ASSERT_TRUE(StepUntil([&] { return Parked(resting); }, 200));
    EXPECT_EQ(gm->matching, 0);
    EXPECT_NE(At(1, 0), resting);
    EXPECT_EQ(At(0, 0), passing);
    EXPECT_FALSE(passing->destroing);
    EXPECT_EQ(gm->targetBringDownRemainCount, 1);
}

TEST_F(ChipCrushTest, BringDownWaitsWhileTheLevelIsNotPlaying) {
    Build({"N0D:BDE"}, game::GoalTarget::BringDown);
    gm->isPlaying = false;
    gm->isGameResult = true;  // falls still run
    Step(10);
    EXPECT_FALSE(At(0, 0)->destroing);
    gm->isPlaying = true;
    Step();
    EXPECT_TRUE(At(0, 0)->destroing);
}

TEST_F(ChipCrushTest, CrackerIsTakenEvenWhilePassingAnExit) {
    Build({"N0O", "E:BDE", "E"}, game::GoalTarget::CollectCracker);
    gm->targetBringDownRemainCount = 1;
    Goal(CollectBlockType::OreoCracker) = 1;
    EarlyGoal(CollectBlockType::OreoCracker) = 1;
    Chip* cracker = At(0, 2);
    ASSERT_TRUE(StepUntil([&] { return Parked(cracker); }, 100));
    EXPECT_EQ(gm->targetBringDownRemainCount, 0);
    EXPECT_EQ(Goal(CollectBlockType::OreoCracker), 0);
    EXPECT_EQ(EarlyGoal(CollectBlockType::OreoCracker), 0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CountPieces(), 0);
}

}  // namespace
}  // namespace piecetest
