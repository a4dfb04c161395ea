#pragma once
// The templates of the obstacles that never move or spread (chocolate jail,
// cracker, milk carton, drink, number chocolate block, pocket, rescue
// friend), of the rock-candy layer, and of the effects these spawn.
#include <string>
#include <vector>

namespace game {

// Registers them; answers the names the game scene lists in its
// ContentAssistant (the obstacles and the rock candy).
std::vector<std::string> RegisterStaticObstacleTemplates();

}  // namespace game
