/*
 * Latches hits on a rotating square for the turn, checks its turning point and bounds, and encodes
 * it as text.
 */
#include "level/MapDataRotationSlot.h"

#include "level/AreaEffects.h"

namespace game {

void MapDataRotationSlot::InitForGamePlay() {
    isTrigger = false;
    ClearEffects();
}

void MapDataRotationSlot::ClearEffects() { AreaEffects::Despawn(listEffects); }

void MapDataRotationSlot::CheckTriggerCrushSlot(int x, int y) {
    // An odd size 3 at centre (4, 4) covers columns and rows 3..5; size 2 with isGrid there covers
    // 3..4 in both.
    const int left = Left();
    const int top = Top();
    if (x >= left && x <= left + size - 1 && y >= top - size + 1 && y <= top) isTrigger = true;
}

bool MapDataRotationSlot::FitsBoard() const {
    const int left = Left();
    const int top = Top();
    return size >= 1 && TurnsOnGrid() && left >= 0 && left + size - 1 <= 8 && top - size + 1 >= 0 && top <= 8;
}

std::string MapDataRotationSlot::GetJsonFormat() const {
    return std::to_string(centerX) + std::to_string(centerY) + ":" + std::to_string(size) + (isClockwork ? "C" : "R");
}

}  // namespace game
