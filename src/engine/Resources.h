#pragma once
// Read-only access to the shipped resources under Paths::AssetsDir().
//
// Game code names resources by a relative path, usually without extension
// ("Table/StrIndex"); the exact name is tried first, then the name with
// .txt, .json, .xml and .bytes. Absolute paths and paths that would leave the
// assets folder (through "..", or through a symlink pointing outside) are
// refused with an error log line: they are bugs or tampering, never data.
#include <filesystem>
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
};

}  // namespace engine
