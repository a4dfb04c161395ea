#pragma once
// Finds and loads the window module only when a window is asked for.
#include <memory>
#include <string>

#include "window/GameWindowModule.h"

namespace app {

// Where the module is looked for, in order: next to the program (the build
// tree), then ../lib/match3 from the program's folder (the install layout).
std::string WindowModuleFileName();

// Loads the module and opens the window. Null, after one log line saying
// why, when the module cannot be loaded or no window can be opened here.
std::unique_ptr<window::GameWindow> OpenGameWindow(const char* title);

}  // namespace app
