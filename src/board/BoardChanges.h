#pragma once
// A count of the changes that can put a new line of one colour on the board:
// a piece placed in a holder, a piece's colour, a cell added, moved or
// renumbered. Readers that keep what they found (the match finder's list of
// cells on a line of one colour) look again only when it moved on. Changes
// that only take a piece or a cell away need no count: they cannot make a
// line.
#include <cstdint>

namespace game {

struct BoardChanges {
    static inline uint64_t count = 0;
    static void Note() { ++count; }
};

}  // namespace game
