#pragma once
// The templates of the yarn and ribbon obstacles with their pictures and
// effects, and the rails' portal marks. Returns the names the game scene
// lists in its content registry.
#include <string>
#include <vector>

namespace game {

std::vector<std::string> RegisterChainedObstacleTemplates();

}  // namespace game
