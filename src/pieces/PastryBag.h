#pragma once
// A pastry bag standing on a cell in place of a piece. It keeps its shot
// counts from the board record; it neither shoots nor takes hits.
#include "pieces/BlockInterface.h"

namespace game {

class PastryBag : public BlockInterface {
public:
    int makeTurnCount = 0;       // turns between shots
    int makeChocolateCount = 0;  // chocolate jails per shot

    void Initialize() override { HoldCell(); }
};

}  // namespace game
