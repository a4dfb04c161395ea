#pragma once
// The diagonal kind of a swap a piece took part in; only plain straight
// swaps happen in play, so pieces carry None.
#include <cstdint>

namespace game {

enum class SwapDiagonalType : int32_t {
    None = 0,
    Right = 1,
    Left = 2,
};

}  // namespace game
