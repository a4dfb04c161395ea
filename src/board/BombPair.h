#pragma once
// An unordered pair of piece kinds: the key of the table of specials that
// combine when swapped into each other. (a, b) and (b, a) are the same pair
// and hash alike.
#include <cstddef>
#include <functional>

#include "level/ChipType.h"

namespace game {

struct BombPair {
    ChipType a = ChipType::None;
    ChipType b = ChipType::None;

    constexpr BombPair() = default;
    constexpr BombPair(ChipType first, ChipType second) : a(first), b(second) {}

    constexpr bool CompareTo(ChipType otherA, ChipType otherB) const {
        return (a == otherA && b == otherB) || (a == otherB && b == otherA);
    }
    constexpr bool CompareTo(const BombPair& other) const { return CompareTo(other.a, other.b); }
    constexpr bool operator==(const BombPair& other) const { return CompareTo(other); }

    // The sum of the two kinds' values, so the order does not matter.
    constexpr size_t Hash() const { return static_cast<size_t>(static_cast<int>(a) + static_cast<int>(b)); }
};

}  // namespace game

template <>
struct std::hash<game::BombPair> {
    size_t operator()(const game::BombPair& pair) const noexcept { return pair.Hash(); }
};
