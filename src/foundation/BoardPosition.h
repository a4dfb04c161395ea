#pragma once
// A board cell as a value: compared and hashed by both coordinates. It keys
// the generator maps and the rail links of a level board.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace game {

struct BoardPosition {
    int32_t y = 0;
    int32_t x = 0;

    constexpr BoardPosition() = default;
    constexpr BoardPosition(int32_t x_, int32_t y_) : y(y_), x(x_) {}

    constexpr bool operator==(const BoardPosition&) const = default;
};

}  // namespace game

template <>
struct std::hash<game::BoardPosition> {
    size_t operator()(const game::BoardPosition& p) const noexcept {
        return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) |
                                     static_cast<uint32_t>(p.y));
    }
};
