#pragma once
// The horizontal line bomb: it sweeps its row.
#include "pieces/ColorLineBomb.h"

namespace game {

class ColorHBomb : public ColorLineBomb {
public:
    ColorHBomb() : ColorLineBomb(true) {}
};

}  // namespace game
