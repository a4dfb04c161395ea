/*
 * Stores pixels as a flat byte array and converts to and from float colours at its edge. Every
 * pixel access goes through Load or Store, the two places that know the byte layout of each
 * format; single-pixel calls find their position with Offset, whole-image calls step through the
 * array. Pixel writes leave the version alone, so a caller finishes a batch of them with Apply().
 */
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {
uint8_t ToByte(float v) {
    if (!(v > 0)) return 0;  // NaN too
    if (v >= 1) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.f));
}
float FromByte(uint8_t b) { return b / 255.f; }
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format) { Reinitialize(width, height, format); }

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format) {
    return std::make_shared<Texture2D>(width, height, format);
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    format_ = format;
    // Both sides are widened before multiplying, so a large texture does not overflow int.
    // assign() overwrites the old contents even when the byte count stays the same.
    data_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * BytesPerPixel(format_), 0);
    ++version_;
}

// Byte position of a pixel's first channel, without a range check: callers clamp or reject
// coordinates first. In a 4-wide RGBA32 texture, pixel (2, 1) is index 6, byte 24.
size_t Texture2D::Offset(int x, int y) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * BytesPerPixel(format_);
}

void Texture2D::Store(size_t at, Color c) {
    if (format_ == TextureFormat::Alpha8) {
        data_[at] = ToByte(c.a);
        return;
    }
    data_[at] = ToByte(c.r);
    data_[at + 1] = ToByte(c.g);
    data_[at + 2] = ToByte(c.b);
    data_[at + 3] = ToByte(c.a);
}

Color Texture2D::Load(size_t at) const {
    if (format_ == TextureFormat::Alpha8) return {1, 1, 1, FromByte(data_[at])};
    return {FromByte(data_[at]), FromByte(data_[at + 1]), FromByte(data_[at + 2]), FromByte(data_[at + 3])};
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return Load(Offset(x, y));
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Store(Offset(x, y), c);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    out.reserve(n);
    const size_t step = BytesPerPixel(format_);
    // Index order equals Offset's order, x running fastest.
    for (size_t i = 0; i < n; ++i) out.push_back(Load(i * step));
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    // Checked before the first write, so a refused list leaves the image as it was.
    if (pixels.size() != n) {
        Log::Error("Texture2D: SetPixels with " + std::to_string(pixels.size()) + " colours for " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " pixels");
        return false;
    }
    const size_t step = BytesPerPixel(format_);
    for (size_t i = 0; i < n; ++i) Store(i * step, pixels[i]);
    return true;
}

void Texture2D::Fill(Color c) {
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    const size_t step = BytesPerPixel(format_);
    for (size_t i = 0; i < n; ++i) Store(i * step, c);
}

}  // namespace engine
