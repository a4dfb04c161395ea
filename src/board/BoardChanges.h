#pragma once
// Counts of board changes, for readers that keep what they found and look
// again only when a count moved on.
//
// `lines`: what can put a new line of one colour on the board: a piece
// placed in a holder, a piece's colour, a cell added, moved or renumbered
// (taking a piece or a cell away cannot make a line). The match finder keeps
// its list of cells on a line of one colour until it moves.
//
// `flow`: everything a cell's fall step reads besides positions: every
// change counted in `lines`, a piece leaving its holder or its use, a
// piece's permission to move, a cell's gravity, pause, drop lock, drop
// direction, links and slide flag. A resting piece's cell keeps its answer
// until it moves.
#include <cstdint>

namespace game {

struct BoardChanges {
    static inline uint64_t lines = 0;
    static inline uint64_t flow = 0;
    static void Note() {
        ++lines;
        ++flow;
    }
    static void NoteFlow() { ++flow; }
};

}  // namespace game
