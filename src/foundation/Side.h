#pragma once
// Side of a board cell: the four straight and four slanted neighbours.
#include <cstdint>

namespace game {

enum class Side : int32_t {
    Null = 0,
    Top = 1,
    Bottom = 2,
    Right = 3,
    Left = 4,
    TopRight = 5,
    TopLeft = 6,
    BottomRight = 7,
    BottomLeft = 8,
};

}  // namespace game
