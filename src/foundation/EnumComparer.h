#pragma once
// Key comparer for enumeration-keyed maps (the cell's neighbour map keyed by
// Side among them): compares and hashes the underlying integer.
//
//   std::unordered_map<Side, Slot*, EnumComparer<Side>, EnumComparer<Side>> nearSlot;
#include <cstddef>
#include <type_traits>

namespace game {

template <class E>
class EnumComparer {
    static_assert(std::is_enum_v<E>, "EnumComparer works on enumerations");

public:
    using Underlying = std::underlying_type_t<E>;

    static const EnumComparer& Instance() {
        static const EnumComparer instance;
        return instance;
    }

    bool Equals(E a, E b) const { return static_cast<Underlying>(a) == static_cast<Underlying>(b); }
    Underlying GetHashCode(E value) const { return static_cast<Underlying>(value); }

    std::size_t operator()(E value) const { return static_cast<std::size_t>(static_cast<Underlying>(value)); }
    bool operator()(E a, E b) const { return Equals(a, b); }
};

}  // namespace game
