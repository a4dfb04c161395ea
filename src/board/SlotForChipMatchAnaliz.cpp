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

struct Run {
    int length = 0;
    int potential = 0;
};

// Same-colour matchable pieces from (x, y) outward by (dx, dy), the cell
// itself not included.
Run CountRun(const BoardManager& board, int x, int y, int dx, int dy, int colour) {
    Run run;
    const int w = board.boardData->width;
    const int h = board.boardData->height;
    for (int cx = x + dx, cy = y + dy; cx >= 0 && cx < w && cy >= 0 && cy < h; cx += dx, cy += dy) {
        Slot* cell = board.GetSlot(cx, cy);
        Chip* piece = cell && cell->canBeCrush ? cell->GetChip() : nullptr;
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

void RaiseSizeClass(int others, GameMainSolution& s) {
    if (others == 3) ++s.itemBlock41Count;
    if (others >= 4) ++s.itemBlock51Count;
}

}  // namespace

std::optional<GameMainSolution> SlotForChip::MatchAnaliz(bool cpuAI) const {
    Chip* piece = chip.Get();
    Slot* cell = slot.Get();
    BoardManager* board = BoardManager::main.Get();
    if (!piece || !cell || !board || !board->boardData) return std::nullopt;
    if (!piece->IsMatchable() || piece->isMuteki) return std::nullopt;

    const int x = cell->x, y = cell->y, colour = piece->id;
    Run right = CountRun(*board, x, y, 1, 0, colour);
    Run left = CountRun(*board, x, y, -1, 0, colour);
    Run up = CountRun(*board, x, y, 0, 1, colour);
    Run down = CountRun(*board, x, y, 0, -1, colour);
    const int horizontal = left.length + right.length;
    const int vertical = down.length + up.length;
    if (horizontal < 2 && vertical < 2) return std::nullopt;

    GameMainSolution s;
    s.x = x;
    s.y = y;
    s.color = colour;
    s.negH = left.length;
    s.posH = right.length;
    s.negV = down.length;
    s.posV = up.length;
    s.h = horizontal >= 2;
    s.v = vertical >= 2;
    s.count = (s.h ? horizontal : 0) + (s.v ? vertical + 1 : 1);
    s.potential = piece->GetPotential() + (s.v ? down.potential + up.potential : 0) +
                  (s.h ? left.potential + right.potential : 0);
    RaiseSizeClass(horizontal, s);
    RaiseSizeClass(vertical, s);
    if (s.h && s.v) s.itemBlock33Count = 1;
    if (!cpuAI) return s;

    if (s.h)
        for (int cx = x - s.negH; cx <= x + s.posH; ++cx) CountBackStone(*board, cx, y, s);
    if (s.v)
        for (int cy = y - s.negV; cy <= y + s.posV; ++cy) CountBackStone(*board, x, cy, s);
    return s;
}

}  // namespace game
