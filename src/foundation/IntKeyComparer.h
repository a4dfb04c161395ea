#pragma once
// Key comparer for integer-keyed maps: equal by value, the hash is the value
// itself. Usable directly as both the hasher and the key-equality of a
// standard unordered map.
#include <cstddef>

#include "foundation/Singletons.h"

namespace game {

class IntKeyComparer : public Singleton<IntKeyComparer> {
public:
    bool Equals(int a, int b) const { return a == b; }
    int GetHashCode(int value) const { return value; }

    std::size_t operator()(int value) const { return static_cast<std::size_t>(value); }
    bool operator()(int a, int b) const { return a == b; }
};

}  // namespace game
