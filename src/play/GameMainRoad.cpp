// The road of a road level: each frame the milk is traced from the entry gate
// through the linked cells, every cell it reaches starts to fill, rescue
// friends and connection objects on its way are freed, milk spreads to every
// cell beside a filled one, and once the exit is reached with no friend left
// play moves on to the next sub-board.
#include <array>
#include <cstddef>
#include <string>

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "pieces/BlockInterface.h"
#include "pieces/ConnectionObj.h"
#include "pieces/RescueFriend.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kRoadStartDelay = 0.6f;
constexpr float kConnectQuietSeconds = 0.1f;

int CheckIndex(int x, int y) { return x * MapData::MaxHeight + y; }

bool CanHoldMilk(const Slot* slot) { return slot && !slot->IsExistRockCandy() && !slot->isRailRoad; }

// Each side with its grid offset, in the order of Utils::allSides: the trace
// walks them for every cell it reaches, every frame.
struct TraceStep {
    Side side;
    int dx, dy;
    bool diagonal;
};
constexpr std::array<TraceStep, 8> kTraceSteps{{
    {Side::Top, 0, 1, false},
    {Side::Bottom, 0, -1, false},
    {Side::Right, 1, 0, false},
    {Side::Left, -1, 0, false},
    {Side::TopLeft, -1, 1, true},
    {Side::TopRight, 1, 1, true},
    {Side::BottomRight, 1, -1, true},
    {Side::BottomLeft, -1, -1, true},
}};
constexpr bool SameOrderAsAllSides() {
    for (size_t i = 0; i < kTraceSteps.size(); ++i)
        if (kTraceSteps[i].side != Utils::allSides[i]) return false;
    return kTraceSteps.size() == Utils::allSides.size();
}
static_assert(SameOrderAsAllSides());

bool IsRoadLevel() { return MapData::main && MapData::main->target == GoalTarget::Marzipath; }

// The neighbour on that side may take milk from this cell: it is linked, and
// a diagonal is crossed only beside a straight cell that already holds milk.
bool MayFlow(const Slot& slot, Side side) {
    if (!slot.Item(side)) return false;
    return !Utils::IsDiagonalSide(side) || slot.IsMilkBesideDiagonal(side);
}

}  // namespace

engine::Routine GameMain::MarzipathRoutine() {
    isMarzipathTraceEnded = false;
    co_await engine::WaitSeconds(kRoadStartDelay);
    while (true) {
        isChecked.fill(false);
        if (isConnectedMarzipath && isTurnResultEnd) {
            co_await waitConnectedMarzipath();
            isChecked.fill(false);
        }
        BoardManager* board = BoardManager::main.Get();
        const MapBoardData* record = board ? board->boardData.get() : nullptr;
        if (!isConnectedMarzipath && !isMarzipathTraceEnded && record &&
            (CheckMarzipath(record->gateEnterX, record->gateEnterY) || RemainCheckMarzipath()))
            isConnectedMarzipath = true;
        SpreadMilk();
        co_await engine::NextFrame();
    }
}

bool GameMain::CheckMarzipath(int x, int y) {
    // A road without a gate has (-1, -1) for it: nothing to trace.
    if (!isPlaying || !MapBoardData::InBoard(x, y)) return false;
    isChecked[CheckIndex(x, y)] = true;
    BoardManager* board = BoardManager::main.Get();
    Slot* slot = board ? board->GetSlot(x, y) : nullptr;
    if (!CanHoldMilk(slot)) return false;
    slot->FillMilk();
    BlockInterface* block = slot->GetBlock();
    if (auto* friendBlock = dynamic_cast<RescueFriend*>(block))
        friendBlock->Rescue();
    else if (auto* connection = dynamic_cast<ConnectionObj*>(block))
        connection->Rescue();
    // A cell in the first step of its fill passes nothing on. Only this
    // cell's own fill changes that, and the trace never comes back to it, so
    // it is asked once; the neighbour reads it guards are pure.
    if (slot->IsEnableContinuousDiagonalFill())
        for (const TraceStep& step : kTraceSteps) {
            const int nx = x + step.dx;
            const int ny = y + step.dy;
            // Most neighbours of a filled stretch were reached already: that
            // plain read comes before the handle lookups.
            if (!MapBoardData::InBoard(nx, ny) || isChecked[CheckIndex(nx, ny)]) continue;
            if (!board->GetSlot(nx, ny) || !slot->Item(step.side)) continue;
            if (step.diagonal && !slot->IsMilkBesideDiagonal(step.side)) continue;
            if (CheckMarzipath(nx, ny)) return true;
        }
    return board->boardData->IsExitPosition(x, y) && board->remainRescueFriendInBoard == 0;
}

bool GameMain::RemainCheckMarzipath() {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return false;
    // In the order of the checked marks, without dividing each index.
    static_assert(MapData::MaxWidth * MapData::MaxHeight == std::tuple_size_v<decltype(isChecked)>);
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            if (isChecked[CheckIndex(x, y)]) continue;
            const Slot* slot = board->GetSlot(x, y);
            if (slot && slot->IsFilledSweet && CheckMarzipath(x, y)) return true;
        }
    return false;
}

bool GameMain::CheckRemainSlotHaveToFillMilk() {
    SpreadMilk();
    return NoSlotLeftToFillMilk();
}

namespace {

// Milk spreads into a cell not yet full beside a full one it may flow from.
// The cheap reads come first: most cells are filled already or have no
// filled neighbour, and the rock candy and diagonal reads are pure. A fill
// started in a pass leaves every cell's answer as it was (the cell turns full
// only later), so one pass fills each cell whose answer was yes.
bool MilkSpreadsTo(const Slot& slot) {
    if (slot.IsFilledSweet) return false;
    for (Side side : Utils::allSides) {
        const Slot* near = slot.Item(side);
        if (near && near->IsFilledSweet && MayFlow(slot, side)) return CanHoldMilk(&slot);
    }
    return false;
}

}  // namespace

Slot* GameMain::FirstCellMilkSpreadsTo(const BoardManager& board) {
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y)
            if (Slot* slot = board.GetSlot(x, y); slot && MilkSpreadsTo(*slot)) return slot;
    return nullptr;
}

void GameMain::SpreadMilk() {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    // After a pass that filled nothing, nothing fills until a count moves.
    const MilkWatch now{BoardChanges::milk, BoardChanges::links, board, board->boardData.get()};
    if (milkSpreadResting && now == milkWatch) {
        if (checkMilkSpread) {
            if (const Slot* missed = FirstCellMilkSpreadsTo(*board)) {
                ++milkSpreadMismatches;
                engine::Log::Error("GameMain: the resting milk spread missed the cell (" + std::to_string(missed->x) +
                                   ", " + std::to_string(missed->y) + ")");
            }
        }
        return;
    }
    bool filled = false;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            Slot* slot = board->GetSlot(x, y);
            if (!slot || !MilkSpreadsTo(*slot)) continue;
            slot->FillMilk();
            filled = true;
        }
    milkWatch = now;
    milkSpreadResting = !filled;
}

bool GameMain::NoSlotLeftToFillMilk() const {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return true;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            const Slot* slot = board->GetSlot(x, y);
            if (!slot || slot->IsFilledSweet || !CanHoldMilk(slot)) continue;
            for (Side side : {Side::Top, Side::Bottom, Side::Right, Side::Left})
                if (const Slot* near = slot->Item(side); near && near->IsFilledSweet) return false;
        }
    return true;
}

engine::Routine GameMain::waitConnectedMarzipath() {
    if (!IsRoadLevel()) co_return;
    co_await Utils::WaitFor([this] { return CanIWait(); }, kConnectQuietSeconds);
    while (true) {
        if (CheckRemainSlotHaveToFillMilk() && IsCompletedThrowCollectItem() && completeBombCandyFactory) {
            if (!isConnectedMarzipath) co_return;
            BoardManager* board = BoardManager::main.Get();
            const int before = board ? board->CurrentMapIndex : 0;
            const bool lastBoard = !board || !MapData::main || before + 1 >= MapData::main->SubMapCount();
            if (board) co_await board->GoNextMapOrClear();
            board = BoardManager::main.Get();
            // With no further board the road stays connected for good: the
            // trace ends for this level, input is taken again, and the level
            // ends by its goals or its moves.
            if (lastBoard || !board || board->CurrentMapIndex == before) isMarzipathTraceEnded = true;
            isConnectedMarzipath = false;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
