#include "engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/Paths.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kExtensions[] = {"", ".txt", ".json", ".xml", ".bytes"};

bool IsInside(const fs::path& root, const fs::path& p) {
    const auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    // A trailing separator leaves an empty last element on the root.
    return r == root.end() || (std::next(r) == root.end() && r->empty());
}

// Lexical checks first, so a hostile name is refused even when no such file
// exists; the symlink check needs the file and comes once one is found.
std::optional<fs::path> CheckedRelative(std::string_view path) {
    std::string text(path);
    // Game data was written on Windows as often as not.
    std::replace(text.begin(), text.end(), '\\', '/');
    const fs::path rel(text);
    if (text.empty()) {
        Log::Error("resource path is empty");
        return std::nullopt;
    }
    // The OS would stop reading the name at a NUL, past every check here.
    if (text.find('\0') != std::string::npos) {
        Log::Error("resource path contains a NUL byte");
        return std::nullopt;
    }
    if (rel.has_root_path()) {
        Log::Error("resource path must be relative: " + text);
        return std::nullopt;
    }
    const fs::path normal = rel.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") {
        Log::Error("resource path leaves the assets folder: " + text);
        return std::nullopt;
    }
    return normal;
}

struct Lookup {
    std::optional<fs::path> file;
    bool refused = false;
};

Lookup Find(std::string_view path) {
    const auto rel = CheckedRelative(path);
    if (!rel) return {std::nullopt, true};
    const fs::path root = Paths::AssetsDir();
    for (std::string_view ext : kExtensions) {
        fs::path candidate = root / *rel;
        candidate += ext;
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        const fs::path real = fs::weakly_canonical(candidate, ec);
        std::error_code rootEc;
        const fs::path realRoot = fs::weakly_canonical(root, rootEc);
        if (ec || rootEc || !IsInside(realRoot, real)) {
            Log::Error("resource path leaves the assets folder: " + std::string(path));
            return {std::nullopt, true};
        }
        return {candidate, false};
    }
    return {};
}

}  // namespace

std::optional<fs::path> Resources::Resolve(std::string_view path) { return Find(path).file; }

bool Resources::Exists(std::string_view path) { return Find(path).file.has_value(); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const Lookup found = Find(path);
    if (!found.file) {
        if (!found.refused) Log::Warning("resource not found: " + std::string(path));
        return std::nullopt;
    }
    std::ifstream in(*found.file, std::ios::binary);
    if (!in.is_open()) {
        Log::Error("cannot read resource " + found.file->string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Log::Error("cannot read resource " + found.file->string());
        return std::nullopt;
    }
    return std::move(text).str();
}

}  // namespace engine
