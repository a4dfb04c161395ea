// The entry point of the window module (see window/GameWindowModule.h).
#include "window/GameWindowModule.h"

#include <memory>
#include <string>

#include "engine/Log.h"
#include "window/DesktopWindow.h"

namespace {

// Adapts DesktopWindow to the interface the program sees, passing the calls straight on. The
// window lives inside this object and is destroyed with it.
class DesktopGameWindow final : public window::GameWindow {
public:
    bool Open(const char* title) {
        if (!win_.Open(title ? title : "", 0, 0)) return false;
        win_.OpenLinksInBrowser();
        return true;
    }
    bool StepOnce(engine::World& world, double dt) override { return win_.StepOnce(world, dt); }
    void RunLoop(engine::World& world) override { win_.RunLoop(world); }

private:
    window::DesktopWindow win_;
};

}  // namespace

// C linkage keeps the exported name unmangled. The version is compared before any object is made,
// because builds that differ may disagree on the layout of GameWindow.
extern "C" window::GameWindow* match3_open_game_window(int moduleVersion, const char* title) {
    if (moduleVersion != window::kGameWindowModuleVersion) {
        engine::Log::Error("window: the program and the window module come from different builds (version " +
                           std::to_string(moduleVersion) + ", module " +
                           std::to_string(window::kGameWindowModuleVersion) + ")");
        return nullptr;
    }
    // A failed Open frees the window through the unique_ptr; on success release() hands ownership
    // to the caller.
    auto win = std::make_unique<DesktopGameWindow>();
    if (!win->Open(title)) return nullptr;
    return win.release();
}
