/*
 * Decides which folders hold the player's data and the shipped resources by trying sources in a
 * fixed order: an override set by the program, environment variables, then built-in fallbacks.
 * Overrides and environment are read again on each call, so a change takes effect at once, while
 * the search near the executable is done once and remembered. Only EnsureDataDir touches the disk
 * to create anything.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// A static inside the function is built on first use, so the override works even when called
// during the start-up of other globals. Getter and setter share it through the reference.
fs::path& DataOverride() {
    static fs::path p;
    return p;
}

fs::path& AssetsOverride() {
    static fs::path p;
    return p;
}

std::optional<fs::path> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return fs::path(v);
}

// The executable does not move while running; look it up once.
const std::optional<fs::path>& AssetsNearExecutable() {
    // A failed lookup is remembered too, and AssetsDir then moves on to its fallback.
    static const std::optional<fs::path> found = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? std::nullopt : Paths::FindAssetsNear(exe.parent_path());
    }();
    return found;
}

}  // namespace

fs::path Paths::DataDir() {
    if (!DataOverride().empty()) return DataOverride();
    if (auto dir = Env("MATCH3_DATA_DIR")) return *dir;
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return *xdg / "match3";
    if (auto home = Env("HOME")) return *home / ".local" / "share" / "match3";
    return fs::path("match3-data");
}

void Paths::SetDataDir(const fs::path& dir) { DataOverride() = dir; }

bool Paths::EnsureDataDir(std::string* problem) {
    const fs::path dir = DataDir();
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    // The recheck has its own error code so that the reason left in ec by create_directories
    // survives for the message.
    std::error_code ignored;
    if (!ec && fs::is_directory(dir, ignored)) return true;
    const std::string why = "cannot create the data folder " + dir.string() + ": " +
                            (ec ? ec.message() : std::string("not a folder"));
    if (problem) {
        *problem = why;
        return false;
    }
    // Every save asks again; the same answer is news only once.
    static std::string lastLogged;
    // Only the latest message is kept: a repeat stays quiet, a different folder or reason is
    // logged.
    if (why != lastLogged) {
        lastLogged = why;
        Log::Error(why);
    }
    return false;
}

fs::path Paths::AssetsDir() {
    if (!AssetsOverride().empty()) return AssetsOverride();
    if (auto dir = Env("MATCH3_ASSETS_DIR")) return *dir;
    if (const auto& near = AssetsNearExecutable()) return *near;
#ifdef MATCH3_DEFAULT_ASSETS_DIR
    return fs::path(MATCH3_DEFAULT_ASSETS_DIR);
#else
    return fs::path("assets");
#endif
}

void Paths::SetAssetsDir(const fs::path& dir) { AssetsOverride() = dir; }

std::optional<fs::path> Paths::FindAssetsNear(const fs::path& exeDir) {
    for (const fs::path& candidate :
         {exeDir / "assets", exeDir / ".." / "assets", exeDir / ".." / "share" / "match3" / "assets"}) {
        // With an error code, a folder that cannot be examined is passed over instead of throwing.
        std::error_code ec;
        // Tidies the text only: /opt/bin/../assets becomes /opt/assets.
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
    return std::nullopt;
}

}  // namespace engine
