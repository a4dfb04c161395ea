#include "board/Wall.h"

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "level/MapBoardData.h"

namespace game {
namespace {

void Cut(Slot* cell, Side side) {
    if (cell) cell->SetWall(side);
}

}  // namespace

void Wall::Initialize() {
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
    if (h) {
        Cut(cell->Item(Side::Top), Side::Bottom);
        cell->SetWall(Side::Top);
        Cut(cell->Item(Side::TopLeft), Side::BottomRight);
        Cut(cell->Item(Side::TopRight), Side::BottomLeft);
    } else {
        Cut(cell->Item(Side::Right), Side::Left);
        cell->SetWall(Side::Right);
        Cut(cell->Item(Side::Top), Side::BottomRight);
        Cut(cell->Item(Side::Bottom), Side::TopRight);
    }
}

}  // namespace game
