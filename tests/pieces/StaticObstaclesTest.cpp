// The obstacles that never move or spread, on small board records: the
// one-hit-per-event rule, the cracker's levels, the drink's colour rule, the
// milk cartons, number activation, the pocket's sides, the rescue friend and
// the rock-candy layer.
#include <functional>

#include "board/BoardFixture.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "foundation/GamePools.h"
#include "pieces/ChocolateJail.h"
#include "pieces/ConnectionObj.h"
#include "pieces/Crunky.h"
#include "pieces/FruitsBox.h"
#include "pieces/FruitsBoxDragEnable.h"
#include "pieces/MilkCarton.h"
#include "pieces/NumberChocolateBlock.h"
#include "pieces/NumberChocolateChip.h"
#include "pieces/PieceSpawn.h"
#include "pieces/Pocket.h"
#include "pieces/RainbowChipMixEffect.h"
#include "pieces/RescueFriend.h"
#include "pieces/RockCandy.h"
#include "pieces/SpriteDrink.h"

namespace boardtest {
namespace {

// Builds a small board from text rows, hits one obstacle and reads back its state, its cell and
// the goals. Most tests hit directly instead of playing a match, so they open board events
// themselves with EventCounter.
class StaticObstaclesTest : public BoardFixture {
protected:
    int& Goal(CollectBlockType kind) { return gm->countOfEachTargetCount[static_cast<size_t>(kind)]; }
    // The early count falls as soon as a piece is sure to be collected, the other when it has
    // arrived. With a flight in between they differ for a while: the pocket's early goal drops at
    // once, its goal only after the ball lands.
    int& EarlyGoal(CollectBlockType kind) { return gm->countOfEachTargetCountPreValue[static_cast<size_t>(kind)]; }
    // Sets both counts to the same start, so a later difference comes from the obstacle alone.
    void SetGoal(CollectBlockType kind, int n) { Goal(kind) = EarlyGoal(kind) = n; }
    template <class T>
    T* BlockAt(int x, int y) const {
        // Gives null for a missing cell, an empty cell or a block of another kind, so one
        // ASSERT_TRUE on the result covers all three.
        Slot* s = At(x, y);
        return s ? dynamic_cast<T*>(s->GetBlock()) : nullptr;
    }
    // The added half rounds to the nearest frame instead of cutting down: 0.25 s is 12.5 frames
    // and becomes 13.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 50 + 0.5f)); }
    // Effects in sight that draw the sprite.
    int Showing(const std::string& sprite) const {
        int n = 0;
        // Inactive objects are left out, so an effect that is parked in its pool no longer counts
        // as showing.
        for (engine::SpriteRenderer* r : world->FindAll<engine::SpriteRenderer>())
            if (r->sprite == sprite && r->gameObject().activeInHierarchy()) ++n;
        return n;
    }
};

// Runs three kinds through the same four hits: one in the event of creation, two in the next
// event, one in a third. Each kind must lose nothing, then one level, then one more if it has any
// left.
TEST_F(StaticObstaclesTest, GuardedKindsTakeOneHitPerBoardEvent) {
    struct Case {
        const char* name;
        const char* token;
        int colour;  // the crush colour that reaches the kind
        // Turns each kind's own state into a number of hits taken. The jail has no levels, so its
        // destroying flag counts as 1 and stays there; the others start at level 3 and report 3
        // minus what remains.
        std::function<int(BlockInterface*)> damage;
        int afterSecondEvent;  // damage after a hit in a later event
    } cases[] = {
        {"jail", "N1:O1", -1, [](BlockInterface* b) { return b->destroying ? 1 : 0; }, 1},
        {"cracker", "O2.3", -1, [](BlockInterface* b) { return 3 - static_cast<Crunky*>(b)->level; }, 2},
        {"drink", "O11.1.H3", 0, [](BlockInterface* b) { return 3 - static_cast<SpriteDrink*>(b)->Level; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each kind keeps the event count and the board of the last case out of
        // this one.
        RestartWorld(5);
        BuildBoard({std::string("N2 ") + c.token + " N3"});
        BlockInterface* block = At(1, 0)->GetBlock();
        ASSERT_TRUE(block);
        // Made again in the current event, as an obstacle made during an event is.
        block->Initialize();
        block->BlockCrush(c.colour, -1);
        EXPECT_EQ(c.damage(block), 0) << "hit in the event of its creation";
        // Opens a new board event. Without this call the guard would take the next hit for one of
        // the same event and ignore it.
        gm->EventCounter();
        block->BlockCrush(c.colour, -1);
        block->BlockCrush(c.colour, -1);
        EXPECT_EQ(c.damage(block), 1) << "two hits in one event";
        gm->EventCounter();
        block->BlockCrush(c.colour, -1);
        EXPECT_EQ(c.damage(block), c.afterSecondEvent) << "a hit in a new event";
    }
}

// Follows one cracker from level 3 to its end. The cell is freed in the call that takes the last
// level, while the object lives on for about a second to show its crack.
TEST_F(StaticObstaclesTest, ACrackerLosesALevelPerEventAndGoesAtTheThird) {
    BuildBoard({"N1 N2 N3", "N2 O2.3 N1"});
    auto* cracker = BlockAt<Crunky>(1, 0);
    ASSERT_TRUE(cracker);
    ASSERT_TRUE(cracker->changeAnimator);
    // Starts at 2 rather than 1, so that counting the cracker twice would show as 0 instead of 1.
    SetGoal(CollectBlockType::Crunky, 2);
    auto* sprite = cracker->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, "Crunky_HP3");
    // The reference turns null when the object is destroyed. The raw pointer cannot tell, so it is
    // not used after the steps below.
    const engine::Ref<Crunky> ref(cracker);
    // Each round opens its own event, since a second hit in the same one would be lost. The level
    // goes 2, 1, 0.
    for (int hit = 1; hit <= 3; ++hit) {
        gm->EventCounter();
        // The crush of a neighbour with no obstacle reaches the cracker.
        board->BlockCrush(0, 0, true, -1, -1);
        EXPECT_EQ(cracker->level, 3 - hit);
        // The picture is checked for the levels that remain only; at the third hit the cracker is
        // already on its way out.
        if (hit < 3) {
            EXPECT_EQ(sprite->sprite, "Crunky_HP" + std::to_string(3 - hit));
        }
    }
    EXPECT_TRUE(cracker->destroying);
    EXPECT_EQ(Goal(CollectBlockType::Crunky), 1);
    EXPECT_EQ(EarlyGoal(CollectBlockType::Crunky), 1);
    EXPECT_EQ(At(1, 0)->GetBlock(), nullptr) << "the cell lets go at once";
    EXPECT_TRUE(At(1, 0)->gravity);
    EXPECT_EQ(board->boardData->blocks[1][0], IBlockType::None);
    // The two waits bracket the crack: still there after 0.9 s, gone after 1.1 s.
    StepSeconds(0.9f);
    EXPECT_TRUE(ref.Get()) << "the object stays for its crack";
    StepSeconds(0.2f);
    EXPECT_FALSE(ref.Get());
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_TRUE(ChipAt(1, 0)) << "pieces fall into the freed cell";
}

// Covers the colour rule together with the event guard. In the token the colour counts from 1, so
// O11.3.H2 is a drink with DrinkID 2 and two levels.
TEST_F(StaticObstaclesTest, ADrinkIsHurtOnlyByItsOwnColour) {
    // Colour 2 with two levels.
    BuildBoard({"N1 N2 N3", "N3 O11.3.H2 N1"});
    auto* drink = BlockAt<SpriteDrink>(1, 0);
    ASSERT_TRUE(drink);
    EXPECT_EQ(drink->DrinkID, 2);
    EXPECT_EQ(drink->Level, 2);
    auto* sprite = drink->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(sprite->sprite, "SpriteDrink_Yellow_2");
    SetGoal(CollectBlockType::CarbonatedDrink, 2);

    gm->EventCounter();
    drink->BlockCrush(4, -1);
    EXPECT_EQ(drink->Level, 2) << "a crush of colour 4";
    // The right colour still does nothing here, because the guard notes the event before the
    // colour is compared. The order matters: comparing first would let this hit through.
    drink->BlockCrush(2, -1);
    EXPECT_EQ(drink->Level, 2) << "the event's hit went to the other colour";
    gm->EventCounter();
    // A crush may carry two colours, and a match with either one is enough.
    drink->BlockCrush(4, 2);
    EXPECT_EQ(drink->Level, 1) << "the second colour of the crush is its own";
    // The block type holds the level too, so it has to change with every lost level and not only
    // with the last.
    EXPECT_EQ(drink->blockType, IBlockType::SpriteDrink_3_HP1);
    EXPECT_EQ(sprite->sprite, "SpriteDrink_Yellow_1");
    EXPECT_EQ(Goal(CollectBlockType::CarbonatedDrink), 2);

    gm->EventCounter();
    drink->BlockCrush(2, -1);
    EXPECT_TRUE(drink->destroying);
    EXPECT_EQ(Goal(CollectBlockType::CarbonatedDrink), 1) << "the last level counts the goal";
    EXPECT_EQ(EarlyGoal(CollectBlockType::CarbonatedDrink), 1);
    EXPECT_EQ(At(1, 0)->GetBlock(), nullptr);
    EXPECT_EQ(board->boardData->blocks[1][0], IBlockType::None);
}

// Plays the wave of two rainbows over a drink of its own colour and one of another. Both start at
// level 3; the wave ignores colour and takes one level from each, and the colour crush takes a
// second from its own: 3 - 2 = 1 against 3 - 1 = 2.
TEST_F(StaticObstaclesTest, TheTwoRainbowWaveTakesALevelOfEveryDrink) {
    BuildBoard({"N1 O11.1.H3 O11.3.H3"});
    auto* own = BlockAt<SpriteDrink>(1, 0);    // colour 0, the wave's
    auto* other = BlockAt<SpriteDrink>(2, 0);  // colour 2
    ASSERT_TRUE(own && other);
    ASSERT_TRUE(StepUntilQuiet());
    // The plain piece has to leave first, so that the cell is free to take the effect as its
    // piece.
    ChipAt(0, 0)->HideChip(false);
    engine::GameObject* obj = PieceSpawn::Block(SpawnStringBlockType::RainbowRainbowMixEffect);
    ASSERT_TRUE(obj);
    auto* effect = obj->GetComponent<RainbowRainbowMixEffect>();
    // The colour and the cell are set before StartMixEffect, as the effect plays from its cell and
    // crushes in that colour.
    effect->id = 0;
    At(0, 0)->SetChip(effect);
    effect->StartMixEffect();
    // The wave starts about 2.62 s in and moves one ring every 0.1 s, so drinks one and two cells
    // away are both reached well before 3.5 s.
    StepSeconds(3.5f);
    EXPECT_EQ(other->Level, 2) << "another colour loses one level, to the wave";
    EXPECT_EQ(own->Level, 1) << "its own colour loses one to the crush and one to the wave";
}

// Cartons have no guard per event and share one milk height on the board. From -1 to the target of
// 2 takes three hits, on whichever cartons they fall, and the third removes them all.
TEST_F(StaticObstaclesTest, MilkCartonsCountEveryHitAndAllGoAtTheTarget) {
    BuildBoard({"N1 N2 N3", "O10 N2 O10"});
    auto* first = BlockAt<MilkCarton>(0, 0);
    auto* second = BlockAt<MilkCarton>(2, 0);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(board->listMilkCarton.size(), 2u);
    // A bare object stands for the bell; all this test needs is that the board's list holds it and
    // that it is destroyed at the target.
    engine::GameObject* bell = world->CreateObject("CowBell");
    board->listCowBell.push_back(bell);
    const engine::Ref<engine::GameObject> bellRef(bell);
    gm->curOreoMilkHeight = -1;
    gm->targetOreoMilkHeight = 2;

    gm->EventCounter();
    first->BlockCrush(-1, -1);
    first->BlockCrush(-1, -1);
    EXPECT_EQ(gm->curOreoMilkHeight, 1) << "two hits of one event raise two rows";
    EXPECT_FALSE(gm->canMakeOreoCracker);
    EXPECT_EQ(At(2, 0)->GetBlock(), second);

    // The first hit on this carton is the third in all, so it is the shared height and not the
    // carton's own hits that ends them.
    second->BlockCrush(-1, -1);
    EXPECT_EQ(gm->curOreoMilkHeight, 2);
    EXPECT_TRUE(gm->canMakeOreoCracker);
    EXPECT_EQ(At(0, 0)->GetBlock(), nullptr);
    EXPECT_EQ(At(2, 0)->GetBlock(), nullptr) << "every carton goes, hit or not";
    EXPECT_TRUE(board->listMilkCarton.empty());
    EXPECT_TRUE(board->listCowBell.empty());
    // Called before any step, while the removed carton's object can still be reached. The hit must
    // be ignored, or the height would pass its target.
    first->BlockCrush(-1, -1);
    EXPECT_EQ(gm->curOreoMilkHeight, 2) << "a removed carton raises no more milk";
    // The lists are emptied at once, but the bell itself is looked for only after a frame has run.
    Step();
    EXPECT_FALSE(bellRef.Get());
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_TRUE(ChipAt(0, 0) && ChipAt(2, 0));
}

// Three numbered blocks stand in a row under plain pieces. Activating number 1 swaps that block
// for a piece in the same cell and leaves 2 and 3 alone.
TEST_F(StaticObstaclesTest, ActivationTurnsOnlyTheBlockOfThatNumberIntoAPiece) {
    BuildBoard({"N1 N2 N3", "O13.1:1 O13.2:2 O13.3:3"});
    ASSERT_EQ(board->listNumberChocolate.size(), 3u);
    auto* block = BlockAt<NumberChocolateBlock>(0, 0);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetComponent<engine::SpriteRenderer>()->sprite, "NumberChocolateBlock_1");
    EXPECT_EQ(BlockAt<NumberChocolateBlock>(2, 0)->GetComponent<engine::SpriteRenderer>()->sprite,
              "NumberChocolateBlock_3");
    // An ordinary crush, even one with a colour, must not remove the block: ActiveNumberChocolate
    // is its way out.
    block->BlockCrush(0, -1);
    EXPECT_FALSE(block->destroying) << "no hit reaches it";

    gm->ActiveNumberChocolate(1);
    // The cast gives null for a plain piece, so this also checks that the cell did not simply
    // receive a falling one.
    auto* chip = dynamic_cast<NumberChocolateChip*>(ChipAt(0, 0));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->inOrder, 1);
    EXPECT_EQ(chip->colorID, 0);
    EXPECT_EQ(chip->gameObject().name(), "NumberChocolate_0x0");
    EXPECT_EQ(At(0, 0)->GetBlock(), nullptr);
    EXPECT_TRUE(BlockAt<NumberChocolateBlock>(1, 0));
    EXPECT_TRUE(BlockAt<NumberChocolateBlock>(2, 0));
    // Letting the board settle shows that the new piece holds its cell and that nothing falls in
    // over it.
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_EQ(ChipAt(0, 0), chip) << "the cell keeps its new piece";
    ExpectGridMatchesCells();
}

// A candy that rolls to the right comes in through the pocket's left side, so each direction is
// paired with the effect of the opposite side.
TEST_F(StaticObstaclesTest, APocketShowsTheCandyEnteringFromTheSideItRolledFrom) {
    struct Case {
        Side rolled;
        std::string shown;
    } cases[] = {
        {Side::Right, "PocketGoalIn_Left"},
        {Side::Top, "PocketGoalIn_Bottom"},
        {Side::Left, "PocketGoalIn_Right"},
        {Side::Bottom, "PocketGoalIn_Top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rolled));
        RestartWorld(7);
        BuildBoard({"N1 O12 N2"});
        auto* pocket = BlockAt<Pocket>(1, 0);
        ASSERT_TRUE(pocket);
        EXPECT_EQ(pocket->blockType, IBlockType::Pocket);
        SetGoal(CollectBlockType::PocketCandy, 2);
        pocket->GoalIn(c.rolled);
        EXPECT_EQ(Showing(c.shown), 1);
        // Looks at the other three sides as well, so that an effect shown on two sides at once
        // would fail.
        for (const Case& other : cases)
            if (other.shown != c.shown) {
                EXPECT_EQ(Showing(other.shown), 0) << other.shown;
            }
        EXPECT_EQ(EarlyGoal(CollectBlockType::PocketCandy), 1);
        // The effect and the flying ball both end within these 2 s. Only then does the goal follow
        // the early goal, which fell at once.
        StepSeconds(2.f);
        EXPECT_EQ(Showing(c.shown), 0) << "the effect went back to its pool";
        EXPECT_EQ(Goal(CollectBlockType::PocketCandy), 1) << "the ball arrived";
        EXPECT_EQ(At(1, 0)->GetBlock(), pocket) << "the pocket stays";
    }
}

// Unlike the cracker, the friend keeps its cell until its flight has ended, so pieces above cannot
// fall in before that.
TEST_F(StaticObstaclesTest, AFriendIsRescuedOnceAndItsFlightGoesBackToItsPool) {
    BuildBoard({"N1 N2 N3", "N2 O5 N1"});
    auto* rescued = BlockAt<RescueFriend>(1, 0);
    ASSERT_TRUE(rescued);
    ASSERT_EQ(board->remainRescueFriendInBoard, 1);
    SetGoal(CollectBlockType::RescueFriend, 2);
    engine::Pool& effects = *world->pools().Find(GamePools::kGameEffect);
    const std::string& collect = PieceSpawn::EffectName(SpawnStringEffectType::RescueFriendCollect);

    rescued->Rescue();
    // The second call comes while the first rescue is still playing and must change nothing, or
    // the early goal would fall from 2 to 0.
    rescued->Rescue();
    EXPECT_EQ(EarlyGoal(CollectBlockType::RescueFriend), 1) << "once";
    EXPECT_EQ(Showing("RescueFriendCrush"), 1);
    EXPECT_EQ(Showing("RescueFriendCollect"), 1);
    EXPECT_EQ(At(1, 0)->GetBlock(), rescued) << "the friend waits for its flight";
    StepSeconds(3.f);
    EXPECT_EQ(Goal(CollectBlockType::RescueFriend), 1);
    EXPECT_EQ(board->remainRescueFriendInBoard, 0);
    // Counts the parked objects of this one effect, which shows that it was returned for reuse and
    // not destroyed.
    EXPECT_EQ(effects.CountParked(collect), 1) << "the collect effect is back in its pool";
    EXPECT_EQ(At(1, 0)->GetBlock(), nullptr);
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_TRUE(ChipAt(1, 0)) << "pieces fall into the freed cell";
}

// With no template for the crush effect, the rescue has nothing to wait for: the block leaves its
// cell at once, and both goals and the count of friends on the board still go down.
TEST_F(StaticObstaclesTest, AFriendWithoutACrushEffectIsStillRemovedAndCounted) {
    engine::Templates::Unregister(PieceSpawn::EffectName(SpawnStringEffectType::RescueFriendCrush));
    BuildBoard({"N1 N2 N3", "N2 O5 N1"});
    auto* rescued = BlockAt<RescueFriend>(1, 0);
    ASSERT_TRUE(rescued);
    SetGoal(CollectBlockType::RescueFriend, 1);
    // Starts after the board is built, so the single error counted below comes from the rescue.
    engine::LogCapture log;
    rescued->Rescue();
    EXPECT_EQ(At(1, 0)->GetBlock(), nullptr) << "removed at once";
    StepSeconds(3.f);
    EXPECT_EQ(Goal(CollectBlockType::RescueFriend), 0);
    EXPECT_EQ(EarlyGoal(CollectBlockType::RescueFriend), 0);
    EXPECT_EQ(board->remainRescueFriendInBoard, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "the missing effect is named once";
}

// The object is put together by hand and placed in a cell without a block. Its cell is freed in
// the call itself, while the object flies on to the goal.
TEST_F(StaticObstaclesTest, AConnectionObjectLeavesItsCellOnceAndFliesToItsGoal) {
    BuildBoard({"N1 N2 N3", "N2 E N1"});
    engine::GameObject* obj = world->CreateObject("Connection");
    obj->AddComponent<engine::SpriteRenderer>()->sortingLayerName = "Block";
    auto* connection = obj->AddComponent<ConnectionObj>();
    Slot* cell = At(1, 0);
    // The slot is set before Initialize and the block is handed to the cell last, so that both
    // sides point at each other before the test goes on.
    connection->slot = cell;
    connection->Initialize();
    cell->SetBlock(connection);
    // A cell held by this block has its gravity off; giving it back is what lets pieces fall in
    // again after the rescue.
    EXPECT_FALSE(cell->gravity);
    SetGoal(CollectBlockType::MarzipathConnect, 2);
    const engine::Ref<engine::GameObject> ref(obj);

    connection->Rescue();
    connection->Rescue();
    EXPECT_EQ(cell->GetBlock(), nullptr);
    EXPECT_TRUE(cell->gravity);
    EXPECT_EQ(obj->GetComponent<engine::SpriteRenderer>()->sortingLayerName, "GameEffect") << "drawn above the board";
    StepSeconds(3.f);
    EXPECT_FALSE(ref.Get()) << "its flight takes it";
    EXPECT_EQ(Goal(CollectBlockType::MarzipathConnect), 1) << "counted once";
}

// Compares the drag component on a box with the same component on a plain piece, then takes the
// box away as a drag would.
TEST_F(StaticObstaclesTest, AFruitsBoxHoldsItsCellUntilTheDragRemovesIt) {
    BuildBoard({"N1 N2 N3", "N2 E N1"});
    engine::GameObject* obj = world->CreateObject("FruitsBox");
    // The object stays off while it is put together, so that when it is switched on the box has
    // its type and the drag component has the box beside it.
    obj->SetActive(false);
    auto* box = obj->AddComponent<FruitsBox>();
    box->blockType = IBlockType::FruitsBox;
    auto* drag = obj->AddComponent<FruitsBoxDragEnable>();
    obj->SetActive(true);
    Slot* cell = At(1, 0);
    box->slot = cell;
    box->Initialize();
    cell->SetBlock(box);
    auto* pieceDrag = ChipAt(0, 1)->gameObject().AddComponent<FruitsBoxDragEnable>();
    // A frame passes before putType is read. Nothing in the test sets it: it comes from what else
    // is on the object, a box or a piece.
    Step();
    EXPECT_EQ(drag->putType, FruitsBoxDragEnable::PutType::FruitsBox);
    EXPECT_EQ(pieceDrag->putType, FruitsBoxDragEnable::PutType::Chip);
    // Stores the cell that the object stands in at this moment, found through the box for one and
    // through the piece for the other.
    drag->SetParentSlot();
    pieceDrag->SetParentSlot();
    EXPECT_EQ(drag->parentSlot.Get(), cell);
    EXPECT_EQ(pieceDrag->parentSlot.Get(), At(0, 1));
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_EQ(ChipAt(1, 0), nullptr) << "no piece falls into the box's cell";

    const engine::Ref<engine::GameObject> ref(obj);
    // Frees the cell in the call and shows the crush effect; the object itself goes with the next
    // frame.
    box->RemoveBlock();
    EXPECT_EQ(cell->GetBlock(), nullptr);
    EXPECT_TRUE(cell->gravity);
    EXPECT_EQ(Showing("BlockCrush"), 1);
    Step();
    EXPECT_FALSE(ref.Get()) << "a box from no pool is destroyed";
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_TRUE(ChipAt(1, 0));
}

// The layer draws with two renderers: the tile shows the level that remains, the effect the level
// just lost. Crush returns true only for the hit that takes the last level, and that hit lowers
// both goals.
TEST_F(StaticObstaclesTest, RockCandyShowsEachLostLevelAndCountsTheLast) {
    BuildBoard({"N1:B2 N2"});
    RockCandy* rock = At(0, 0)->rockCandy.Get();
    ASSERT_TRUE(rock);
    ASSERT_TRUE(rock->tileRenderer && rock->effectRenderer);
    StepSeconds(0.6f);
    EXPECT_EQ(rock->Level(), 2);
    EXPECT_EQ(rock->tileRenderer->sprite, "RockCandy_lv2");
    SetGoal(CollectBlockType::RockCandy, 1);

    EXPECT_FALSE(rock->Crush());
    EXPECT_EQ(rock->Level(), 1);
    EXPECT_EQ(rock->tileRenderer->sprite, "RockCandy_lv1") << "the tile shows the new level at once";
    EXPECT_EQ(rock->effectRenderer->sprite, "RockCandy_lv2") << "while the lost one shrinks over it";
    StepSeconds(0.6f);
    // Once the shrinking ends, the effect renderer is emptied and set back to full size, so the
    // next lost level starts from a scale of 1.
    EXPECT_TRUE(rock->effectRenderer->sprite.empty());
    EXPECT_EQ(rock->effectRenderer->transform().localScale().x, 1.f);

    EXPECT_TRUE(rock->Crush());
    EXPECT_EQ(Goal(CollectBlockType::RockCandy), 0);
    EXPECT_EQ(EarlyGoal(CollectBlockType::RockCandy), 0);
    // Looks in the middle of the shrinking: 13 frames in, the tile is smaller than full size but
    // not yet gone.
    StepSeconds(0.25f);
    EXPECT_LT(rock->transform().localScale().x, 1.f) << "the whole tile shrinks away";
    StepSeconds(0.35f);
    // The tile ends hidden by its renderer and not by its size, as the scale is back at 1.
    EXPECT_FALSE(rock->tileRenderer->enabled());
    EXPECT_EQ(rock->transform().localScale().x, 1.f);
    // A further hit on the empty layer reports false, so a caller that goes by the result does not
    // take it for another cleared tile.
    EXPECT_FALSE(rock->Crush()) << "nothing left to crush";
}

}  // namespace
}  // namespace boardtest
