#pragma once
// A pair of integer cell coordinates, as the dig-grid transforms return them.
#include <cstdint>

namespace game {

struct int2 {
    int32_t x = 0;
    int32_t y = 0;
    constexpr bool operator==(const int2&) const = default;
};

}  // namespace game
