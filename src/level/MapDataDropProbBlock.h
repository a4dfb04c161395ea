#pragma once
// One entry of a probability generator: a drop entry with its weight.
#include "level/MapDataDropBlock.h"

namespace game {

struct MapDataDropProbBlock : MapDataDropBlock {
    int prob = 0;

    bool operator==(const MapDataDropProbBlock&) const = default;
};

}  // namespace game
