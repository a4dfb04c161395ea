#pragma once
// An in-memory texture: width x height pixels, row 0 at the bottom, stored as
// bytes (RGBA32: four per pixel, Alpha8: one). Colours go in and out as
// floats in [0, 1], rounded to the nearest byte, so a value read back may
// differ from the one written by up to 1/510.
//
// Alpha8 keeps only alpha: GetPixel gives white with that alpha. Reads
// outside the texture clamp to the nearest edge pixel; writes outside it are
// ignored. Apply() marks the pixels changed (version() grows) so a window
// knows to upload them again; headless nothing else happens.
//
//   auto mask = Texture2D::Create(Screen::Width(), Screen::Height(), TextureFormat::Alpha8);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TextureFormat { RGBA32, Alpha8 };

class Texture2D {
public:
    // Sizes below 1 become 1. Every pixel starts as transparent black.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    static int BytesPerPixel(TextureFormat f) { return f == TextureFormat::Alpha8 ? 1 : 4; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Row by row from the bottom; a list of the wrong size is refused (false, error line).
    std::vector<Color> GetPixels() const;
    bool SetPixels(const std::vector<Color>& pixels);
    void Fill(Color c);
    // New size and format; the pixels start over as transparent black.
    void Reinitialize(int width, int height, TextureFormat format);

    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    const std::vector<uint8_t>& data() const { return data_; }
    std::vector<uint8_t>& data() { return data_; }

private:
    size_t Offset(int x, int y) const;
    void Store(size_t at, Color c);
    Color Load(size_t at) const;

    int width_ = 1;
    int height_ = 1;
    TextureFormat format_ = TextureFormat::RGBA32;
    uint64_t version_ = 0;
    std::vector<uint8_t> data_;
};

}  // namespace engine
