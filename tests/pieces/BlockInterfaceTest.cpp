// The shared part of the obstacles: the removal mark and the crush effect
// pooled in "GamePlaying".
#include "PieceFixture.h"
#include "pieces/BlockInterface.h"

namespace piecetest {
namespace {

class Obstacle : public game::BlockInterface {};

class BlockInterfaceTest : public PieceFixture {
protected:
    Obstacle* MakeObstacle(int x, int y, std::string crushTemplate) {
        engine::GameObject* obj = world->CreateObject("Obstacle");
        obj->SetActive(false);
        auto* block = obj->AddComponent<Obstacle>();
        block->CrushPoolObjectTemplate = std::move(crushTemplate);
        block->blockType = game::IBlockType::Crunky_HP1;
        obj->SetActive(true);
        block->slot = Cell(x, y);
        Cell(x, y)->SetBlock(block);
        return block;
    }
};

TEST_F(BlockInterfaceTest, CrushMarksTheRemovalAndClearsTheBlockGrid) {
    Build({"N1 N2"});
    Obstacle* block = MakeObstacle(1, 0, "");
    EXPECT_EQ(board->boardData->blocks[1][0], game::IBlockType::Crunky_HP1);
    block->Crush();
    EXPECT_TRUE(block->destroying);
    EXPECT_EQ(board->boardData->blocks[1][0], game::IBlockType::None);
    EXPECT_EQ(Cell(1, 0)->GetBlock(), block);  // the cell's link is the caller's to clear
    EXPECT_FALSE(block->GetCrushPoolObject());
}

TEST_F(BlockInterfaceTest, CrushEffectIsParkedAtCreationAndReturnedAfterItsTime) {
    engine::Templates::Register("TestCrushEffect", [](engine::GameObject&) {});
    Build({"N1"});
    engine::Pool& playing = Pool(game::GamePools::kGamePlaying);
    Obstacle* block = MakeObstacle(0, 0, "TestCrushEffect");
    EXPECT_EQ(playing.CountParked("TestCrushEffect"), 1);
    engine::GameObject* effect = block->GetCrushPoolObject();
    ASSERT_TRUE(effect);
    EXPECT_EQ(playing.CountParked("TestCrushEffect"), 0);  // the parked copy was used
    block->DespawnCrushPoolObject(effect, 0.5f);
    Step(20);
    EXPECT_TRUE(playing.IsSpawned(effect));
    Step(6);
    EXPECT_FALSE(playing.IsSpawned(effect));

    // Later sub-boards find the copy already there.
    board->CurrentMapIndex = 1;
    MakeObstacle(0, 0, "TestCrushEffect");
    EXPECT_EQ(playing.CountParked("TestCrushEffect"), 1);
}

}  // namespace
}  // namespace piecetest
