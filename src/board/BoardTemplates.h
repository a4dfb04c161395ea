#pragma once
// The board's templates: the cells (plain and rail), walls, drop walls, the
// bring-down markers, the cow bell, the milk and jelly layers and the
// rescue-figure pictures, under the names the board build copies them by. Registering again replaces them, so
// tests and the program may both call it.
#include <string>
#include <vector>

namespace game {

void RegisterBoardTemplates();

// The template names the game scene lists in its ContentAssistant for the board.
std::vector<std::string> BoardContentItemNames();

}  // namespace game
