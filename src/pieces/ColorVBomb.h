#pragma once
// The vertical line bomb: it sweeps its column.
#include "pieces/ColorLineBomb.h"

namespace game {

class ColorVBomb : public ColorLineBomb {
public:
    ColorVBomb() : ColorLineBomb(false) {}
};

}  // namespace game
