#pragma once
// Counts of board changes, for readers that keep what they found and look
// again only when a count moved on.
//
// `lines`: what can put a new line of one colour on the board: a piece
// placed in a holder, a piece's colour, a cell added, moved or renumbered
// (taking a piece or a cell away cannot make a line). The match finder keeps
// its list of cells on a line of one colour until it moves.
//
// `links`: which cells neighbour which: a cell made, destroyed or moved to
// another position, a link set or cut, a drop direction changed. A cell's fall step keeps its
// neighbours (and their holders) until it moves.
//
// `milk`: what can let road milk spread into one more cell: a cell turning
// full of milk, a cell's fill starting (a diagonal beside it opens) and a
// rock candy's level changing. Milk's spread also reads `links`. The spread
// rests once a pass found no cell to fill, until one of the two moves. The
// road's trace rests the same way after a pass that met only full cells past
// their first fill step and did not connect; it also reads the blocks in the
// cells, so a block put in a cell counts too.
//
// Each piece holder counts its own changes (`SlotForChip::changes`): a piece
// put in or taken out, and the held piece spawned again from its pool or
// destroyed (its handle then reads empty). A cell at rest sleeps until the
// count of its own holder or of a holder ahead of it moves, or `links` does.
#include <cstdint>

namespace game {

struct BoardChanges {
    static inline uint64_t lines = 0;
    static inline uint64_t links = 0;
    static inline uint64_t milk = 0;
    static void Note() { ++lines; }
    static void NoteLinks() { ++links; }
    static void NoteMilk() { ++milk; }
};

}  // namespace game
