#include "engine/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>
#include <vector>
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

// The assets root as the file system resolves it, kept while the root's
// name stays the same: resolving it costs one call per folder of its path.
const fs::path& RealRoot(const fs::path& root, std::error_code& ec) {
    static fs::path name;
    static fs::path real;
    static bool known = false;
    if (!known || name != root) {
        real = fs::weakly_canonical(root, ec);
        if (ec) return real;
        name = root;
        known = true;
    }
    return real;
}

// Whether a name below the root (already free of "..") passes a symlink on
// its way: only then can the file lie outside the root.
bool PassesSymlink(const fs::path& root, const fs::path& rel, std::string_view ext) {
    fs::path at = root;
    std::error_code ec;
    for (auto it = rel.begin(); it != rel.end(); ++it) {
        at /= *it;
        if (std::next(it) == rel.end()) at += ext;
        if (fs::is_symlink(at, ec)) return true;
    }
    return false;
}

Lookup Find(std::string_view path) {
    const auto rel = CheckedRelative(path);
    if (!rel) return {std::nullopt, true};
    const fs::path root = Paths::AssetsDir();
    for (std::string_view ext : kExtensions) {
        fs::path candidate = root / *rel;
        candidate += ext;
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (!PassesSymlink(root, *rel, ext)) return {candidate, false};
        const fs::path real = fs::weakly_canonical(candidate, ec);
        std::error_code rootEc;
        const fs::path& realRoot = RealRoot(root, rootEc);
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

namespace {

// Keyed by the file found, so two names of one file share one asset.
std::map<std::string, Resources::TextAsset>& Loaded() {
    static std::map<std::string, Resources::TextAsset> loaded;
    return loaded;
}

std::vector<std::pair<int, std::function<size_t()>>>& Releasers() {
    static std::vector<std::pair<int, std::function<size_t()>>> releasers;
    return releasers;
}

}  // namespace

Resources::TextAsset Resources::Load(std::string_view path) {
    const Lookup found = Find(path);
    if (!found.file) {
        if (!found.refused) Log::Warning("resource not found: " + std::string(path));
        return nullptr;
    }
    const std::string key = found.file->string();
    if (auto it = Loaded().find(key); it != Loaded().end()) return it->second;
    auto text = LoadText(path);
    if (!text) return nullptr;
    TextAsset asset = std::make_shared<const std::string>(std::move(*text));
    Loaded().emplace(key, asset);
    return asset;
}

bool Resources::IsLoaded(std::string_view path) {
    const Lookup found = Find(path);
    return found.file && Loaded().contains(found.file->string());
}

size_t Resources::LoadedCount() { return Loaded().size(); }

size_t Resources::UnloadUnusedAssets() {
    size_t dropped = 0;
    for (auto it = Loaded().begin(); it != Loaded().end();) {
        if (it->second.use_count() == 1) {
            it = Loaded().erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    // A releaser may add or remove releasers: go over a copy.
    const auto releasers = Releasers();
    for (const auto& [id, release] : releasers)
        if (release) dropped += release();
    return dropped;
}

int Resources::AddReleaser(std::function<size_t()> release) {
    static int next = 0;
    Releasers().emplace_back(++next, std::move(release));
    return next;
}

void Resources::RemoveReleaser(int id) {
    auto& list = Releasers();
    std::erase_if(list, [id](const auto& r) { return r.first == id; });
}

void Resources::ClearLoaded() { Loaded().clear(); }

}  // namespace engine
