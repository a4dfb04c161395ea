#pragma once
// The level editor's moving-direction value, the direction argument of
// MapBoardData::AddMovingSlot.
#include <cstdint>

namespace game {

enum class MovingDirection : int32_t {
    None = -1,
    Right = 0,
    Up = 1,
    Left = 2,
    Down = 3,
};

}  // namespace game
