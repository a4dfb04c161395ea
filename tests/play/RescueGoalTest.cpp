// The rescue goal: a figure under the cells is freed once nothing covers
// it, jumps and flies to its icon; and the number chocolate's turn order.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LevelPlayFixture.h"
#include "engine/Animator.h"
#include "engine/SpriteRenderer.h"
#include "foundation/RescueGingerManSize.h"
#include "pieces/ChocolateJail.h"
#include "pieces/Crunky.h"
#include "pieces/GreenSlimeChild.h"
#include "pieces/MilkCarton.h"
#include "pieces/NumberChocolateBlock.h"
#include "pieces/NumberChocolateChip.h"
#include "pieces/Pocket.h"
#include "pieces/RescueFriend.h"
#include "pieces/SoundSFX.h"
#include "pieces/SpriteDrink.h"

namespace playtest {
namespace {

// Each case lays a figure over a few cells, puts something on them, and asks the game whether the
// figure may go. CheckRescueGingerMan decides at once: a freed figure leaves the board's waiting
// table and the early count drops in the same call, while the displayed count falls only when the
// flying figure arrives. The helpers build the board, cover and uncover cells, and read the table
// and the sound history. The last case leaves figures aside and checks which number chocolates a
// level start turns into pieces.
constexpr auto kRescue = static_cast<size_t>(CollectBlockType::RescueGingerMan);

class RescueGoalTest : public LevelPlayFixture {
protected:
    // The board of rows with one figure anchored at (x, y), and a goal of `goal` figures.
    void BuildWithFigure(const std::vector<std::string>& rows, int x, int y, RescueGingerManSize size, int goal = 1) {
        // The size goes into the record before Build, so the figure is part of the board from the
        // start. The anchor is the figure's top-left cell: it extends right and down, so Size2x4
        // at (0, 3) takes columns 0 to 1 and rows 0 to 3.
        MapBoardData& record = Record(rows);
        record.rescueGinerManSize[x][y] = size;
        level->collectBlocks[0] = MapDataCollectBlock{"RB", goal};
        Build();
        // Both counters start at the goal. The early one drops when a figure is freed, the other
        // when it arrives, so the cases can tell the two moments apart.
        gm->countOfEachTargetCount[kRescue] = gm->countOfEachTargetCountPreValue[kRescue] = goal;
    }
    // The key is the anchor as "XxY", so the figure at (0, 3) is "0x3". It leaves the table as
    // soon as it is freed, while its object still lives and flies.
    bool Waiting(const std::string& key) const { return board->ObjRescueGingerMan.contains(key); }
    // Take the object before the check that frees the figure, because afterwards the key is gone
    // and this returns null.
    engine::GameObject* FigureObject(const std::string& key) const {
        auto it = board->ObjRescueGingerMan.find(key);
        return it == board->ObjRescueGingerMan.end() ? nullptr : it->second.Get();
    }
    // An obstacle of kind T put over the cell, as the board's factory leaves one.
    template <class T>
    T* Cover(int x, int y) {
        // Block and cell must point at each other, since the code under test may start from either
        // side.
        Slot* cell = At(x, y);
        engine::GameObject* obj = world->CreateObject("Cover", &cell->transform());
        T* block = obj->AddComponent<T>();
        block->slot = cell;
        cell->SetBlock(block);
        return block;
    }
    void Uncover(int x, int y) {
        Slot* cell = At(x, y);
        if (BlockInterface* block = cell->GetBlock()) {
            // The cell lets go of the block before the object is destroyed, so the next check does
            // not find a block that is on its way out.
            cell->SetBlock(nullptr);
            world->Destroy(&block->gameObject());
        }
    }
    // Plays are matched by clip name over the whole history, so a case that repeats its steps has
    // to clear the history first.
    int CountPlays(SFXIndex sound) const {
        const auto& history = engine::SoundManager::Get().History();
        const std::string& clip = SoundSFX::GetClipName(sound);
        return static_cast<int>(std::count_if(history.begin(), history.end(),
                                              [&](const engine::SoundRecord& r) { return r.clip == clip; }));
    }
};

TEST_F(RescueGoalTest, OnlyJailsSlimeChildrenDrinksAndRockCandyKeepAFigureCovered) {
    struct Case {
        const char* cover;
        // The figure lies on (0, 0) and (1, 0) and the check names (0, 0), so the cover is found
        // only if every cell of the figure is looked at.
        std::function<void()> put;  // over cell (1, 0)
        bool keeps;
    };
    const Case cases[] = {
        {"chocolate jail", [this] { Cover<ChocolateJail>(1, 0); }, true},
        {"green slime child", [this] { Cover<GreenSlimeChild>(1, 0); }, true},
        {"carbonated drink", [this] { Cover<SpriteDrink>(1, 0); }, true},
        {"rock candy", [this] { At(1, 0)->GenerateRockCandy(1); }, true},
        {"cracker", [this] { Cover<Crunky>(1, 0); }, false},
        {"milk carton", [this] { Cover<MilkCarton>(1, 0); }, false},
        {"pocket", [this] { Cover<Pocket>(1, 0); }, false},
        {"rescue friend", [this] { Cover<RescueFriend>(1, 0); }, false},
        {"rock candy cleared", [this] {
             // Made with 2 and removed by one call, the candy must no longer hold the figure.
             At(1, 0)->GenerateRockCandy(2);
             At(1, 0)->RockCandyRemove();
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cover);
        BuildWithFigure({"R R R"}, 0, 0, RescueGingerManSize::Size2x1);
        c.put();
        // No frame is stepped between this call and the expectations, so both the table and the
        // early count must change inside the call.
        gm->CheckRescueGingerMan(0, 0);
        EXPECT_EQ(Waiting("0x0"), c.keeps);
        EXPECT_EQ(gm->countOfEachTargetCountPreValue[kRescue], c.keeps ? 1 : 0);
    }
}

TEST_F(RescueGoalTest, TheLastCoverToLeaveFreesTheFigureWhicheverOfItsCellsTheCallNames) {
    // The loop names each of the eight cells in turn, among them the one just cleared, the one
    // still covered and some that never had a cover. The board is rebuilt each time because the
    // figure is gone at the end of a round.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 4; ++y) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            BuildWithFigure({"R R R", "R R R", "R R R", "R R R"}, 0, 3, RescueGingerManSize::Size2x4);
            Cover<ChocolateJail>(1, 2);
            Cover<ChocolateJail>(0, 0);
            Uncover(0, 0);
            gm->CheckRescueGingerMan(x, y);
            EXPECT_TRUE(Waiting("0x3")) << "one covered cell left";
            Uncover(1, 2);
            gm->CheckRescueGingerMan(x, y);
            EXPECT_FALSE(Waiting("0x3"));
        }
    // A cell beside the figure is not part of it.
    BuildWithFigure({"R R R", "R R R", "R R R", "R R R"}, 0, 3, RescueGingerManSize::Size2x4);
    // Nothing covers the figure here, so it stays only because column 2 lies outside its columns 0
    // and 1.
    gm->CheckRescueGingerMan(2, 1);
    EXPECT_TRUE(Waiting("0x3"));
}

TEST_F(RescueGoalTest, ABreakingJailAndADrinkThatGoesFreeTheFigureThemselves) {
    // The figure stands on (0, 1) and (0, 0), with the jail on the upper cell and the drink on the
    // lower. The case never calls the check itself, so each obstacle has to do so as it leaves.
    BuildWithFigure({"R:O1 R", "O11.2.H1 R"}, 0, 1, RescueGingerManSize::Size1x2);
    auto* jail = dynamic_cast<ChocolateJail*>(At(0, 1)->GetBlock());
    auto* drink = dynamic_cast<SpriteDrink*>(At(0, 0)->GetBlock());
    ASSERT_TRUE(jail && drink);
    gm->EventCounter();
    jail->BlockCrush(-1, -1);
    // The jail goes some frames after its crush, so the wait uses a reference that turns null
    // rather than the raw pointer.
    const engine::Ref<ChocolateJail> jailRef(jail);
    ASSERT_TRUE(StepUntil([&] { return !jailRef.Get(); }, 100));
    EXPECT_TRUE(Waiting("0x1")) << "the drink still covers it";
    drink->CrushSpriteDrink();
    // No frame passes after the drink's crush: the figure must be freed within that call.
    EXPECT_FALSE(Waiting("0x1"));
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[kRescue], 0);
}

TEST_F(RescueGoalTest, TwoChecksInOneFrameFreeAndCountTheFigureOnce) {
    // With a goal of 2 and one figure, counting it once leaves 1, and counting it twice would show
    // as 0.
    BuildWithFigure({"R R R"}, 0, 0, RescueGingerManSize::Size2x1, 2);
    engine::GameObject* figure = FigureObject("0x0");
    ASSERT_TRUE(figure);
    const engine::Ref<engine::GameObject> ref(figure);
    gm->CheckRescueGingerMan(0, 0);
    gm->CheckRescueGingerMan(1, 0);
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[kRescue], 1);
    EXPECT_EQ(CountPlays(SFXIndex::GingerManRemove), 1);
    ASSERT_TRUE(StepUntil([&] { return !ref.Get(); }, 400));
    // The extra frames give a second, late arrival time to lower the count before it is read.
    Step(60);
    EXPECT_EQ(gm->countOfEachTargetCount[kRescue], 1);
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[kRescue], 1);
}

TEST_F(RescueGoalTest, AFreedFigureJumpsOverTheBoardForASecondThenFliesAndCountsOnArrival) {
    struct Case {
        RescueGingerManSize size;
        const char* jump;
    };
    // The wide figure must play "Rotation" and the tall one "NoRotation". Both fit the 2 by 2
    // board from the same anchor.
    for (const Case& c : {Case{RescueGingerManSize::Size2x1, "Rotation"}, Case{RescueGingerManSize::Size1x2, "NoRotation"}}) {
        SCOPED_TRACE(c.jump);
        // Both rounds share one sound history, so without this the second would count two plays.
        engine::SoundManager::Get().ClearHistory();
        BuildWithFigure({"R R", "R R"}, 0, 1, c.size);
        engine::GameObject* figure = FigureObject("0x1");
        ASSERT_TRUE(figure);
        const engine::Ref<engine::GameObject> ref(figure);
        const engine::Vector3 place = figure->transform().position();

        gm->CheckRescueGingerMan(0, 1);
        EXPECT_EQ(gm->countOfEachTargetCountPreValue[kRescue], 0) << "counted early at once";
        // The displayed count still holds its 1, as the figure has not arrived yet.
        EXPECT_EQ(gm->countOfEachTargetCount[kRescue], 1);
        EXPECT_EQ(CountPlays(SFXIndex::GingerManRemove), 1);
        for (auto* sprite : figure->GetComponentsInChildren<engine::SpriteRenderer>(true))
            EXPECT_EQ(sprite->sortingLayerName, "GameEffect");
        // The animator's state is read after one frame, which also counts towards the 46 frames,
        // 0.92 s at 0.02 s each, that end below.
        Step();
        EXPECT_EQ(figure->GetComponent<engine::Animator>()->GetCurrentState().name, c.jump);

        Step(45);  // 0.92 s: still jumping where it lay
        ASSERT_TRUE(ref.Get());
        EXPECT_EQ(ref->transform().position(), place);
        ASSERT_TRUE(StepUntil([&] { return !ref.Get(); }, 400)) << "it flies and is destroyed on arrival";
        EXPECT_EQ(gm->countOfEachTargetCount[kRescue], 0);
        // Nothing may still be counted as in flight once the figure has arrived.
        EXPECT_EQ(gm->throwingCollectItemCount, 0);
    }
}

TEST_F(RescueGoalTest, TheLevelStartActivatesTheNumberChocolateOfOrderOneOnly) {
    struct Case {
        const char* name;
        std::string blocks;  // the bottom row
        // How many blocks must turn into pieces. The number after the colon is the order: two
        // blocks of order 1 both turn, and orders that begin at 2 leave all blocks waiting.
        int activated;
    };
    const Case cases[] = {
        {"orders from 2", "O13.1:2 O13.2:3 N3 N4", 0},
        {"two of order 1", "O13.1:1 O13.2:1 O13.3:2 N4", 2},
        {"no blocks", "N1 N2 N3 N4", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level({"R R R R", "R R R R", "N2 N3 N4 N1", c.blocks}, 10, {{"N1", 30}});
        StartAndClose();
        ASSERT_TRUE(StepUntilPlayable());
        int pieces = 0, left = 0;
        for (int x = 0; x < 4; ++x) {
            // An activated block leaves its cell and a number chocolate piece stands there
            // instead, so the two tallies together account for every block of the row.
            if (dynamic_cast<NumberChocolateChip*>(ChipAt(x, 0))) ++pieces;
            if (dynamic_cast<NumberChocolateBlock*>(At(x, 0)->GetBlock())) ++left;
        }
        EXPECT_EQ(pieces, c.activated);
        // Each block is written with one "O" and the plain pieces have none. In the second case
        // three blocks minus two activated leave one.
        EXPECT_EQ(left, static_cast<int>(std::count(c.blocks.begin(), c.blocks.end(), 'O')) - c.activated);
    }
}

}  // namespace
}  // namespace playtest
