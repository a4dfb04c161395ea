#pragma once
// Writes RGBA images as PNG files, with no library beyond the standard one:
// rows are filtered, runs compressed with fixed-code deflate, which is small
// for the flat colours of the procedural art. Used for screenshots.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {
class Texture2D;
}

namespace window {

class PngWriter {
public:
    // rgba: width x height pixels, four bytes each, the top row first.
    static std::vector<uint8_t> Encode(const std::vector<uint8_t>& rgba, int width, int height);
    // An engine texture (row 0 at the bottom, RGBA32 or Alpha8).
    static std::vector<uint8_t> Encode(const engine::Texture2D& texture);
    // Writes through a temporary file; false (with a log line) when that fails.
    static bool Save(const engine::Texture2D& texture, const std::filesystem::path& file);
};

}  // namespace window
