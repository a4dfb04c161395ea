// The match analysis of one cell: the single place where lines are counted.
// It reads the board and changes nothing.
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "foundation/RescueGingerManSize.h"
#include "level/MapBoardData.h"
#include "pieces/Chip.h"

namespace game {
namespace {

// Matching pieces on one side of a cell, with their summed potential.
struct Run {
    int length = 0;
    int potential = 0;
};

// The piece a cell holds, or, for the two holders of an exchange being
// weighed, the piece it would hold.
struct Exchange {
    const SlotForChip* first = nullptr;
    Chip* firstPiece = nullptr;
    const SlotForChip* second = nullptr;
    Chip* secondPiece = nullptr;

    // With an exchange, holders are compared by identity: the two swapped cells report each
    // other's piece, other cells their own.
    Chip* PieceIn(const Slot& cell) const {
        if (first) {
            const SlotForChip* holder = cell.slotForChip.Get();
            if (holder == first) return firstPiece;
            if (holder == second) return secondPiece;
            return holder ? holder->GetChip() : nullptr;
        }
        return cell.GetChip();
    }
};

// Same-colour matchable pieces from (x, y) outward by (dx, dy), the cell
// itself not included.
Run CountRun(const BoardManager& board, const Exchange& pieces, int x, int y, int dx, int dy, int colour) {
    Run run;
    const int w = board.boardData->width;
    const int h = board.boardData->height;
    for (int cx = x + dx, cy = y + dy; cx >= 0 && cx < w && cy >= 0 && cy < h; cx += dx, cy += dy) {
        Slot* cell = board.GetSlot(cx, cy);
        Chip* piece = cell && cell->canBeCrush ? pieces.PieceIn(*cell) : nullptr;
        // The first gap, uncrushable cell, other colour or unmatchable piece ends the run, so
        // matching pieces beyond it do not count.
        if (!piece || piece->id != colour || !piece->IsMatchable()) break;
        ++run.length;
        run.potential += piece->GetPotential();
    }
    return run;
}

void CountBackStone(const BoardManager& board, int x, int y, GameMainSolution& s) {
    Slot* cell = board.GetSlot(x, y);
    if (cell && cell->IsExistRockCandy()) {
        ++s.aiBackStoneCount;
        return;
    }
    ++s.aiBackStoneNullCount;
    if (MapBoardData::InBoard(x, y) && board.boardData->rescueGinerManSize[x][y] != RescueGingerManSize::Null)
        ++s.aiBackStoneIncludeRescueGingerManCount;
}

// others leaves out the piece being analysed: 3 means a line of four, 4 or more a line of five or
// longer, and 2 raises neither count.
void RaiseSizeClass(int others, GameMainSolution& s) {
    if (others == 3) ++s.itemBlock41Count;
    if (others >= 4) ++s.itemBlock51Count;
}

std::optional<GameMainSolution> Analyse(Chip* piece, Slot* cell, const Exchange& pieces, bool cpuAI) {
    BoardManager* board = BoardManager::main.Get();
    if (!piece || !cell || !board || !board->boardData) return std::nullopt;
    if (!piece->IsMatchable() || piece->isMuteki) return std::nullopt;

    const int x = cell->x, y = cell->y, colour = piece->id;
    Run right = CountRun(*board, pieces, x, y, 1, 0, colour);
    Run left = CountRun(*board, pieces, x, y, -1, 0, colour);
    Run up = CountRun(*board, pieces, x, y, 0, 1, colour);
    Run down = CountRun(*board, pieces, x, y, 0, -1, colour);
    const int horizontal = left.length + right.length;
    const int vertical = down.length + up.length;
    // Two others on one axis plus the piece itself make three. The axes are not added together:
    // one match on the left and one above give no line.
    if (horizontal < 2 && vertical < 2) return std::nullopt;

    GameMainSolution s;
    s.x = x;
    s.y = y;
    s.color = colour;
    // The lengths are stored even for an axis too short to be a line, so h and v tell which of
    // them count.
    s.negH = left.length;
    s.posH = right.length;
    s.negV = down.length;
    s.posV = up.length;
    s.h = horizontal >= 2;
    s.v = vertical >= 2;
    // The piece itself counts once, in the second term: 1 left, 1 right and 2 up give 2 + 3 = 5;
    // with only 1 up the vertical axis drops out, leaving 2 + 1 = 3.
    s.count = (s.h ? horizontal : 0) + (s.v ? vertical + 1 : 1);
    s.potential = piece->GetPotential() + (s.v ? down.potential + up.potential : 0) +
                  (s.h ? left.potential + right.potential : 0);
    RaiseSizeClass(horizontal, s);
    RaiseSizeClass(vertical, s);
    if (s.h && s.v) s.itemBlock33Count = 1;
    if (!cpuAI) return s;

    // Both ranges include the centre cell, so when both lines exist it is counted twice.
    if (s.h)
        for (int cx = x - s.negH; cx <= x + s.posH; ++cx) CountBackStone(*board, cx, y, s);
    if (s.v)
        for (int cy = y - s.negV; cy <= y + s.posV; ++cy) CountBackStone(*board, x, cy, s);
    return s;
}

}  // namespace

std::optional<GameMainSolution> SlotForChip::MatchAnaliz(bool cpuAI) const {
    return Analyse(chip.Get(), slot.Get(), Exchange{}, cpuAI);
}

std::optional<GameMainSolution> SlotForChip::MatchAnalizExchanged(const SlotForChip& other, bool cpuAI) const {
    Chip* mine = chip.Get();
    Chip* theirs = other.chip.Get();
    // The incoming piece is weighed at this cell while the runs see this cell's piece in the other
    // holder; otherwise a run through the other cell would meet the incoming piece again. Only
    // lines through this cell are found.
    return Analyse(theirs, slot.Get(), Exchange{this, theirs, &other, mine}, cpuAI);
}

}  // namespace game
