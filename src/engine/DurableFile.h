#pragma once
// Whole-file writes that survive a crash or a power cut: the text goes to a
// temporary file that is flushed and synced, then renamed over the old file,
// and the rename itself is synced. A reader finds either the old file or the
// new one whole, never a half-written one.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DurableFile {
public:
    // `text` into `path`, flushed and synced; false with the system's reason
    // in `problem`.
    static bool WriteSynced(const std::filesystem::path& path, std::string_view text, std::string& problem);
    // Makes renames in `folder` durable; a file system without it is ignored.
    static void SyncFolder(const std::filesystem::path& folder);
    // Replaces `path` through `path` + ".tmp". On failure the old file is
    // left as it was, the temporary file is removed and `problem` says what
    // failed ("cannot write <file>: <reason>" or "cannot replace <file>: ...").
    static bool Replace(const std::filesystem::path& path, std::string_view text, std::string& problem);
    static std::filesystem::path TempPath(const std::filesystem::path& path);
};

}  // namespace engine
