#pragma once
// What a swap of two neighbouring pieces may do. The animated swap, the move
// finder and the automatic shuffle all ask these, so a move the shuffle
// counts is one the player can make, and every swap the player can make is
// one the finder lists.

namespace game {

class Chip;

namespace SwapRule {

// The swap moves both pieces at all: both stand in cells that hold no
// obstacle and take input, neither is a mouse piece, and they are two pieces.
bool CanMove(const Chip* a, const Chip* b);
// The half of CanMove that asks about one piece.
bool Movable(const Chip* piece);

// The swap plays a combination instead of exchanging the pieces: it can move
// them and the combination table holds their kinds. A candy beside a plain
// piece is no combination; that swap stands only when it makes a line.
bool Combines(const Chip* a, const Chip* b);

}  // namespace SwapRule
}  // namespace game
