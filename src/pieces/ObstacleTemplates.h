#pragma once
// The templates of the obstacles the board build makes, and of the
// rock-candy layer, under the names the build copies them by. Registering
// again replaces them, so tests and the program may both call it.
#include <string>
#include <vector>

namespace game {

void RegisterObstacleTemplates();

// The template names the game scene lists in its ContentAssistant for the
// obstacles; filled by RegisterObstacleTemplates.
std::vector<std::string> ObstacleContentItemNames();

}  // namespace game
