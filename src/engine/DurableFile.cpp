/*
 * Replaces a file's content by writing a sibling temporary file, syncing it and renaming it over
 * the target, in that order. Failures up to and including the rename are reported and remove the
 * temporary file; the folder sync that follows cannot fail the call.
 */
#include "engine/DurableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

bool DurableFile::WriteSynced(const fs::path& path, std::string_view text, std::string& problem) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        problem = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = ok && std::fflush(f) == 0;
    // Without the sync the rename could reach the disk before the data, and a
    // power cut would leave an empty file.
    ok = ok && ::fsync(::fileno(f)) == 0;
    // Reads errno before fclose, which may overwrite it; the file is closed on failure too.
    if (!ok) problem = std::strerror(errno);
    if (std::fclose(f) != 0 && ok) {
        problem = std::strerror(errno);
        ok = false;
    }
    return ok;
}

void DurableFile::SyncFolder(const fs::path& folder) {
    // parent_path() of a bare name such as "save.txt" is empty, which here means the current
    // folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

fs::path DurableFile::TempPath(const fs::path& path) { return fs::path(path.string() + ".tmp"); }

bool DurableFile::Replace(const fs::path& path, std::string_view text, std::string& problem) {
    const fs::path temp = TempPath(path);
    std::error_code ec;
    std::string reason;
    if (!WriteSynced(temp, text, reason)) {
        problem = "cannot write " + temp.string() + ": " + reason;
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is taken first because the remove below reuses ec.
        problem = "cannot replace " + path.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

}  // namespace engine
