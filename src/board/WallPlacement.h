#pragma once
// Where a wall of either kind stands: the cell at (x, y), when it and the cell
// across the wall (above for a horizontal wall, right for a vertical one) both
// exist on the current board; null otherwise.
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "level/MapBoardData.h"

namespace game {

inline Slot* WallCell(int x, int y, bool horizontal) {
    BoardManager* board = BoardManager::main.Get();
    MapBoardData* record = board ? board->boardData.get() : nullptr;
    if (!record) return nullptr;
    auto hasCell = [record](int cx, int cy) { return MapBoardData::InBoard(cx, cy) && record->GetSlot(cx, cy); };
    const int nx = horizontal ? x : x + 1;
    const int ny = horizontal ? y + 1 : y;
    if (!hasCell(x, y) || !hasCell(nx, ny)) return nullptr;
    return board->GetSlot(x, y);
}

}  // namespace game
