// The chocolate jail: it holds its piece, takes one hit per board event,
// counts its goal and lets the cell fall again after its removal.
#include "BoardFixture.h"
#include "board/SlotGravity.h"
#include "pieces/ChocolateJail.h"

namespace boardtest {
namespace {

class ChocolateJailTest : public BoardFixture {};

TEST_F(ChocolateJailTest, OneHitPerEventBreaksItCountsTheGoalAndFreesTheCell) {
    BuildBoard({"R:O1 R"});
    auto* jail = dynamic_cast<game::ChocolateJail*>(At(0, 0)->GetBlock());
    ASSERT_TRUE(jail);
    EXPECT_FALSE(At(0, 0)->gravity);
    auto* gravity = At(0, 0)->GetComponent<game::SlotGravity>();
    ASSERT_TRUE(gravity);
    EXPECT_FALSE(gravity->enabled());
    const auto kind = static_cast<size_t>(game::CollectBlockType::ChocolateJail);
    gm->countOfEachTargetCount[kind] = 2;
    gm->countOfEachTargetCountPreValue[kind] = 2;

    // A jail made during the current event is not hit by it.
    jail->eventCountBorn = gm->eventCount;
    jail->BlockCrush(-1, -1);
    EXPECT_FALSE(jail->destroying);
    gm->EventCounter();
    jail->BlockCrush(-1, -1);
    EXPECT_TRUE(jail->destroying);
    EXPECT_EQ(gm->countOfEachTargetCount[kind], 1) << "counted once";
    EXPECT_EQ(gm->countOfEachTargetCountPreValue[kind], 1);
    EXPECT_EQ(At(0, 0)->GetBlock(), jail) << "the cell is freed only after the removal delay";
    gm->EventCounter();
    jail->BlockCrush(-1, -1);
    EXPECT_EQ(gm->countOfEachTargetCount[kind], 1) << "a breaking jail takes no more hits";

    const engine::Ref<game::ChocolateJail> ref(jail);
    Step(30);
    EXPECT_FALSE(ref.Get());
    EXPECT_EQ(At(0, 0)->GetBlock(), nullptr);
    EXPECT_TRUE(At(0, 0)->gravity);
    EXPECT_TRUE(gravity->enabled());
    EXPECT_EQ(board->boardData->blocks[0][0], game::IBlockType::None);
}

}  // namespace
}  // namespace boardtest
