// The cell rule of the obstacles: while one stands, no piece falls or slides
// into its cell or out of it. One that takes the whole cell holds no piece;
// one that covers a piece keeps that piece where it is.
#include "BoardFixture.h"
#include "board/SlotGravity.h"
#include "pieces/GreenSlimeChild.h"

namespace boardtest {
namespace {

class ObstacleCellTest : public BoardFixture {};

TEST_F(ObstacleCellTest, NoPieceFallsOrSlidesIntoACellThatAnObstacleTakes) {
    struct Case {
        const char* token;
        IBlockType kind;  // None: any number chocolate kind
    } cases[] = {
        {"O2.1", IBlockType::Crunky_HP1},
        {"O3.2", IBlockType::CandyFactory_2},
        {"O4", IBlockType::Crow},
        {"O5", IBlockType::RescueFriend},
        {"O6.1.1", IBlockType::PastryBag},
        {"O7", IBlockType::MagicalCrow},
        {"O8.H2", IBlockType::Digging_HP2},
        {"O8.H1.C1", IBlockType::Digging_HP1_Collect},
        {"O8.H3.B2", IBlockType::Digging_HP3_Bomb2},
        {"O8.S2.T1", IBlockType::Digging_HP2_Treasure_G2},
        {"O9", IBlockType::GreenSlime},
        {"O10", IBlockType::MilkCarton},
        {"O11.3.H2", IBlockType::SpriteDrink_3_HP2},
        {"O12", IBlockType::Pocket},
        {"O13.2:4", IBlockType::NumberChocolate_2},
        {"O13.0:3", IBlockType::None},
        {"O13.1:1", IBlockType::NumberChocolate_1},  // the first of the order: its piece comes with its turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        RestartWorld(11);
        // Pieces stand above and beside the obstacle; the cells on both sides
        // of it start empty, so the pieces beside it fall and could slide.
        BuildBoard({"N1 N2 N3", "N2 N3 N1", std::string("E ") + c.token + " E"});
        Slot* cell = At(1, 0);
        ASSERT_NE(cell->GetBlock(), nullptr);
        EXPECT_FALSE(cell->gravity);
        ASSERT_TRUE(StepUntilQuiet());
        EXPECT_EQ(ChipAt(1, 0), nullptr);
        EXPECT_EQ(ColourAt(1, 1), 2) << "the piece above stays on its cell";
        const IBlockType kind = board->boardData->blocks[1][0];
        if (c.kind == IBlockType::None) {
            EXPECT_TRUE(kind >= IBlockType::NumberChocolate_1 && kind <= IBlockType::NumberChocolate_6)
                << ToInt(kind);
        } else {
            EXPECT_EQ(kind, c.kind);
        }
        ExpectGridMatchesCells();
        ExpectCountersAtRest();
    }
}

TEST_F(ObstacleCellTest, ADigBlankTakesItsCellToo) {
    level->target = GoalTarget::Digging;
    BuildBoard({"N1 N2 N3", "N2 . N1", "E E E"});
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_FALSE(At(1, 1)->gravity);
    EXPECT_EQ(ChipAt(1, 1), nullptr);
    ExpectGridMatchesCells();
}

TEST_F(ObstacleCellTest, AChildSlimeKeepsItsPieceUntilItGoes) {
    BuildBoard({"N1", "E"});
    Slot* cell = At(0, 1);
    Chip* covered = ChipAt(0, 1);
    engine::GameObject* obj = world->CreateObject("GreenSlimeChild");
    auto* child = obj->AddComponent<GreenSlimeChild>();
    child->blockType = IBlockType::GreenSlimeChild;
    cell->SetBlock(child);
    child->slot = cell;
    child->Initialize(nullptr);
    auto* gravity = cell->GetComponent<SlotGravity>();
    EXPECT_FALSE(cell->gravity);
    EXPECT_FALSE(gravity->enabled());
    ASSERT_TRUE(StepUntilQuiet());
    EXPECT_EQ(ChipAt(0, 1), covered) << "the covered piece did not fall into the empty cell below";
    EXPECT_EQ(ChipAt(0, 0), nullptr);
    world->Destroy(obj);
    Step();
    EXPECT_TRUE(gravity->enabled()) << "a child that goes gives its cell's falls back";
}

}  // namespace
}  // namespace boardtest
