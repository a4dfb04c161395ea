#pragma once
// Read-only access to the shipped resources under Paths::AssetsDir().
//
// Game code names resources by a relative path, usually without extension
// ("Table/StrIndex"); the exact name is tried first, then the name with
// .txt, .json, .xml and .bytes. Absolute paths and paths that would leave the
// assets folder (through "..", or through a symlink pointing outside) are
// refused with an error log line: they are bugs or tampering, never data.
//
// Loaded assets: Load() reads a text asset once and shares it; every user
// keeps its handle for as long as it needs the asset. The loaded assets stay
// in memory until UnloadUnusedAssets() (the scene change's release) drops
// those that only the cache still holds. Other caches of loaded things join
// that release through AddReleaser.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    // The file's bytes as they are (no newline conversion). Logs an error when
    // the path is refused or the file cannot be read, a warning when no file
    // matches.
    static std::optional<std::string> LoadText(std::string_view path);
    // Whether LoadText would find a file; refused paths log as in LoadText.
    static bool Exists(std::string_view path);
    // The file LoadText would read, or std::nullopt.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);

    // A loaded text asset, shared by its users.
    using TextAsset = std::shared_ptr<const std::string>;
    // The asset of that name, from memory when it is loaded already; null
    // (logged as in LoadText) when there is no such file.
    static TextAsset Load(std::string_view path);
    // Whether the asset of that name is loaded now.
    static bool IsLoaded(std::string_view path);
    static size_t LoadedCount();
    // Drops every loaded asset that nothing but the cache holds, then asks
    // each releaser to drop what it holds unused; returns how many went.
    // An asset that someone still holds stays, loaded once, whatever happens.
    static size_t UnloadUnusedAssets();
    // Another cache of loaded things: `release` drops what nothing uses and
    // returns how many. Returns an id for RemoveReleaser.
    static int AddReleaser(std::function<size_t()> release);
    static void RemoveReleaser(int id);
    // Forgets every loaded asset (tests; handles out there stay valid).
    static void ClearLoaded();
};

}  // namespace engine
