#pragma once
// One entry of a generator's drop list: a piece kind and its level colour
// (1..6, 0 for a random colour).
#include "level/ChipType.h"

namespace game {

struct MapDataDropBlock {
    int chipColor = 0;
    ChipType chipType = ChipType::SimpleChip;

    bool operator==(const MapDataDropBlock&) const = default;
};

}  // namespace game
