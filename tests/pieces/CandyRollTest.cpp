// The rolling candy: where a roll stops, what it crushes and when, the
// pocket, the large candy made when a roll meets a candy, the follow-up of a
// candy swapped with a bomb, and that a roll never leaves the level busy.
#include <map>

#include "board/BoardFixture.h"
#include "engine/SpriteRenderer.h"
#include "pieces/CandyChip.h"
#include "pieces/LargeCandyMixEffect.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SmallCandyAfterMixEffect.h"
#include "pieces/SmallCandyMixEffect.h"

namespace boardtest {
namespace {

// Fixture for the rolls. A test usually lands a board, takes a snapshot, starts a roll with Place
// or Roll and steps until gm->rolling is back at zero, then compares the rows through Hits. The
// snapshot has to come before Place, which already crushes the candy in the start cell.
class CandyRollTest : public BoardFixture {
protected:
    void BuildLanded(const std::vector<std::string>& rows) {
        BuildBoard(rows);
        // Rolls start from a board at rest, so that pieces still falling or matching are not
        // mistaken for hits of the roll.
        ASSERT_TRUE(StepUntilQuiet());
    }
    // The candy at (x, y) makes way for a roll of the given kind, as a drag does.
    template <class T = SmallCandyMixEffect>
    T* Place(int x, int y, SpawnStringBlockType kind = SpawnStringBlockType::SmallCandyMixEffect) {
        // T has to be a component of the object that kind makes. If it is not, the result is null
        // and the cell gets no roll, though its candy is already crushed. A piece that is not a
        // candy is left alone and just replaced in the cell by SetChip. The position is set before
        // the roll is handed to the cell.
        Slot* cell = At(x, y);
        if (auto* candy = dynamic_cast<CandyChip*>(cell->GetChip())) candy->CrushCandyChip();
        engine::GameObject* obj = PieceSpawn::Block(kind);
        T* roll = obj ? obj->GetComponent<T>() : nullptr;
        if (!roll) return nullptr;
        roll->transform().SetPosition(cell->transform().position());
        cell->SetChip(roll);
        return roll;
    }
    SmallCandyMixEffect* Roll(int x, int y, Side side) {
        SmallCandyMixEffect* roll = Place(x, y);
        if (roll) roll->Rolling(side);
        return roll;
    }
    // Counts sprite renderers on active objects with the pool's name for that kind, so an effect
    // returned to its pool and switched off no longer counts.
    int ActiveCount(SpawnStringBlockType kind) {
        int n = 0;
        for (auto* sprite : world->FindAll<engine::SpriteRenderer>())
            if (sprite->gameObject().name() == PieceSpawn::BlockName(kind)) ++n;
        return n;
    }
    // Remembers the pieces standing now, to tell later which were hit.
    void Snapshot() {
        // References rather than pointers, because crushed pieces may be destroyed before the rows
        // are compared.
        original.clear();
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) original[{x, y}] = engine::Ref<Chip>(ChipAt(x, y));
    }
    // Row y since the snapshot: '#' where the piece then standing was
    // crushed, 'o' where it is untouched, '.' where there was none.
    std::string Hits(int y, int width) {
        std::string s;
        for (int x = 0; x < width; ++x) {
            // A null reference has two meanings. One equal to an empty reference never held a
            // piece and gives '.', while one that did hold a piece since destroyed gives '#'. The
            // mark follows the piece and not the cell: a piece that merely fell elsewhere stays
            // 'o', and a new piece in the cell is not looked at.
            const engine::Ref<Chip>& ref = original[{x, y}];
            Chip* chip = ref.Get();
            if (!chip && ref == engine::Ref<Chip>()) s += '.';
            else s += (!chip || chip->destroing || !chip->gameObject().activeInHierarchy()) ? '#' : 'o';
        }
        return s;
    }
    // Gives up quietly after maxFrames, so callers have to check gm->rolling themselves.
    void RollOut(int maxFrames = 400) {
        for (int frame = 0; frame < maxFrames && gm->rolling > 0; ++frame) Step();
    }
    std::map<std::pair<int, int>, engine::Ref<Chip>> original;
};

TEST_F(CandyRollTest, TheRollAimsUpToNineCellsTowardsItsSideWithinTheBoard) {
    struct Case {
        Side side;
        int x, y, tx, ty;
    } cases[] = {
        {Side::Top, 2, 3, 2, 6},    {Side::Bottom, 2, 3, 2, 0}, {Side::Right, 2, 3, 6, 3},
        {Side::Left, 2, 3, 0, 3},   {Side::Top, 4, 6, 4, 6},    {Side::TopRight, 2, 3, 2, 3},
    };
    for (const Case& c : cases) {
        // The start goes in through x and y and the target comes out through them, hence the
        // copies. On this 7 by 7 board nine cells up from (2,3) is cut to y = 6, a roll already on
        // the top row stays put, and a diagonal side leaves both values alone.
        int x = c.x, y = c.y;
        SmallCandyMixEffect::RollTarget(c.side, 7, 7, x, y);
        EXPECT_EQ(x, c.tx) << static_cast<int>(c.side);
        EXPECT_EQ(y, c.ty) << static_cast<int>(c.side);
    }
    // The large band keeps one row or column to spare on the far side.
    int x = 2, y = 3;
    LargeCandyMixEffect::RollTarget(Side::Right, 7, 7, x, y);
    // The small roll would go on to 6. The band is three cells wide, so with its centre at 5 it
    // already reaches the last column.
    EXPECT_EQ(x, 5);
    // Only x needs resetting: the roll to the right left y at 3.
    x = 2;
    LargeCandyMixEffect::RollTarget(Side::Bottom, 7, 7, x, y);
    EXPECT_EQ(y, 1);
}

TEST_F(CandyRollTest, ARollCrushesOneCellEveryFifthOfASecondAndEndsAtTheEdge) {
    BuildLanded({"N0L N1 N2 N3 N4"});
    Snapshot();
    SmallCandyMixEffect* roll = Roll(0, 0, Side::Right);
    ASSERT_TRUE(roll);
    EXPECT_EQ(gm->rolling, 1);
    EXPECT_FALSE(gm->CanIWait());
    // The start cell is crushed by the call itself, before a frame has passed, so the first row
    // seen is "#oooo".
    std::vector<std::string> seen{Hits(0, 5)};
    std::vector<int> at{0};
    for (int frame = 1; frame < 100 && gm->rolling > 0; ++frame) {
        Step();
        if (Hits(0, 5) != seen.back()) {
            seen.push_back(Hits(0, 5));
            at.push_back(frame);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"#oooo", "##ooo", "###oo", "####o", "#####"}));
    // The loop starts at 2 because the time from the start to the first crossed cell is not held
    // to the 10-frame rhythm; the gaps after it are.
    for (size_t i = 2; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 10) << "one cell every 0.2 s at 50 fps";
    EXPECT_EQ(gm->rolling, 0);
    EXPECT_FALSE(roll->gameObject().activeInHierarchy()) << "the effect went back to its pool";
    EXPECT_EQ(ActiveCount(SpawnStringBlockType::SmallCandyRolling), 0);
    EXPECT_TRUE(StepUntilQuiet());
}

TEST_F(CandyRollTest, ARollStopsBeforeAHoleOrAnUncrushableCell) {
    // In both cases the roll crosses (1,0) and stops there, as (2,0) cannot be entered. The hole
    // shows as '.' since no piece stood there, the uncrushable cell as 'o'.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int uncrushableX;
        std::string hits;
    } cases[] = {
        {"a hole", {"N0L N1 . N2 N3"}, -1, "##.oo"},
        {"an uncrushable cell", {"N0L N1 N2 N3 N4"}, 2, "##ooo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildLanded(c.rows);
        // Set after landing and before the roll, which has to find the flag when it looks for its
        // stopping cell.
        if (c.uncrushableX >= 0) At(c.uncrushableX, 0)->canBeCrush = false;
        Snapshot();
        ASSERT_TRUE(Roll(0, 0, Side::Right));
        RollOut();
        EXPECT_EQ(gm->rolling, 0);
        EXPECT_EQ(Hits(0, 5), c.hits);
        EXPECT_TRUE(StepUntilQuiet());
        RestartWorld(3);
    }
}

TEST_F(CandyRollTest, ARollIntoAPocketCountsOnePocketCandyAndGoesNoFurther) {
    BuildLanded({"N0L N1 O12 N3"});
    // Two counters follow the same goal. The PreValue one drops as soon as the roll enters the
    // pocket, the other when the flying ball arrives, so both start at 1 and are checked at
    // different times.
    gm->countOfEachTargetCount[static_cast<size_t>(CollectBlockType::PocketCandy)] = 1;
    gm->countOfEachTargetCountPreValue[static_cast<size_t>(CollectBlockType::PocketCandy)] = 1;
    ASSERT_TRUE(Roll(0, 0, Side::Right));
    for (int frame = 0; frame < 100 && gm->rolling > 0; ++frame) Step();
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[static_cast<size_t>(CollectBlockType::PocketCandy)], 0);
    EXPECT_TRUE(ChipAt(3, 0)) << "the cell beyond the pocket is untouched";
    EXPECT_TRUE(At(2, 0)->GetBlock()) << "the pocket stays";
    // Six seconds for the ball, which is still flying after the roll has ended.
    for (int frame = 0; frame < 300; ++frame) Step();
    EXPECT_EQ(gm->countOfEachTargetCount[static_cast<size_t>(CollectBlockType::PocketCandy)], 0)
        << "the ball reached the goal";
}

TEST_F(CandyRollTest, ADiagonalRollEndsAtOnceAndLeavesNothingBehind) {
    BuildLanded({"N1 N2", "N0L N3"});
    SmallCandyMixEffect* roll = Roll(0, 0, Side::TopRight);
    ASSERT_TRUE(roll);
    // No Step has run yet. A diagonal side gives the start cell as its own target, so the roll
    // crushes that cell, returns its effect, stops its sound and gives back the busy count within
    // the call to Rolling.
    EXPECT_FALSE(ChipAt(0, 0)) << "its start cell is crushed";
    EXPECT_EQ(gm->rolling, 0);
    EXPECT_FALSE(roll->gameObject().activeInHierarchy());
    EXPECT_FALSE(roll->rollingSound.IsPlaying());
    EXPECT_EQ(ActiveCount(SpawnStringBlockType::SmallCandyRolling), 0);
    EXPECT_TRUE(ChipAt(1, 0) && ChipAt(0, 1) && ChipAt(1, 1));
}

TEST_F(CandyRollTest, ARollThatMeetsACandyBecomesALargeCandyInTheCellBefore) {
    // Five columns, three rows; the roll starts at (0,1) and meets the candy at (3,1).
    BuildLanded({"N1 N2 N3 N4 N1", "N0L N3 N4 N0L N2", "N2 N1 N2 N3 N4"});
    Snapshot();
    ASSERT_TRUE(Roll(0, 1, Side::Right));
    LargeCandyMixEffect* large = nullptr;
    for (int frame = 0; frame < 100 && !large; ++frame) {
        Step();
        // The large candy is looked for after each step, so it is caught on the frame it appears,
        // before its opening crushes anything.
        for (auto* l : world->FindAll<LargeCandyMixEffect>())
            if (l->gameObject().activeInHierarchy()) large = l;
    }
    ASSERT_TRUE(large);
    EXPECT_EQ(large->startSlotX, 2);
    EXPECT_EQ(large->startSlotY, 1);
    // The count must not touch zero during the handover, or the level would look idle between the
    // two rolls and the turn could end.
    EXPECT_EQ(gm->rolling, 1) << "the small roll handed over to the large one";
    EXPECT_EQ(Hits(0, 5), "ooooo") << "nothing below crushed before the opening";
    EXPECT_EQ(Hits(1, 5), "####o") << "the start, the two cells crossed and the candy met";
    for (int frame = 0; frame < 20; ++frame) Step();  // past the opening's 0.3 s
    // Columns 1 to 3 are hit in the rows above and below. Column 4 waits for the band to move on,
    // and column 0 of these rows stays out of reach to the end, as the final rows show.
    EXPECT_EQ(Hits(0, 5), "o###o") << "the opening crushes the 3 by 3 block around (2,1)";
    EXPECT_EQ(Hits(2, 5), "o###o");
    EXPECT_EQ(Hits(1, 5), "####o");
    RollOut();
    EXPECT_EQ(gm->rolling, 0);
    EXPECT_EQ(Hits(0, 5), "o####");
    EXPECT_EQ(Hits(2, 5), "o####");
    EXPECT_EQ(Hits(1, 5), "#####");
    EXPECT_FALSE(large->gameObject().activeInHierarchy());
    EXPECT_EQ(ActiveCount(SpawnStringBlockType::LargeCandyRolling), 0);
    EXPECT_TRUE(StepUntilQuiet());
}

TEST_F(CandyRollTest, ALargeCandyOnTheOuterColumnCrushesItsOpeningOnly) {
    // A crunky of two hit points beside the start: the opening hits it once,
    // and a closing crush (which a band stopped at the edge never makes) would
    // hit it again.
    BuildLanded({"N1 N2 N3", "N2 O2.2 N4", "N3 N4 N1"});
    ASSERT_TRUE(At(1, 1)->GetBlock());
    Snapshot();
    Slot* start = At(0, 1);
    engine::GameObject* obj = PieceSpawn::Block(SpawnStringBlockType::LargeCandyMixEffect);
    auto* large = obj->GetComponent<LargeCandyMixEffect>();
    start->GetChip()->HideChip(false);
    start->SetChip(large);
    // The start is already on the left edge, so there is nowhere to roll. The opening around (0,1)
    // is cut to columns 0 and 1, which gives "##o" in the outer rows.
    large->Rolling(Side::Left, engine::Ref<Slot>(start), engine::Ref<Slot>(At(1, 1)));
    RollOut();
    EXPECT_EQ(gm->rolling, 0);
    EXPECT_EQ(Hits(0, 3) + Hits(2, 3), "##o##o");
    // The block started with two hit points. Still standing after the roll, it was hit less than
    // twice.
    EXPECT_TRUE(At(1, 1)->GetBlock()) << "one hit only";
    EXPECT_TRUE(StepUntilQuiet());
}

TEST_F(CandyRollTest, ACandyWithABombRollsAfterItsWaitAndSetsOffABombWhereItStops) {
    BuildLanded({"N1 N2 N3 N4 N1 N2", "N0L N3 N4 N1 N2 N3", "N2 N1 N2 N3 N4 N1"});
    Snapshot();
    auto* roll = Place<SmallCandySimpleBombMixEffect>(0, 1, SpawnStringBlockType::SmallCandySimpleBombMixEffect);
    ASSERT_TRUE(roll);
    // The colour is set by hand before CreateMix.
    roll->id = roll->targetId = 2;
    roll->CreateMix(Side::Right);
    // The whole second before the roll the level stays busy and nothing falls.
    for (int frame = 0; frame < 45; ++frame) {
        EXPECT_FALSE(gm->CanIWait()) << frame;
        EXPECT_TRUE(gm->isLockDrop) << frame;
        Step();
    }
    EXPECT_EQ(Hits(1, 6), "#ooooo") << "the candy made way, no roll yet";
    // Gathers any idle moment over the whole roll and bomb. Checking at the end alone would miss a
    // single idle frame between the two, which is enough for a turn to end.
    bool quietBeforeTheEnd = false;
    for (int frame = 0; frame < 400 && roll->gameObject().activeInHierarchy(); ++frame) {
        quietBeforeTheEnd |= gm->CanIWait();
        Step();
    }
    EXPECT_FALSE(quietBeforeTheEnd) << "a turn could have ended while the roll or its bomb played";
    EXPECT_FALSE(roll->gameObject().activeInHierarchy());
    EXPECT_FALSE(gm->isLockDrop);
    // The roll ends at (5,1); the bomb there reaches the cells around it.
    // (Pieces falling into the crossed row may match on their own meanwhile.)
    EXPECT_EQ(Hits(1, 6), "######");
    // The bomb at (5,1) covers columns 4 to 6, and the board ends at 5, so the last two columns of
    // the outer rows are compared. The earlier columns are left out because matches of falling
    // pieces may clear them.
    EXPECT_EQ(Hits(0, 6).substr(4), "##");
    EXPECT_EQ(Hits(2, 6).substr(4), "##");
    EXPECT_TRUE(StepUntilQuiet());
    EXPECT_EQ(gm->rolling, 0);
}

TEST_F(CandyRollTest, TwoSwappedCandiesRollAsALargeCandyAndTheBoardComesToRest) {
    BuildLanded({"N1 N2 N3 N4", "N0L N0L N4 N1", "N3 N4 N1 N2"});
    Snapshot();
    SlotForChip* from = At(0, 1)->slotForChip.Get();
    SlotForChip* to = At(1, 1)->slotForChip.Get();
    // Both candies are hidden before Mix is called; the large candy takes the place of the pair.
    from->GetChip()->HideChip(true);
    to->GetChip()->HideChip(true);
    BombMixEffect::Mix(ChipType::CandyChip, ChipType::CandyChip, to, from, -1, -1, Side::Right);
    EXPECT_EQ(gm->rolling, 1);
    RollOut();
    EXPECT_EQ(gm->rolling, 0);
    // An opening of 3 by 3 around (1,1) takes columns 0 to 2 and the band moving right takes
    // column 3, which makes all twelve cells.
    EXPECT_EQ(Hits(0, 4) + Hits(1, 4) + Hits(2, 4), "############") << "the band crushes every cell it passes";
    EXPECT_TRUE(StepUntilQuiet());
}

TEST_F(CandyRollTest, TwoRollsAtOnceEachGiveBackTheirOwnCells) {
    // Upwards the rolls run along the cells' feed: every cell they cross stays
    // paused until its own roll ends. The second, shorter roll ends first.
    BuildLanded({"N1 N2 N3", "N2 N3 N0L", "N0L N4 N1"});
    // This roll has three cells to cross and the second, started five frames later, just two. At
    // 10 frames a cell the later one still ends first, which is the order the test needs.
    ASSERT_TRUE(Roll(0, 0, Side::Top));
    for (int frame = 0; frame < 5; ++frame) Step();
    ASSERT_TRUE(Roll(2, 1, Side::Top));
    EXPECT_EQ(gm->rolling, 2);
    for (int frame = 0; frame < 200 && gm->rolling > 1; ++frame) Step();
    EXPECT_EQ(gm->rolling, 1);
    // Ending a roll releases the cells it paused itself. Clearing the whole board here would let
    // pieces drop into the path of the roll still running.
    EXPECT_FALSE(At(2, 1)->isInfinityPauseGravity);
    EXPECT_FALSE(At(2, 2)->isInfinityPauseGravity);
    EXPECT_TRUE(At(0, 0)->isInfinityPauseGravity && At(0, 1)->isInfinityPauseGravity)
        << "the first roll keeps its cells";
    RollOut();
    EXPECT_EQ(gm->rolling, 0);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_FALSE(At(x, y)->isInfinityPauseGravity) << x << "," << y;
    EXPECT_TRUE(StepUntilQuiet());
}

// The colour -1 means none was given. It is passed on as -1, and choosing the most common colour
// is left to the follow-up.
TEST_F(CandyRollTest, ALineBombOrRainbowCandyRollsDecoratedAndHandsItsColourToItsFollowUp) {
    struct Case {
        const char* name;
        SpawnStringBlockType roll;
        SpawnStringBlockType followUp;
        int colour;
    } cases[] = {
        {"line bomb", SpawnStringBlockType::SmallCandyHVBombMixEffect,
         SpawnStringBlockType::CandyAfterMixEffectHVBomb, 4},
        {"rainbow of a given colour", SpawnStringBlockType::SmallCandyRainbowBombMixEffect,
         SpawnStringBlockType::RainbowChipMixEffect, 2},
        {"rainbow of the most common colour", SpawnStringBlockType::SmallCandyRainbowBombMixEffect,
         SpawnStringBlockType::RainbowChipMixEffect, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildLanded({"N0L N1 N2 N3"});
        auto* roll = Place<SmallCandyAfterMixEffect>(0, 0, c.roll);
        ASSERT_TRUE(roll);
        roll->id = roll->targetId = c.colour;
        roll->CreateMix(Side::Right);
        // The rolling candy appears after a wait, so its decoration cannot be checked right after
        // CreateMix. The loop stops on the first frame it exists.
        for (int frame = 0; frame < 40 && !roll->objRollingCandy.Get(); ++frame) Step();
        ASSERT_TRUE(roll->objRollingCandy.Get());
        auto* rainbow = dynamic_cast<SmallCandyRainbowBombMixEffect*>(roll);
        EXPECT_TRUE(rainbow ? rainbow->objRollingEffect.Get() != nullptr : roll->objMixAddEffect.Get() != nullptr)
            << "the roll carries its decoration";
        for (int frame = 0; frame < 400 && roll->gameObject().activeInHierarchy(); ++frame) Step();
        ASSERT_FALSE(roll->gameObject().activeInHierarchy());
        EXPECT_EQ(ActiveCount(SpawnStringBlockType::SmallCandyRolling), 0);
        BombMixEffect* follow = nullptr;
        // Inactive objects are searched too: the follow-up may have finished and gone back to its
        // pool by the time the roll is switched off.
        for (auto* m : world->FindAll<BombMixEffect>(true))
            if (m->gameObject().name() == PieceSpawn::BlockName(c.followUp)) follow = m;
        ASSERT_TRUE(follow) << "a follow-up went off";
        EXPECT_TRUE(follow->isCandyMix);
        EXPECT_EQ(follow->targetId, c.colour);
        SlotForChip* holder = follow->parentSlot.Get();
        // The board is four cells wide with nothing in the way, so the roll from (0,0) ends at
        // (3,0), and the follow-up must belong to that cell.
        EXPECT_TRUE(holder && holder->slot.Get() == At(3, 0)) << "where the roll stopped";
        EXPECT_TRUE(StepUntilQuiet());
        EXPECT_EQ(gm->rolling, 0);
        RestartWorld(3);
    }
}

TEST_F(CandyRollTest, ARollTakenBackDuringItsWaitLeavesNeitherTheDropLockNorABusyCount) {
    BuildLanded({"N0L N1 N2"});
    auto* roll = Place<SmallCandySimpleBombMixEffect>(0, 0, SpawnStringBlockType::SmallCandySimpleBombMixEffect);
    ASSERT_TRUE(roll);
    roll->CreateMix(Side::Right);
    // 10 frames are 0.2 s, well inside the wait, so the drop lock is held and the roll has not
    // started.
    for (int frame = 0; frame < 10; ++frame) Step();
    ASSERT_TRUE(gm->isLockDrop);
    // The roll is taken from its cell first and then returned to the pool. Its routine ends
    // without reaching its last lines, so the lock has to be given back by the clean-up; a lock
    // left behind would stop all falling for the rest of the level.
    roll->ParentRemove();
    PieceSpawn::DespawnBlock(&roll->gameObject());
    Step();
    EXPECT_FALSE(gm->isLockDrop);
    EXPECT_EQ(gm->rolling, 0);
}

TEST_F(CandyRollTest, APooledRollStartsWithoutTheColoursOfItsLastUse) {
    BuildLanded({"N1 N2"});
    engine::GameObject* obj = PieceSpawn::Block(SpawnStringBlockType::SmallCandyHVBombMixEffect);
    auto* first = obj->GetComponent<SmallCandyMixEffect>();
    // Values from a first use, all different from the -1 a fresh roll starts with, so that
    // anything carried over shows.
    first->id = first->targetId = 4;
    first->subId = 2;
    PieceSpawn::DespawnBlock(obj);
    auto* again =
        PieceSpawn::Block(SpawnStringBlockType::SmallCandyHVBombMixEffect)->GetComponent<SmallCandyMixEffect>();
    // Without this check the test could pass on a brand-new object and prove nothing about the
    // reset.
    ASSERT_EQ(again, first) << "the pool hands the same object out again";
    EXPECT_EQ(again->id, -1);
    EXPECT_EQ(again->targetId, -1);
    EXPECT_EQ(again->subId, -1);
    EXPECT_TRUE(again->isAfterEffect);
}

}  // namespace
}  // namespace boardtest
