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

// The straight sides beside each diagonal, vertical then horizontal, by Side
// value: the sides Slot::IsMilkBesideDiagonal reads.
constexpr std::array<std::array<Side, 2>, Slot::kSideCount> kBeside{{
    {Side::Null, Side::Null},
    {Side::Null, Side::Null},
    {Side::Null, Side::Null},
    {Side::Null, Side::Null},
    {Side::Null, Side::Null},
    {Side::Top, Side::Right},
    {Side::Top, Side::Left},
    {Side::Bottom, Side::Right},
    {Side::Bottom, Side::Left},
}};

using Near = std::array<Slot*, Slot::kSideCount>;

// Slot::IsMilkBesideDiagonal on the kept neighbours.
bool MilkBeside(const Near& near, Side diagonal) {
    const auto& parts = kBeside[static_cast<int>(diagonal)];
    const Slot* vertical = near[static_cast<int>(parts[0])];
    const Slot* horizontal = near[static_cast<int>(parts[1])];
    return (vertical && vertical->isFillSweet) || (horizontal && horizontal->isFillSweet);
}

// The neighbour on that side may take milk from this cell: it is linked, and
// a diagonal is crossed only beside a straight cell that already holds milk.
bool MayFlow(const Slot& slot, Side side) {
    if (!slot.Item(side)) return false;
    return !Utils::IsDiagonalSide(side) || slot.IsMilkBesideDiagonal(side);
}

// A block the trace frees when the milk reaches it.
enum class Freed { None, Friend, Connection };
Freed FreedBlock(BlockInterface* block) {
    if (dynamic_cast<RescueFriend*>(block)) return Freed::Friend;
    if (dynamic_cast<ConnectionObj*>(block)) return Freed::Connection;
    return Freed::None;
}

// A reached cell leaves the trace's next pass as this one only when it is
// full, past the first step of its fill (trailing fill runs still count that
// step), and holds no block to free, even one on its way out.
bool RestsInTrace(const Slot& slot, Freed freed) {
    return slot.IsFilledSweet && slot.IsEnableContinuousDiagonalFill() && freed == Freed::None;
}

}  // namespace

void GameMain::ResolveRoadCells(const BoardManager& board, RoadCells& cells) {
    cells.links = BoardChanges::links;
    cells.board = &board;
    cells.record = board.boardData.get();
    cells.valid = true;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            const int i = CheckIndex(x, y);
            Slot* slot = board.GetSlot(x, y);
            cells.slot[i] = slot;
            cells.near[i].fill(nullptr);
            cells.step[i].fill(-1);
            if (!slot) continue;
            for (Side side : Utils::allSides) cells.near[i][static_cast<int>(side)] = slot->Item(side);
            for (size_t k = 0; k < kTraceSteps.size(); ++k) {
                const TraceStep& step = kTraceSteps[k];
                const int nx = x + step.dx;
                const int ny = y + step.dy;
                if (MapBoardData::InBoard(nx, ny) && board.GetSlot(nx, ny) && slot->Item(step.side))
                    cells.step[i][k] = static_cast<int8_t>(CheckIndex(nx, ny));
            }
        }
}

const GameMain::RoadCells& GameMain::RoadCellsOf(const BoardManager& board) {
    RoadCells& cells = roadCells;
    if (!cells.valid || cells.links != BoardChanges::links || cells.board != &board ||
        cells.record != board.boardData.get()) {
        ResolveRoadCells(board, cells);
    } else if (checkMilkSpread) {
        RoadCells fresh;
        ResolveRoadCells(board, fresh);
        if (!(fresh == cells)) {
            ++roadTraceMismatches;
            engine::Log::Error("GameMain: the road's kept cells were out of date");
            cells = fresh;
        }
    }
    return cells;
}

engine::Routine GameMain::MarzipathRoutine() {
    isMarzipathTraceEnded = false;
    co_await engine::WaitSeconds(kRoadStartDelay);
    while (true) {
        if (isConnectedMarzipath && isTurnResultEnd) co_await waitConnectedMarzipath();
        BoardManager* board = BoardManager::main.Get();
        const MapBoardData* record = board ? board->boardData.get() : nullptr;
        if (!isConnectedMarzipath && !isMarzipathTraceEnded && record && TraceRoad(*board, *record))
            isConnectedMarzipath = true;
        SpreadMilk();
        co_await engine::NextFrame();
    }
}

bool GameMain::TraceRoad(BoardManager& board, const MapBoardData& record) {
    // After a pass that met only full cells at rest and did not connect, the
    // next one does the same until something it reads moves.
    const TraceWatch now{BoardChanges::milk, BoardChanges::links, &board,          &record,
                         record.gateEnterX,  record.gateEnterY,   record.gateExitX, record.gateExitY,
                         board.remainRescueFriendInBoard,         isPlaying};
    if (traceResting && now == traceWatch) {
        if (checkMilkSpread && TraceWouldAct()) {
            ++roadTraceMismatches;
            engine::Log::Error("GameMain: the resting road trace missed a change");
        }
        return false;
    }
    // Marks are kept while the trace rests: a pass would set the same ones.
    isChecked.fill(false);
    traceBusy = false;
    const bool connected = CheckMarzipath(record.gateEnterX, record.gateEnterY) || RemainCheckMarzipath();
    traceWatch = now;
    traceResting = !connected && !traceBusy;
    return connected;
}

bool GameMain::CheckMarzipath(int x, int y) {
    // A road without a gate has (-1, -1) for it: nothing to trace.
    if (!isPlaying || !MapBoardData::InBoard(x, y)) return false;
    BoardManager* board = BoardManager::main.Get();
    if (!board) {
        isChecked[CheckIndex(x, y)] = true;
        return false;
    }
    return TraceCell(RoadCellsOf(*board), CheckIndex(x, y));
}

bool GameMain::TraceCell(const RoadCells& cells, int index) {
    isChecked[index] = true;
    Slot* slot = cells.slot[index];
    if (!CanHoldMilk(slot)) return false;
    BlockInterface* block = slot->GetBlock();
    const Freed freed = FreedBlock(block);
    if (!RestsInTrace(*slot, freed)) traceBusy = true;
    // A full cell's fill step does nothing: not called.
    if (!slot->IsFilledSweet) slot->FillMilk();
    if (freed == Freed::Friend)
        static_cast<RescueFriend*>(block)->Rescue();
    else if (freed == Freed::Connection)
        static_cast<ConnectionObj*>(block)->Rescue();
    // A cell in the first step of its fill passes nothing on. Only this
    // cell's own fill changes that, and the trace never comes back to it, so
    // it is asked once; the neighbour reads it guards are pure.
    if (slot->IsEnableContinuousDiagonalFill()) {
        const Near& near = cells.near[index];
        for (size_t k = 0; k < kTraceSteps.size(); ++k) {
            const int next = cells.step[index][k];
            if (next < 0 || isChecked[next]) continue;
            if (kTraceSteps[k].diagonal && !MilkBeside(near, kTraceSteps[k].side)) continue;
            // A stopped game reaches no further cell (a freed block may stop it).
            if (isPlaying && TraceCell(cells, next)) return true;
        }
    }
    BoardManager* board = BoardManager::main.Get();
    return board && board->boardData &&
           board->boardData->IsExitPosition(index / MapData::MaxHeight, index % MapData::MaxHeight) &&
           board->remainRescueFriendInBoard == 0;
}

bool GameMain::RemainCheckMarzipath() {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return false;
    const RoadCells& cells = RoadCellsOf(*board);
    // In the order of the checked marks, x outer and y inner.
    static_assert(MapData::MaxWidth * MapData::MaxHeight == std::tuple_size_v<decltype(isChecked)>);
    for (int i = 0; i < MapData::MaxWidth * MapData::MaxHeight; ++i) {
        if (isChecked[i]) continue;
        const Slot* slot = cells.slot[i];
        if (slot && slot->IsFilledSweet && isPlaying && TraceCell(cells, i)) return true;
    }
    return false;
}

bool GameMain::TraceWouldAct() const {
    // The trace spelled out on fresh reads, changing nothing.
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData || !isPlaying) return false;
    std::array<bool, 81> seen{};
    if (TraceWouldActFrom(board->boardData->gateEnterX, board->boardData->gateEnterY, seen)) return true;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            if (seen[CheckIndex(x, y)]) continue;
            const Slot* slot = board->GetSlot(x, y);
            if (slot && slot->IsFilledSweet && TraceWouldActFrom(x, y, seen)) return true;
        }
    return false;
}

bool GameMain::TraceWouldActFrom(int x, int y, std::array<bool, 81>& seen) const {
    if (!MapBoardData::InBoard(x, y)) return false;
    seen[CheckIndex(x, y)] = true;
    BoardManager* board = BoardManager::main.Get();
    const Slot* slot = board->GetSlot(x, y);
    if (!CanHoldMilk(slot)) return false;
    if (!RestsInTrace(*slot, FreedBlock(slot->GetBlock()))) return true;
    for (const TraceStep& step : kTraceSteps) {
        const int nx = x + step.dx;
        const int ny = y + step.dy;
        if (!MapBoardData::InBoard(nx, ny) || seen[CheckIndex(nx, ny)]) continue;
        if (!board->GetSlot(nx, ny) || !MayFlow(*slot, step.side)) continue;
        if (TraceWouldActFrom(nx, ny, seen)) return true;
    }
    return board->boardData->IsExitPosition(x, y) && board->remainRescueFriendInBoard == 0;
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

// The same on the kept neighbours.
bool MilkSpreadsTo(const Slot& slot, const Near& near) {
    if (slot.IsFilledSweet) return false;
    for (Side side : Utils::allSides) {
        const Slot* from = near[static_cast<int>(side)];
        if (from && from->IsFilledSweet && (!Utils::IsDiagonalSide(side) || MilkBeside(near, side)))
            return CanHoldMilk(&slot);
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
    const RoadCells& cells = RoadCellsOf(*board);
    bool filled = false;
    for (int i = 0; i < MapData::MaxWidth * MapData::MaxHeight; ++i) {
        Slot* slot = cells.slot[i];
        if (!slot || !MilkSpreadsTo(*slot, cells.near[i])) continue;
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
