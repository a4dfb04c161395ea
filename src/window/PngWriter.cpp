/*
 * Encodes pixels as a PNG in memory and saves it to disk. A texture is first flipped and widened
 * to RGBA, then FilterRows makes the rows repetitive, Deflate packs the repeats, and Chunk frames
 * each part with its length and checksum. BitWriter collects the compressed bits, so the order of
 * calls on it is the order in the stream. Save encodes everything before it touches the disk.
 */
#include "window/PngWriter.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace window {
namespace {

// Bits go out least significant first, as deflate packs them.
class BitWriter {
public:
    void Bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1u);
    }
    // Huffman codes are sent most significant bit first.
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1u);
    }
    // Pads the last partial byte with zero bits and moves the buffer out, so it is called once, at
    // the end.
    std::vector<uint8_t> Finish() {
        if (used_) out_.push_back(current_);
        used_ = 0;
        current_ = 0;
        return std::move(out_);
    }

private:
    void Bit(uint32_t b) {
        current_ |= static_cast<uint8_t>(b << used_);
        if (++used_ == 8) {
            out_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }
    std::vector<uint8_t> out_;
    uint8_t current_ = 0;
    int used_ = 0;
};

// Writes one symbol of the fixed code, which covers more than byte values: 256 ends the block and
// 257 upwards stand for match lengths. Symbol 200 goes out as 0x190 + 56 in 9 bits, symbol 256 as
// seven zero bits.
void Literal(BitWriter& w, int v) {
    if (v < 144) w.Code(0x30 + v, 8);
    else if (v < 256) w.Code(0x190 + (v - 144), 9);
    else if (v < 280) w.Code(v - 256, 7);
    else w.Code(0xC0 + (v - 280), 8);
}

// Needs a length of 3..258; below 3 the search would run off the front of the table. Length 20
// finds base 19 at index 12, so symbol 269 goes out, then the remainder 1 in two extra bits.
void Match(BitWriter& w, int length, int distanceCode) {
    static constexpr std::array<int, 29> base = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int code = 28;
    while (base[static_cast<size_t>(code)] > length) --code;
    Literal(w, 257 + code);
    w.Bits(static_cast<uint32_t>(length - base[static_cast<size_t>(code)]), extra[static_cast<size_t>(code)]);
    w.Code(static_cast<uint32_t>(distanceCode), 5);  // distances 1..4 need no extra bits
}

// One fixed-code block; matches at distance 1 (runs) and 4 (a repeated pixel).
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
    BitWriter w;
    w.Bits(1, 1);  // final block
    w.Bits(1, 2);  // fixed codes
    size_t i = 0;
    // Counts how many bytes from i on equal those `distance` back. The match may run into its own
    // output: ten equal bytes become one literal and a match of length 9 at distance 1.
    auto run = [&](size_t distance) {
        size_t n = 0;
        if (i < distance) return n;
        while (i + n < data.size() && n < 258 && data[i + n] == data[i + n - distance]) ++n;
        return n;
    };
    while (i < data.size()) {
        size_t r1 = run(1), r4 = run(4);
        size_t best = std::max(r1, r4);
        if (best >= 3) {
            // Distance codes count from zero, so 0 means distance 1 and 3 means distance 4.
            Match(w, static_cast<int>(best), r1 >= r4 ? 0 : 3);
            i += best;
        } else {
            Literal(w, data[i++]);
        }
    }
    Literal(w, 256);
    return w.Finish();
}

// The remainder is taken at every byte, so neither sum can overflow, however long the data.
uint32_t Adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) {
        a = (a + v) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t k = 0; k < 256; ++k) {
            uint32_t c = k;
            for (int j = 0; j < 8; ++j) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[k] = c;
        }
        return t;
    }();
    // Inverted on the way in and out, so a previous result can be passed as crc to continue it,
    // and 0 starts afresh.
    crc = ~crc;
    for (size_t k = 0; k < n; ++k) crc = table[(crc ^ p[k]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The type must have four characters. The checksum covers type and body but not the length, hence
// `start` is taken after the length; it is an index because the inserts can move the buffer.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    Put32(out, static_cast<uint32_t>(body.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc32(&out[start], out.size() - start));
}

// Each row with the filter (none, left or up) that leaves the smallest bytes.
std::vector<uint8_t> FilterRows(const std::vector<uint8_t>& rgba, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> out;
    out.reserve((stride + 1) * static_cast<size_t>(height));
    std::vector<uint8_t> candidate[3];
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &rgba[static_cast<size_t>(y) * stride];
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        for (auto& c : candidate) c.assign(stride, 0);
        for (size_t x = 0; x < stride; ++x) {
            candidate[0][x] = row[x];
            // Differences wrap modulo 256. The left neighbour is four bytes back, the same channel
            // of the previous pixel, so a row of one colour becomes zeros after its first pixel.
            candidate[1][x] = static_cast<uint8_t>(row[x] - (x >= 4 ? row[x - 4] : 0));
            candidate[2][x] = static_cast<uint8_t>(row[x] - (up ? up[x] : 0));
        }
        int best = 0;
        long bestCost = -1;
        for (int f = 0; f < 3; ++f) {
            long cost = 0;
            // Bytes count by their distance from zero as signed values, so 255 costs 1, like a
            // difference of -1. On a tie the lower filter number stays.
            for (uint8_t v : candidate[f]) cost += v < 128 ? v : 256 - v;
            if (bestCost < 0 || cost < bestCost) bestCost = cost, best = f;
        }
        out.push_back(static_cast<uint8_t>(best == 0 ? 0 : best == 1 ? 1 : 2));
        out.insert(out.end(), candidate[best].begin(), candidate[best].end());
    }
    return out;
}

}  // namespace

std::vector<uint8_t> PngWriter::Encode(const std::vector<uint8_t>& rgba, int width, int height) {
    // An empty result means the sizes do not fit the data; FilterRows indexes by width and height
    // and relies on this check.
    if (width < 1 || height < 1 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return {};
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no interlace
    Chunk(out, "IHDR", header);

    std::vector<uint8_t> raw = FilterRows(rgba, width, height);
    std::vector<uint8_t> z = {0x78, 0x01};
    std::vector<uint8_t> body = Deflate(raw);
    z.insert(z.end(), body.begin(), body.end());
    // The checksum is over the filtered rows before compression, not over the deflated bytes.
    Put32(z, Adler32(raw));
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> PngWriter::Encode(const engine::Texture2D& texture) {
    const int w = texture.width(), h = texture.height();
    const int bpp = engine::Texture2D::BytesPerPixel(texture.format());
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The texture's row 0 is the bottom one; PNG starts at the top.
            const uint8_t* src = &texture.data()[(static_cast<size_t>(y) * w + x) * bpp];
            uint8_t* dst = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
            // A texture with four bytes per pixel is copied as it is; otherwise its single byte
            // becomes the alpha of a white pixel.
            if (bpp == 4) std::copy(src, src + 4, dst);
            else dst[0] = dst[1] = dst[2] = 255, dst[3] = src[0];
        }
    return Encode(rgba, w, h);
}

bool PngWriter::Save(const engine::Texture2D& texture, const std::filesystem::path& file) {
    std::vector<uint8_t> bytes = Encode(texture);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        // The inner scope closes the stream before the rename. Flushing first brings buffered
        // write errors into the stream's state, where the test below sees them.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            engine::Log::Error("PngWriter Save: cannot write " + temp.string());
            return false;
        }
    }
    std::error_code ec;
    // The target name changes hands only after a complete write, so a failed write leaves an
    // earlier file as it was.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        engine::Log::Error("PngWriter Save: cannot move " + temp.string() + " to " + file.string() + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace window
