#pragma once
// A pastry bag that shoots chocolate every few turns. The breeding issue
// gives it its shots; until then it keeps its counts and stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class PastryBag : public BlockInterface {
public:
    int makeTurnCount = 0;       // turns between shots
    int makeChocolateCount = 0;  // chocolate jails per shot
};

}  // namespace game
