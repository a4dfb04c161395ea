/*
 * Tracks hits on a moving area during play, checks that it fits the board at both ends, and
 * encodes it as text.
 */
#include "level/MapDataMovingSlot.h"

#include "level/AreaEffects.h"

namespace game {
namespace {

bool AreaInBoard(int x, int y, int w, int h) {
    return w >= 1 && h >= 1 && x >= 0 && x + w - 1 <= 8 && y - h + 1 >= 0 && y <= 8;
}

}  // namespace

void MapDataMovingSlot::InitForGamePlay() {
    isTrigger = false;
    isMoveReverse = false;
    ClearEffects();
}

void MapDataMovingSlot::ClearEffects() { AreaEffects::Despawn(listEffects); }

void MapDataMovingSlot::CheckTriggerCrushSlot(int x, int y) {
    // MoveEndGamePlay flips isMoveReverse, so the hit test uses the corner where the area stands
    // now, not both ends.
    const int endX = isMoveReverse ? targetX : startX;
    const int endY = isMoveReverse ? targetY : startY;
    if (x >= endX && x <= endX + width - 1 && y >= endY - height + 1 && y <= endY) isTrigger = true;
}

bool MapDataMovingSlot::FitsBoard() const {
    return AreaInBoard(startX, startY, width, height) && AreaInBoard(targetX, targetY, width, height);
}

std::string MapDataMovingSlot::GetJsonFormat() const {
    // Digits are joined without separators, so the text splits clearly only while each number has
    // one digit; FitsBoard bounds corners to 0..8 and sizes to 1..9.
    return std::to_string(startX) + std::to_string(startY) + std::to_string(targetX) + std::to_string(targetY) +
           ":" + std::to_string(width) + std::to_string(height);
}

}  // namespace game
