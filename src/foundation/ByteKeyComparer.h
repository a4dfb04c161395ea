#pragma once
// Key comparer for byte-keyed maps: equal by value, the hash is the byte's
// value 0..255. The byte counterpart of IntKeyComparer.
#include <cstddef>
#include <cstdint>

#include "foundation/Singletons.h"

namespace game {

class ByteKeyComparer : public Singleton<ByteKeyComparer> {
public:
    bool Equals(uint8_t a, uint8_t b) const { return a == b; }
    int GetHashCode(uint8_t value) const { return value; }

    std::size_t operator()(uint8_t value) const { return value; }
    bool operator()(uint8_t a, uint8_t b) const { return a == b; }
};

}  // namespace game
