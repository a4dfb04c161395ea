#pragma once
// The direction in which pieces fall through a cell.
#include <cstdint>

namespace game {

enum class DropDirection : int32_t {
    Down = 0,
    Right = 1,
    Left = 2,
    Up = 3,
};

}  // namespace game
