#pragma once
// A bare turn resolver, the yardstick for the game's own turn: a 9 by 9
// board of six colours in a plain array, with its own small random source.
// One turn finds a swap that makes a match, swaps, then clears every match,
// lets the pieces fall and refills from the top until the board is stable.
// Nothing a real resolver must do is skipped: every swap is checked by
// scanning the board, every cascade step rescans the whole board.
#include <array>
#include <cstdint>
#include <utility>

namespace bench {

class BareResolver {
public:
    static constexpr int kSize = 9;
    static constexpr int kColours = 6;

    explicit BareResolver(uint64_t seed) : state_(seed ? seed : 1) { Deal(); }

    // One swap resolved to rest; the number of cascade steps it took, or 0
    // when the board had no move (it was dealt again, which is the turn).
    int Turn() {
        int ax, ay, bx, by;
        if (!FindSwap(ax, ay, bx, by)) {
            Deal();
            return 0;
        }
        std::swap(cell_[ay][ax], cell_[by][bx]);
        int steps = 0;
        while (ClearMatches()) {
            Fall();
            ++steps;
        }
        return steps;
    }

    // The cells, row by row from the top; a checksum keeps the work observable.
    uint64_t Checksum() const {
        uint64_t h = 1469598103934665603ull;
        for (const auto& row : cell_)
            for (uint8_t c : row) h = (h ^ c) * 1099511628211ull;
        return h;
    }
    // True when no three in a line share a colour (a board at rest).
    bool Stable() const {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (RunAt(x, y)) return false;
        return true;
    }

private:
    using Board = std::array<std::array<uint8_t, kSize>, kSize>;
    static constexpr uint8_t kEmpty = 0xff;

    // xorshift64*: cheap, and the same seed deals the same game.
    uint32_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<uint32_t>((state_ * 2685821657736338717ull) >> 32);
    }
    uint8_t Draw() { return static_cast<uint8_t>(Next() % kColours); }

    // A fresh board without a match, as a real board is dealt.
    void Deal() {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) do
                    cell_[y][x] = Draw();
                while ((x >= 2 && cell_[y][x - 1] == cell_[y][x] && cell_[y][x - 2] == cell_[y][x]) ||
                       (y >= 2 && cell_[y - 1][x] == cell_[y][x] && cell_[y - 2][x] == cell_[y][x]));
    }

    // Whether (x, y) is part of a line of three or more of its colour.
    bool RunAt(int x, int y) const {
        const uint8_t c = cell_[y][x];
        if (c == kEmpty) return false;
        int h = 1, v = 1;
        for (int i = x - 1; i >= 0 && cell_[y][i] == c; --i) ++h;
        for (int i = x + 1; i < kSize && cell_[y][i] == c; ++i) ++h;
        for (int j = y - 1; j >= 0 && cell_[j][x] == c; --j) ++v;
        for (int j = y + 1; j < kSize && cell_[j][x] == c; ++j) ++v;
        return h >= 3 || v >= 3;
    }

    // The first swap, in reading order, after which either cell is in a line;
    // the scan starts at a random cell so turns do not all play one corner.
    bool FindSwap(int& ax, int& ay, int& bx, int& by) {
        const int start = static_cast<int>(Next() % (kSize * kSize));
        for (int k = 0; k < kSize * kSize; ++k) {
            const int i = (start + k) % (kSize * kSize);
            const int x = i % kSize, y = i / kSize;
            for (const auto [dx, dy] : {std::array{1, 0}, std::array{0, 1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= kSize || ny >= kSize || cell_[y][x] == cell_[ny][nx]) continue;
                std::swap(cell_[y][x], cell_[ny][nx]);
                const bool match = RunAt(x, y) || RunAt(nx, ny);
                std::swap(cell_[y][x], cell_[ny][nx]);
                if (match) {
                    ax = x, ay = y, bx = nx, by = ny;
                    return true;
                }
            }
        }
        return false;
    }

    // Marks every cell of every line first, then empties them all, so a
    // cell shared by two lines clears once.
    bool ClearMatches() {
        std::array<std::array<bool, kSize>, kSize> hit{};
        bool any = false;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (RunAt(x, y)) hit[y][x] = any = true;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (hit[y][x]) cell_[y][x] = kEmpty;
        return any;
    }

    // Each column drops its pieces to the bottom and fills from the top.
    void Fall() {
        for (int x = 0; x < kSize; ++x) {
            int write = kSize - 1;
            for (int y = kSize - 1; y >= 0; --y)
                if (cell_[y][x] != kEmpty) cell_[write--][x] = cell_[y][x];
            while (write >= 0) cell_[write--][x] = Draw();
        }
    }

    Board cell_{};
    uint64_t state_;
};

}  // namespace bench
