/*
 * Finds the folder of the running executable through the proc file system, then tries two places
 * for the window's shared library there. The first library file that exists is loaded with dlopen,
 * and its exported function is looked up by name to create the window. When the folder, the file,
 * the load or the lookup fails, one warning gives the reason and the caller gets null.
 */
#include "app/WindowLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Uses the overload that reports through ec, so an unreadable link gives an empty path instead of
// an exception; OpenGameWindow tests for that.
fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

}  // namespace

std::string WindowModuleFileName() { return "match3-window.so"; }

std::unique_ptr<window::GameWindow> OpenGameWindow(const char* title) {
    const fs::path folder = ProgramFolder();
    if (folder.empty()) {
        engine::Log::Warning("match3: cannot find the program's folder to load the window from");
        return nullptr;
    }
    const std::vector<fs::path> candidates = {folder / WindowModuleFileName(),
                                              folder / ".." / "lib" / "match3" / WindowModuleFileName()};
    std::string why;
    for (const fs::path& file : candidates) {
        std::error_code ec;
        // A missing file passes the turn to the next candidate, but a file that exists and fails
        // below ends the search, so the warning names that file's own error.
        if (!fs::is_regular_file(file, ec)) continue;
        // Kept loaded to the end: the window's code runs until the program exits.
        void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* err = ::dlerror();
            why = err ? err : file.string();
            break;
        }
        auto open = reinterpret_cast<Match3OpenGameWindowFn>(::dlsym(module, "match3_open_game_window"));
        if (!open) {
            why = file.string() + " has no window entry point";
            break;
        }
        return std::unique_ptr<window::GameWindow>(open(window::kGameWindowModuleVersion, title));
    }
    // Still empty only when neither candidate was a regular file; a failed load or lookup has set
    // its own reason.
    if (why.empty()) why = "no " + WindowModuleFileName() + " in " + folder.string() + " or " +
                           (folder / ".." / "lib" / "match3").lexically_normal().string();
    engine::Log::Warning("match3: cannot load the window: " + why);
    return nullptr;
}

}  // namespace app
