#include "board/DropWall.h"

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "level/MapBoardData.h"

namespace game {

void DropWall::Initialize() {
    BoardManager* board = BoardManager::main.Get();
    MapBoardData* record = board ? board->boardData.get() : nullptr;
    const int nx = h ? x : x + 1;
    const int ny = h ? y + 1 : y;
    Slot* cell = board ? board->GetSlot(x, y) : nullptr;
    auto hasCell = [record](int cx, int cy) { return MapBoardData::InBoard(cx, cy) && record->GetSlot(cx, cy); };
    if (!record || !hasCell(x, y) || !hasCell(nx, ny) || !cell) {
        world().Destroy(&gameObject());
        return;
    }
    const Side across = h ? Side::Top : Side::Right;
    if (Slot* other = cell->Item(across)) other->SetWall(h ? Side::Bottom : Side::Left);
    cell->SetWall(across);
}

}  // namespace game
