#pragma once
// Stands in for the combination effects whose play comes later: it takes
// its place in the cell like every effect and then releases the cells at
// once, so the board goes on (the two swapped specials are simply gone).
// The first use of each template name is logged.
#include "pieces/BombMixEffect.h"

namespace game {

class PendingMixEffect : public BombMixEffect {
public:
    void StartMixEffect() override;
};

}  // namespace game
