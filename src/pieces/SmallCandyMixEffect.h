#pragma once
// The rolling candy that takes the place of a crushed or dragged candy. It
// does not roll: Rolling logs once and releases the cell, so the candy is
// simply gone and the board goes on.
#include "foundation/Side.h"
#include "pieces/BombMixEffect.h"

namespace game {

class SmallCandyMixEffect : public BombMixEffect {
public:
    Side rollingDirection = Side::Null;

    virtual void Rolling(Side direction);
};

}  // namespace game
