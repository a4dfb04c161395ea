#pragma once
// A CPU image the procedural art is painted into: width x height pixels,
// row 0 at the top (as textures are uploaded), four bytes per pixel in
// R, G, B, A order with straight (not premultiplied) alpha.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace window {

class Pixmap {
public:
    Pixmap() = default;
    // Sizes below 1 become 1; every pixel starts transparent.
    Pixmap(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return data_.empty(); }

    // Reads outside the image give transparent black; writes outside are ignored.
    engine::Color Get(int x, int y) const;
    void Set(int x, int y, engine::Color c);
    // Paints c over the pixel with coverage (0..1) times c's alpha.
    void Blend(int x, int y, engine::Color c, float coverage);
    // Only the alpha channel, 0..1 (glyph masks).
    float Alpha(int x, int y) const;

    const std::vector<uint8_t>& data() const { return data_; }
    std::vector<uint8_t>& data() { return data_; }
    int pitch() const { return width_ * 4; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> data_;
};

}  // namespace window
