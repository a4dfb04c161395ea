// Screenshots as PNG: the file decodes back to the same pixels.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/Texture.h"
#include "window/PngWriter.h"

namespace {

// Encodes textures with PngWriter and checks the bytes through a small decoder of its own. Decode
// finds the image data by fixed offsets read with Read32, Inflater expands it into filtered rows,
// and Decode then undoes the filters, giving pixels the first test compares byte for byte with the
// texture. The decoder takes a narrow subset of PNG: one data chunk right after the header,
// fixed-code blocks and match distances of 1 to 4. An encoder that goes beyond that fails here
// until the decoder learns it too.
uint32_t Read32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// Inflates the fixed-code deflate blocks a PNG of ours holds.
class Inflater {
public:
    // Keeps a reference, so the vector must outlive the Inflater.
    explicit Inflater(const std::vector<uint8_t>& in) : in_(in) {}

    std::vector<uint8_t> Run() {
        std::vector<uint8_t> out;
        for (bool last = false; !last;) {
            // A block opens with its last-block bit, then two type bits, where 1 means fixed
            // codes. A first byte of 0x03 gives 1 and then 1: the last block, fixed codes.
            last = Bits(1);
            if (Bits(2) != 1) throw std::runtime_error("not a fixed-code block");
            for (;;) {
                int sym = Symbol();
                if (sym < 256) {
                    out.push_back(static_cast<uint8_t>(sym));
                } else if (sym == 256) {
                    break;
                } else {
                    // Indexed by symbol - 257. Symbol 266 gives k = 9, so base 13 and one extra
                    // bit: length 13 or 14. Symbols 286 and 287 run past the tables, and at()
                    // throws.
                    static constexpr std::array<int, 29> base = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
                    static constexpr std::array<int, 29> extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
                    size_t k = static_cast<size_t>(sym - 257);
                    int length = base.at(k) + static_cast<int>(Bits(extra.at(k)));
                    int dcode = static_cast<int>(Code(5));
                    if (dcode > 3) throw std::runtime_error("distance code with extra bits");
                    size_t distance = static_cast<size_t>(dcode + 1);
                    // Copies byte by byte because a match may overlap its own output: distance 4
                    // with length 8 repeats the last four bytes twice.
                    for (int i = 0; i < length; ++i) out.push_back(out.at(out.size() - distance));
                }
            }
        }
        return out;
    }

private:
    // Packs the first bit read into the lowest place, as deflate does for plain numbers. Bits(0)
    // reads nothing and returns 0, which lengths without extra bits rely on.
    uint32_t Bits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++pos_) v |= static_cast<uint32_t>((in_.at(pos_ / 8) >> (pos_ % 8)) & 1u) << i;
        return v;
    }
    // Huffman codes arrive highest bit first, the reverse of Bits: 1, 1, 0 gives 6.
    uint32_t Code(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 1) | Bits(1);
        return v;
    }
    // Codes are 7, 8 or 9 bits long, and the value so far tells whether to read on. Seven bits of
    // 0x18 exceed 0x17, so another bit follows; a 0 makes 0x30, literal 0.
    int Symbol() {
        uint32_t c = Code(7);
        if (c <= 0x17) return 256 + static_cast<int>(c);
        c = (c << 1) | Bits(1);
        if (c >= 0x30 && c <= 0xBF) return static_cast<int>(c - 0x30);
        if (c >= 0xC0 && c <= 0xC7) return 280 + static_cast<int>(c - 0xC0);
        c = (c << 1) | Bits(1);
        return 144 + static_cast<int>(c - 0x190);
    }
    const std::vector<uint8_t>& in_;
    size_t pos_ = 0;
};

// The decoded pixels, top row first, four bytes each.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& png, int& w, int& h) {
    w = static_cast<int>(Read32(png, 16));
    h = static_cast<int>(Read32(png, 20));
    // The 8-byte signature plus the header chunk: 4 length, 4 type, 13 data and 4 checksum bytes.
    size_t idat = 33;
    uint32_t length = Read32(png, idat);
    // Drops the chunk's length and type, the 2-byte zlib header and the 4-byte zlib checksum at
    // the end, leaving bare deflate data.
    std::vector<uint8_t> z(png.begin() + static_cast<long>(idat + 8 + 2), png.begin() + static_cast<long>(idat + 8 + length - 4));
    std::vector<uint8_t> raw = Inflater(z).Run();
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> out(stride * static_cast<size_t>(h));
    for (size_t y = 0; y < static_cast<size_t>(h); ++y) {
        uint8_t filter = raw.at(y * (stride + 1));
        for (size_t x = 0; x < stride; ++x) {
            uint8_t v = raw.at(y * (stride + 1) + 1 + x);
            // Neighbours come from the restored output, four bytes back being the same channel of
            // the previous pixel. Outside the image they count as 0.
            uint8_t left = x >= 4 ? out[y * stride + x - 4] : 0, up = y > 0 ? out[(y - 1) * stride + x] : 0;
            // The sum wraps at 256: 250 + 10 gives 4.
            out[y * stride + x] = static_cast<uint8_t>(v + (filter == 1 ? left : filter == 2 ? up : 0));
        }
    }
    return out;
}

TEST(PngWriter, ATextureDecodesBackToItsPixelsTopRowFirst) {
    engine::Texture2D tex(37, 21);
    for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x) {
            // Flat bands, a gradient and some noise: every filter and match kind gets used.
            float noise = static_cast<float>((x * 7919 + y * 104729) % 97) / 96.f;
            engine::Color c = y < 7 ? engine::Color{0.2f, 0.4f, 0.6f, 1}
                              : y < 14 ? engine::Color{x / 36.f, 0.5f, 1 - x / 36.f, 0.5f}
                                       : engine::Color{noise, 1 - noise, 0.25f, 1};
            tex.SetPixel(x, y, c);
        }
    std::vector<uint8_t> png = window::PngWriter::Encode(tex);
    // 33 bytes up to the data chunk, 12 around its data and 12 for the closing chunk make 57, so
    // the reads below stay in range.
    ASSERT_GT(png.size(), 57u);
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    // The closing chunk and its well-known checksum.
    const std::vector<uint8_t> end = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_TRUE(std::equal(end.begin(), end.end(), png.end() - 12));

    int w = 0, h = 0;
    std::vector<uint8_t> pixels = Decode(png, w, h);
    ASSERT_EQ(w, 37);
    ASSERT_EQ(h, 21);
    // The texture's rows run bottom first, hence h - 1 - y on its side.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(pixels[(static_cast<size_t>(y) * w + x) * 4 + k],
                          tex.data()[(static_cast<size_t>(h - 1 - y) * w + x) * 4 + k])
                    << x << "," << y << " byte " << k;
}

TEST(PngWriter, FlatScreensStaySmall) {
    engine::Texture2D tex(720, 1280);
    tex.Fill({0.16f, 0.2f, 0.36f, 1});
    // One hundredth of the raw size: 36,864 bytes.
    EXPECT_LT(window::PngWriter::Encode(tex).size(), 720u * 1280u * 4u / 100u);
    EXPECT_TRUE(window::PngWriter::Encode({1, 2, 3}, 2, 2).empty());  // the wrong number of bytes
}

}  // namespace
