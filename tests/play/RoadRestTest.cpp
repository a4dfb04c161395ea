// The road's trace and spread at rest: once the milk has filled what it can
// reach, neither walks the road again until something they read moves. The
// fixture's check mode asks the full walk on every resting frame and compares
// the kept cell table with fresh reads on every pass, so a change that is not
// counted shows as a mismatch; these cases change the road once it rests.
#include <functional>
#include <string>
#include <vector>

#include "LevelPlayFixture.h"
#include "board/BoardChanges.h"
#include "board/RefOf.h"
#include "pieces/RescueFriend.h"

namespace playtest {
namespace {

class RoadRestTest : public LevelPlayFixture {
protected:
    // A one-board road (its exit is never named, so it never connects) under
    // an island of pieces that keeps moves on the board.
    void Road(const std::vector<std::string>& roadRows, int friends = 0) {
        RoadLevel(roadRows, friends);
        MapBoardData& record = *level->listBoardData.front();
        record.gateEnterX = 0;
        record.gateEnterY = 0;
        StartAndClose();
        ASSERT_TRUE(StepUntil([this] { return gm->isPlaying && !gm->isFirstBoardSetting; }, 500));
    }
    bool Filled(int x, int y) const { return At(x, y) && At(x, y)->IsFilledSweet; }
    // Until the cells are full and every fill run on them has ended.
    void FillAndRest(const std::vector<BoardPosition>& cells) {
        for (const BoardPosition& c : cells) ASSERT_TRUE(StepUntil([&] { return Filled(c.x, c.y); }, 600));
        Step(30);
        ASSERT_EQ(gm->fillingMilkEffectCount, 0);
    }
};

// A friend carried onto a full road cell (as a rail or a crow moves a block:
// out of one cell, into the next) is freed by the next trace.
TEST_F(RoadRestTest, AFriendMovedOntoTheRestingRoadIsFreed) {
    Road({"R R R . O5"}, 1);
    FillAndRest({{0, 0}, {1, 0}, {2, 0}});
    auto* friendBlock = dynamic_cast<RescueFriend*>(At(4, 0)->GetBlock());
    ASSERT_TRUE(friendBlock);
    Step(20);
    ASSERT_FALSE(friendBlock->destroying) << "apart from the road, nothing reaches it";
    Slot* to = At(1, 0);
    At(4, 0)->SetBlock(nullptr);
    to->SetBlock(friendBlock);
    friendBlock->slot = RefOf(to);
    Step(2);
    EXPECT_TRUE(friendBlock->destroying);
}

// Changes made behind the counts' back: the check mode must see each one,
// either at once (the resting walk would have done something) or on the next
// pass (the kept cells no longer match the board).
TEST_F(RoadRestTest, TheCheckModeCatchesUncountedChanges) {
    struct Case {
        const char* name;
        std::function<void(BoardManager&)> change;
        bool countedChangeAfter;  // a later counted change makes the road walk again
    };
    const Case cases[] = {
        {"a full cell emptied", [](BoardManager& b) { b.GetSlot(1, 0)->IsFilledSweet = false; }, false},
        {"a friend put on the road unseen",
         [](BoardManager& b) { b.GetSlot(1, 0)->block = b.GetSlot(4, 0)->block; }, false},
        {"a link cut unseen",
         [](BoardManager& b) {
             b.GetSlot(1, 0)->nearSlot[static_cast<int>(Side::Right)].Reset();
             b.GetSlot(2, 0)->nearSlot[static_cast<int>(Side::Left)].Reset();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Popups().CloseAll();
        Road({"R R R . O5"}, 1);
        FillAndRest({{0, 0}, {1, 0}, {2, 0}});
        ASSERT_EQ(GameMain::roadTraceMismatches, 0);
        c.change(*board);
        Step(2);
        if (c.countedChangeAfter) {
            BoardChanges::NoteMilk();
            Step(2);
        }
        EXPECT_GT(GameMain::roadTraceMismatches, 0);
        GameMain::roadTraceMismatches = 0;
        GameMain::milkSpreadMismatches = 0;
    }
}

}  // namespace
}  // namespace playtest
