/*
 * Stores pixels as bytes and converts to and from float colours at each access. Blend builds on
 * Get and Set, so every painted layer is rounded to 8 bits again.
 */
#include "window/Pixmap.h"

#include <algorithm>
#include <cmath>

namespace window {
namespace {
// Rounds instead of truncating, so a byte read through FromByte and written back keeps its value.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(engine::Clamp01(v) * 255.f)); }
float FromByte(uint8_t b) { return static_cast<float>(b) / 255.f; }
}  // namespace

Pixmap::Pixmap(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      data_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

engine::Color Pixmap::Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return engine::Color::Clear();
    const uint8_t* p = &data_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), FromByte(p[3])};
}

void Pixmap::Set(int x, int y, engine::Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &data_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

float Pixmap::Alpha(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return FromByte(data_[(static_cast<size_t>(y) * width_ + x) * 4 + 3]);
}

void Pixmap::Blend(int x, int y, engine::Color c, float coverage) {
    float a = engine::Clamp01(coverage) * engine::Clamp01(c.a);
    if (a <= 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    engine::Color d = Get(x, y);
    // "Over" with straight alpha.
    float outA = a + d.a * (1 - a);
    // Dividing by outA undoes the alpha weighting: white at 0.5 over a transparent pixel stays
    // white with alpha 0.5, while over opaque black it gives mid grey with alpha 1.
    auto mix = [&](float s, float t) { return outA > 0 ? (s * a + t * d.a * (1 - a)) / outA : 0.f; };
    Set(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

}  // namespace window
