// The dig scroll of a digging level: one line leaves the board on the far
// side, every other cell slides one step, and a new line enters from the
// level's tall dig grid.
#include <optional>

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "pieces/Chip.h"
#include "pieces/SoundSFX.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"

namespace game {
namespace {

// Scrolls the board line by line: ProcessDigMoveNextLine advances the level's line index and
// awaits ProcessDigBoard, which scans the grid in an order set by the scroll direction and hands
// each cell to DigExecuteForLoopContents. A cell whose target is off the board is taken out of the
// data at once and destroyed after its slide; the others move, and cells on the entering line are
// then refilled from the dig grids. isProcessDigBoard keeps two steps from overlapping. Leaving,
// moving and entering cells share one slide time and easing, so they travel together.
float SlideTime() {
    const GameMain* gm = GameMain::main.Get();
    return gm ? gm->movingSlotTime : BoardManager::MOVING_SLOT_TIME;
}

engine::Ease SlideEase() {
    const GameMain* gm = GameMain::main.Get();
    return gm ? gm->movingSlotEase : engine::Ease::OutBounce;
}

int2 DigStep() { return MapData::main ? MapData::main->GetDiggingDirectionXYDelta() : int2{0, 0}; }

// The tall-grid position of the line being opened, when it lies in the grids.
std::optional<int2> DigSource(int x, int y) {
    const MapData* level = MapData::main.get();
    if (!level) return std::nullopt;
    const int2 p = level->TransformXYConsiderCurrentLineDataIndex(x, y);
    if (p.x < 0 || p.y < 0 || p.x >= level->widthDig || p.y >= level->heightDig) return std::nullopt;
    // The other dig grids are read at the same p, so they must be at least as large as blocksDig.
    if (static_cast<size_t>(p.x) >= level->blocksDig.size() ||
        static_cast<size_t>(p.y) >= level->blocksDig[static_cast<size_t>(p.x)].size())
        return std::nullopt;
    return p;
}

template <class T>
T DigAt(const DigGrid<T>& grid, int2 p) {
    return grid[static_cast<size_t>(p.x)][static_cast<size_t>(p.y)];
}

// Clears the step flag however the step ends, also when it is stopped.
struct DigStepFlag {
    // A Ref, because the board can be destroyed while the routine that holds this flag is still
    // waiting.
    engine::Ref<BoardManager> board;
    explicit DigStepFlag(BoardManager& b) : board(&b) { b.isProcessDigBoard = true; }
    ~DigStepFlag() {
        if (BoardManager* b = board.Get()) b->isProcessDigBoard = false;
    }
    // A copy would clear the flag when it went out of scope, in the middle of the step.
    DigStepFlag(const DigStepFlag&) = delete;
    DigStepFlag& operator=(const DigStepFlag&) = delete;
};

}  // namespace

void BoardManager::DigAddUpLineDataIndex() {
    if (MapData::main) ++MapData::main->currentLineDataIndex;
}

engine::Routine BoardManager::ProcessDigMoveNextLine() {
    // Lines keep coming, one step after another, while the condition holds.
    for (;;) {
        if (isProcessDigBoard) co_return;
        co_await engine::NextFrame();
        // Another step may have begun during the frame's wait, so the flag is tested again before
        // the line index moves on.
        if (isProcessDigBoard) co_return;
        // The index goes up before the new line is read, and it stays up when the end test stops
        // the routine.
        DigAddUpLineDataIndex();
        if (DigCheckLineDataIndexEnd()) co_return;
        if (CPanelGameUI* panel = CPanelGameUI::Instance())
            panel->EnableGameCameraMasking(CPanelGameUI::GameCameraMaskingType::Digging);
        // The flag object in ProcessDigBoard is destroyed when that routine's body ends, so this
        // step does not stop the next round at the top of the loop.
        co_await ProcessDigBoard();
        GameMain* gm = GameMain::main.Get();
        if (!gm || !gm->CheckDiggingCondition()) co_return;
    }
}

engine::Routine BoardManager::ProcessDigBoard() {
    DigStepFlag running(*this);
    SoundSFX::Play(SFXIndex::DigLine);
    const int last = MapData::MaxWidth - 1;
    bool entered = false;
    auto visit = [&](int x, int y) {
        DigExecuteForLoopContents(x, y);
        if (MapData::main && MapData::main->DigCheckLastLine(x, y)) entered = true;
    };
    // A cell has to be visited before the cell behind it, so that its target is already free. With
    // a step of (0, 1), y runs down: the last row leaves, then last - 1 moves to last, and so on.
    // Cases 2 and 4 share a loop because rising x and y suit a step toward lower x as well as one
    // toward lower y. Other values visit nothing.
    switch (MapData::main ? MapData::main->diggingScrollDirection : 0) {
        case 1:
            for (int x = 0; x <= last; ++x)
                for (int y = last; y >= 0; --y) visit(x, y);
            break;
        case 2:
        case 4:
            for (int x = 0; x <= last; ++x)
                for (int y = 0; y <= last; ++y) visit(x, y);
            break;
        case 3:
            for (int x = last; x >= 0; --x)
                for (int y = 0; y <= last; ++y) visit(x, y);
            break;
        default: break;
    }
    // The links and shadows are renewed once for the whole line: nothing in
    // the scan reads them.
    if (entered) {
        RefreshNearSlots();
        SlotGravity::Reshading();
    }
    // The flag stays up and the mask stays on until the slide is over.
    co_await engine::WaitSeconds(SlideTime());
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->DisableGameCameraMasking();
}

bool BoardManager::DigCheckRangeOut(int x, int y) const { return !MapBoardData::InBoard(x, y); }

void BoardManager::DigExecuteForLoopContents(int x, int y) {
    const int2 d = DigStep();
    if (DigCheckRangeOut(x + d.x, y + d.y)) {
        StartRoutine(ProcessDigDestroySlot({x, y}));
        return;
    }
    // The move has to come before the refill: DigCreateSlot makes nothing while the board data
    // still has a cell at (x, y).
    MoveSlot(x, y, x + d.x, y + d.y, SlideTime(), SlideEase());
    if (!MapData::main || !MapData::main->DigCheckLastLine(x, y)) return;
    // The order matters: block and piece need the cell, and a special replaces the piece just made
    // and takes over its colour.
    Slot* made = DigCreateSlot(x, y);
    DigCreateBlock(x, y);
    DigCreateChip(x, y);
    DigCreatePowerups(x, y);
    if (made) {
        engine::tween::Move(made->transform(), GetSlotPosition(x, y), SlideTime()).SetEase(SlideEase());
    }
}

engine::Routine BoardManager::ProcessDigDestroySlot(int2 grid) {
    const int2 d = DigStep();
    // Both cells are taken before any move of the step.
    const engine::Ref<Slot> leaving = MapBoardData::InBoard(grid.x, grid.y) ? slots[SlotKey(grid.x, grid.y)]
                                                                             : engine::Ref<Slot>();
    // The cell that slides onto this position, for example (3, 7) when (3, 8) leaves with a step
    // of (0, 1). It may take over the generator.
    const engine::Ref<Slot> behind = MapBoardData::InBoard(grid.x - d.x, grid.y - d.y)
                                         ? slots[SlotKey(grid.x - d.x, grid.y - d.y)]
                                         : engine::Ref<Slot>();
    // Clearing the entries now frees the position, while the cell's object stays for its slide
    // out.
    DigDestroySlotData(grid.x, grid.y);
    const float time = SlideTime();
    if (Slot* cell = leaving.Get()) {
        engine::tween::KillTweensOf(cell->transform());
        engine::tween::Move(cell->transform(), GetSlotPosition(grid.x + d.x, grid.y + d.y), time)
            .SetEase(SlideEase());
    }
    co_await engine::WaitSeconds(time);
    // Both Refs are read again after the wait, since either cell may be gone by then;
    // DigDestroySlot accepts null for both.
    DigDestroySlot(leaving.Get(), behind.Get());
}

void BoardManager::DigDestroySlotData(int x, int y) {
    if (!MapBoardData::InBoard(x, y)) return;
    slots[SlotKey(x, y)].Reset();
    if (!boardData) return;
    boardData->slots[x][y] = false;
    boardData->chips[x][y] = 0;
    boardData->blocks[x][y] = IBlockType::None;
    boardData->tunnel[x][y] = 0;
}

void BoardManager::DigDestroySlot(Slot* fromSlot, Slot* toSlot) {
    // The leaving cell always goes, with its contents back in their pools;
    // only the generator hand-over needs the cell behind it.
    if (!fromSlot) return;
    const BoardPosition cell(fromSlot->x, fromSlot->y);
    // The drop tables are keyed by position, so the generator belongs to the place and not to the
    // cell: the cell that has moved here gets a SlotGenerator if it has none.
    const bool generates = fromSlot->GetComponent<SlotGenerator>() &&
                           (dicGeneratorDrop.contains(cell) || dicGeneratorSpecialDrop.contains(cell));
    if (generates && toSlot && !toSlot->GetComponent<SlotGenerator>())
        toSlot->gameObject().AddComponent<SlotGenerator>();
    engine::GameObject& obj = fromSlot->gameObject();
    // Pooled pieces go back first, or they would be destroyed along with the cell that holds them.
    ReturnPooledObjectsUnder(&obj, true);
    obj.SetActive(false);
    world().Destroy(&obj);
}

Slot* BoardManager::DigCreateSlot(int x, int y) {
    if (!boardData || !slotGroup || !MapBoardData::InBoard(x, y) || boardData->GetSlot(x, y)) return nullptr;
    const int2 d = DigStep();
    Slot* slot = MakeSlot(x, y);
    if (!slot) return nullptr;
    // It starts one line beyond the board and slides in.
    const float w = static_cast<float>(boardData->width);
    const float h = static_cast<float>(boardData->height);
    // Centred layout, taken one step back. With a height of 9 and a step of (0, 1), row 0 belongs
    // at -4 offsets, and y - d.y = -1 puts it at -5.
    slot->transform().SetLocalPosition({-slotoffset * ((w - 1) / 2 - static_cast<float>(x - d.x)),
                                        -slotoffset * ((h - 1) / 2 - static_cast<float>(y - d.y)), 0});
    const std::optional<int2> src = DigSource(x, y);
    const MapData& level = *MapData::main;
    // Parity comes from the tall grid, so the checkerboard goes on across lines: source (3, 12)
    // gives 1 and (3, 13) gives 0. The parity of (x, y) would be the same for each line that
    // enters here.
    slot->SetSlotBackground(src ? (src->x + src->y) % 2 : (x + y) % 2);
    const int rock = src ? DigAt(level.rockCandyTileDig, *src) : 0;
    boardData->rockCandyTile[x][y] = rock;
    slot->GenerateRockCandy(rock);
    boardData->dropDirection[x][y] = src ? DigAt(level.dropDirectionDig, *src) : DropDirection::Down;
    boardData->dropLock[x][y] = src ? static_cast<bool>(DigAt(level.dropLockDig, *src)) : false;
    slot->SetDropDirection(boardData->dropDirection[x][y]);
    slot->SetDropLock(boardData->dropLock[x][y]);
    slot->Initialize();
    boardData->slots[x][y] = true;
    slots[SlotKey(x, y)] = slot;
    BoardChanges::Note();
    return slot;
}

void BoardManager::DigCreateBlock(int x, int y) {
    if (!boardData || !boardData->GetSlot(x, y)) return;
    const std::optional<int2> src = DigSource(x, y);
    const IBlockType kind = src ? DigAt(MapData::main->blocksDig, *src) : IBlockType::None;
    boardData->blocks[x][y] = kind;
    CompatibleCreateBlock(x, y, kind);
}

void BoardManager::DigCreateChip(int x, int y) {
    if (!boardData) return;
    const std::optional<int2> src = DigSource(x, y);
    if (!src) return;
    const IBlockType kind = DigAt(MapData::main->blocksDig, *src);
    const bool covers = MapData::IsBlockTypeIncludingChip(kind);
    // The tall grid is read, never written: a retry starts from the level as shipped.
    int value = DigAt(MapData::main->chipsDig, *src);
    // A missing cell, or a block that holds no piece, cancels the piece; a block that includes one
    // turns -1 into 0 so that a piece is made.
    if (!boardData->GetSlot(x, y) || (kind != IBlockType::None && !covers)) value = -1;
    else if (covers && value == -1) value = 0;
    // The number decides just whether a piece is made: 0 and 3 both lead to a random colour, while
    // 9, 10 and negative numbers make none.
    if (value < 0 || value == 9 || value == 10) return;
    Slot* cell = GetSlot(x, y);
    if (!cell) return;
    if (Chip* chip = GetNewSimpleChip(x, y, cell->transform().position(), boardData->GetRandomChip()))
        chip->transform().SetLocalPosition({});
}

void BoardManager::DigCreatePowerups(int x, int y) {
    const std::optional<int2> src = DigSource(x, y);
    if (!src || !boardData || !boardData->GetSlot(x, y)) return;
    const int p = DigAt(MapData::main->powerUpsDig, *src);
    // The -1 lets AddPowerup keep the colour of the piece in the cell. A kind that MakesPiece
    // refuses leaves that piece as it is.
    if (p > 0) AddPowerup(x, y, static_cast<Powerup>(p), -1);
}

}  // namespace game
