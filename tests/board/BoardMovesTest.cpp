// A cell's move with its contents, and the change to the next sub-board.
#include <cmath>

#include "board/BoardFixture.h"
#include "engine/Camera.h"
#include "foundation/GamePools.h"
#include "play/CPanelGameUI.h"

namespace boardtest {
namespace {

// Each test builds a small board from text rows and calls the board's own routines, then compares
// the live cells, the parallel arrays of the board record and the transforms. MoveSlot updates
// cell lookup and record at once and moves the transform over time, so the first test checks the
// record before it steps any frame and the position afterwards. The sub-board tests start
// GoNextMapOrClear as a routine and follow it through flags on the controller and the board, with
// frame counts that are only upper limits.
class BoardMovesTest : public BoardFixture {};

TEST_F(BoardMovesTest, MoveSlotCarriesTheCellItsPieceAndEveryRecordEntry) {
    BuildBoard({"R . . ."});
    ASSERT_TRUE(StepUntilQuiet());
    Slot* cell = At(0, 0);
    Chip* piece = ChipAt(0, 0);
    ASSERT_TRUE(cell && piece);
    MapBoardData& r = *board->boardData;
    // These values go straight into the record. Each differs from what an emptied cell must show
    // (None, 0, Down, false), so an array that the move forgets fails at the target, and one that
    // is copied but not cleared fails at the source.
    r.blocks[0][0] = IBlockType::ChocolateJail;
    r.tunnel[0][0] = 3;
    r.rockCandyTile[0][0] = 2;
    r.dropDirection[0][0] = DropDirection::Left;
    r.dropLock[0][0] = true;
    r.safeObsSlot[0][0] = true;
    // Read before the move, because afterwards the entry must be found at (2, 0).
    const int colour = r.chips[0][0];

    // The return value is the real duration: the base time multiplied by the cube root of the
    // distance, here 0.5 * 1.26 = 0.63 seconds.
    const float t = board->MoveSlot(0, 0, 2, 0, 0.5f, engine::Ease::Linear);
    EXPECT_NEAR(t, 0.5f * std::cbrt(2.0f), 1e-4f) << "two cells take about 1.26 times the base time";
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(2, 0), cell);
    EXPECT_EQ(cell->x, 2);
    EXPECT_EQ(cell->y, 0);
    EXPECT_TRUE(r.slots[2][0]);
    EXPECT_FALSE(r.slots[0][0]);
    EXPECT_EQ(r.chips[2][0], colour);
    EXPECT_EQ(r.blocks[2][0], IBlockType::ChocolateJail);
    EXPECT_EQ(r.tunnel[2][0], 3);
    EXPECT_EQ(r.rockCandyTile[2][0], 2);
    EXPECT_EQ(r.dropDirection[2][0], DropDirection::Left);
    EXPECT_TRUE(r.dropLock[2][0]);
    EXPECT_TRUE(r.safeObsSlot[2][0]);
    // Nothing of the cell stays behind.
    EXPECT_EQ(r.blocks[0][0], IBlockType::None);
    EXPECT_EQ(r.tunnel[0][0], 0);
    EXPECT_EQ(r.rockCandyTile[0][0], 0);
    EXPECT_EQ(r.dropDirection[0][0], DropDirection::Down);
    EXPECT_FALSE(r.dropLock[0][0]);
    EXPECT_FALSE(r.safeObsSlot[0][0]) << "the safe mark moves, it is not copied";

    // 0.63 seconds at 50 frames a second is 31.5 frames, rounded up to 32, and one more frame lets
    // the movement finish exactly on the target.
    Step(static_cast<int>(std::ceil(t * 50)) + 1);
    EXPECT_EQ(cell->transform().position(), board->GetSlotPosition(2, 0));
    EXPECT_EQ(ChipAt(2, 0), piece) << "the piece rides along";

    // The cell now stands at (2, 0), so this second move starts from there. The cube root of 1 is
    // 1 and the base time stays as it is.
    EXPECT_FLOAT_EQ(board->MoveSlot(2, 0, 3, 0, 0.4f, engine::Ease::OutQuad), 0.4f) << "one cell is the base time";
    // The base time comes back even with no cell at the source, so a caller that waits for the
    // returned time needs no check of its own.
    EXPECT_FLOAT_EQ(board->MoveSlot(6, 6, 7, 7, 0.4f, engine::Ease::OutQuad), 0.4f) << "no cell: nothing moves";
    EXPECT_EQ(At(7, 7), nullptr);
}

// Road levels: two boards whose exit gate is on the right edge.
class SubBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        engine::GameObject* cam = world->CreateObject("Main Camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        camera = cam->AddComponent<engine::Camera>();
        panel = world->CreateObject("Panel")->AddComponent<CPanelGameUI>();
    }
    // The gate is set before the cloning, so every board of the level has it on column 8. With
    // boards = 2 the loop adds one clone; with boards = 1 it adds none and the first board is also
    // the last.
    void RoadLevel(int boards) {
        MapBoardData& first = Record({"R R R", "R R R", "R R R"});
        first.gateExitX = 8;
        first.gateExitY = 4;
        for (int i = 1; i < boards; ++i)
            level->listBoardData.push_back(std::make_shared<MapBoardData>(first.Clone()));
        level->target = GoalTarget::Marzipath;
        level->currentBoardDataIndex = 0;
        Build();
        ASSERT_TRUE(StepUntilQuiet());
    }
    // Gives false when the routine is still running after maxFrames, so a change that hangs fails
    // the test instead of blocking it.
    bool RunChange(int maxFrames = 300) {
        const engine::RoutineHandle change = board->StartRoutine(board->GoNextMapOrClear());
        return StepUntil([change] { return !change.IsRunning(); }, maxFrames);
    }
    engine::Camera* camera = nullptr;
    CPanelGameUI* panel = nullptr;
};

TEST_F(SubBoardTest, AnExitOnTheRightEdgeBuildsTheNextBoardBesideTheOldOneAndSlidesTheCamera) {
    RoadLevel(2);
    const engine::Vector3 groupBefore = board->slotGroup->transform().position();
    const engine::Vector3 cameraBefore = camera->transform().position();
    // Kept as Refs, since the old group is destroyed during the change and a Ref then tests as
    // false, where a plain pointer would dangle.
    const engine::Ref<engine::GameObject> oldGroup = board->slotGroup;
    const engine::Ref<engine::GameObject> oldPiece(&ChipAt(1, 1)->gameObject());
    engine::Pool* pieces = GamePools::PoolGameBlocks();
    ASSERT_TRUE(pieces->IsSpawned(oldPiece.Get()));

    board->StartRoutine(board->GoNextMapOrClear());
    // The flags come in order: the change is announced first, then oldSlotGroup is filled while
    // both boards exist. The masking is checked in that window because it is hidden again at the
    // end.
    ASSERT_TRUE(StepUntil([this] { return gm->IsMovingNextMap; }, 100));
    ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(board->oldSlotGroup); }, 100));
    EXPECT_TRUE(panel->maskingShown);
    EXPECT_EQ(panel->maskingType, CPanelGameUI::GameCameraMaskingType::Marzipath);
    ASSERT_TRUE(StepUntil([this] { return !gm->IsMovingNextMap; }, 200));

    EXPECT_EQ(board->CurrentMapIndex, 1);
    EXPECT_EQ(level->currentBoardDataIndex, 1);
    ASSERT_TRUE(board->slotGroup);
    EXPECT_NE(board->slotGroup, oldGroup);
    // Board and camera must move by the same amount, so the new board ends up at the same place on
    // the screen. Only x changes, as the exit is on the right.
    const engine::Vector3 shift{680, 0, 0};
    EXPECT_EQ(board->slotGroup->transform().position(), groupBefore + shift);
    EXPECT_EQ(camera->transform().position(), cameraBefore + shift);
    EXPECT_FALSE(board->oldSlotGroup);
    EXPECT_FALSE(panel->maskingShown);
    // The old board's pieces are back in their pool, its cells gone.
    Step();
    EXPECT_FALSE(oldGroup);
    ASSERT_TRUE(oldPiece) << "a pooled piece is kept by its pool";
    EXPECT_FALSE(pieces->IsSpawned(oldPiece.Get()));
    EXPECT_TRUE(ChipAt(1, 1)) << "the new board has its own pieces";
}

TEST_F(SubBoardTest, AConnectionOnTheLastBoardLeavesItInPlace) {
    for (int boards : {1, 2}) {
        SCOPED_TRACE(boards);
        RoadLevel(boards);
        // With two boards the first change is a real one and must be played before the last board
        // is reached.
        if (boards == 2) {
            ASSERT_TRUE(RunChange());
        }
        const engine::Ref<engine::GameObject> group = board->slotGroup;
        const engine::Vector3 at = group->transform().position();
        const int index = level->currentBoardDataIndex;
        ASSERT_TRUE(RunChange());
        // The two indexes part here. With two boards CurrentMapIndex goes from 1 to 2, past the
        // last board, while currentBoardDataIndex stays at 1 and still names an existing record.
        EXPECT_EQ(board->CurrentMapIndex, boards);
        EXPECT_EQ(level->currentBoardDataIndex, index);
        EXPECT_EQ(board->slotGroup, group) << "no board is rebuilt";
        EXPECT_EQ(board->slotGroup->transform().position(), at);
        EXPECT_FALSE(gm->IsMovingNextMap);
        // Asked directly, the change refuses too.
        const engine::RoutineHandle direct = board->StartRoutine(board->MoveNextMap());
        ASSERT_TRUE(StepUntil([direct] { return !direct.IsRunning(); }, 300));
        EXPECT_EQ(board->slotGroup, group);
        EXPECT_EQ(level->currentBoardDataIndex, index);
    }
}

}  // namespace
}  // namespace boardtest
