#pragma once
// Special kind of a cell's piece, as the board's powerUps grid stores it
// (0 is a plain piece).
#include <cstdint>

namespace game {

enum class Powerup : int32_t {
    None = 0,
    SimpleBomb = 1,
    CrossBomb = 2,
    RainbowBomb = 3,
    ColorHBomb = 4,
    ColorVBomb = 5,
    ColorDiagonalRBomb = 6,
    ColorDiagonalLBomb = 7,
    ColorRandomLineBomb = 8,
    Plus5Move = 9,
    CandyChip = 10,
    BringDownObject = 11,
    Chameleon = 12,
    OreoCracker = 13,
};

}  // namespace game
