#pragma once
// The window as a loadable module. The program links no window library: when
// a window is asked for it loads the module (match3-window.so, next to the
// program or in ../lib/match3 from it) and opens the window through this one
// entry point, so a headless run never loads SDL and what it pulls in.
//
// The module resolves the engine from the program that loads it: both must
// come from the same build.
namespace engine {
class World;
}  // namespace engine

namespace window {

// An open game window, web links handed to the desktop's browser.
class GameWindow {
public:
    virtual ~GameWindow() = default;
    // One frame of dt seconds; false once the window was closed.
    virtual bool StepOnce(engine::World& world, double dt) = 0;
    // Until the window is closed or the game quits.
    virtual void RunLoop(engine::World& world) = 0;
};

// Bumped whenever GameWindow changes, so a stale module is refused.
constexpr int kGameWindowModuleVersion = 1;

}  // namespace window

// The module's entry point, by this name. Null (after a log line) when no
// window can be opened here.
extern "C" window::GameWindow* match3_open_game_window(int moduleVersion, const char* title);
using Match3OpenGameWindowFn = window::GameWindow* (*)(int moduleVersion, const char* title);
