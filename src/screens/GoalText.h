#pragma once
// How the screens speak of a collect goal: a short name for texts and the
// sprite of its icon.
#include <string>

#include "level/CollectBlockType.h"

namespace game {

struct GoalText {
    // "red pieces", "jelly", ...; "goal N" for a kind without a name.
    static std::string Name(CollectBlockType type);
    // The sprite the goal icon shows ("Chip_Red", "JellyTile", ...).
    static std::string IconSprite(CollectBlockType type);
};

}  // namespace game
