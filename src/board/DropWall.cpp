/*
 * Finds its cell and marks the shared edge, top when h is set and right otherwise, on both
 * neighbours; with no cell it destroys itself.
 */
#include "board/DropWall.h"

#include "board/Slot.h"
#include "board/WallPlacement.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace game {

void DropWall::Initialize() {
    Slot* cell = WallCell(x, y, h);
    if (!cell) {
        world().Destroy(&gameObject());
        return;
    }
    const Side across = h ? Side::Top : Side::Right;
    if (Slot* other = cell->Item(across)) other->SetWall(h ? Side::Bottom : Side::Left);
    cell->SetWall(across);
}

}  // namespace game
