/*
 * Finds the wall's cell and closes sides on it and on its neighbours, passing over neighbours that
 * do not exist.
 */
#include "board/Wall.h"

#include "board/Slot.h"
#include "board/WallPlacement.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {
namespace {

void Cut(Slot* cell, Side side) {
    if (cell) cell->SetWall(side);
}

}  // namespace

void Wall::Initialize() {
    Slot* cell = WallCell(x, y, h);
    if (!cell) {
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
        // For a vertical wall at (4, 3), cells (4, 4) and (4, 2) lose their diagonals into (5, 3).
        Cut(cell->Item(Side::Top), Side::BottomRight);
        Cut(cell->Item(Side::Bottom), Side::TopRight);
    }
}

}  // namespace game
