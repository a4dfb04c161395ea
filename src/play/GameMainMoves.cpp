// The move finder: which swaps of two neighbouring cells would do something
// now, and whether some pair of specials may be combined. Both answer by the
// swap's own rule, so the shuffle never leaves a board whose only "move" the
// swap refuses. It leaves the board exactly as it found it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/Log.h"
#include "level/ChipType.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "pieces/BlockInterface.h"
#include "pieces/BombMixEffect.h"
#include "pieces/Chip.h"
#include "play/GameMain.h"
#include "play/SwapRule.h"

namespace game {
namespace {

struct Pair {
    int fromX, fromY, toX, toY;
    bool wall;
};

// Every neighbouring pair in the finder's order: horizontal pairs column by
// column, then vertical pairs column by column.
template <typename Visit>
void ForEachPair(const MapBoardData& record, Visit&& visit) {
    for (int x = 0; x < MapData::MaxWidth - 1; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y)
            if (visit(Pair{x, y, x + 1, y, record.wallsV[x][y]})) return;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight - 1; ++y)
            if (visit(Pair{x, y, x, y + 1, record.wallsH[x][y]})) return;
}

// Both cells exist, carry no tunnel and no wall parts them.
bool Linked(const MapBoardData& record, const Pair& p) {
    return record.slots[p.fromX][p.fromY] && record.slots[p.toX][p.toY] && record.tunnel[p.fromX][p.fromY] == 0 &&
           record.tunnel[p.toX][p.toY] == 0 && !p.wall;
}

Chip* PieceAt(const BoardManager& board, int x, int y) {
    Slot* slot = board.GetSlot(x, y);
    return slot ? slot->GetChip() : nullptr;
}

SlotForChip* HolderAt(const BoardManager& board, int x, int y) {
    Slot* slot = board.GetSlot(x, y);
    return slot ? slot->slotForChip.Get() : nullptr;
}

// The finder's rating of a swap from the two matches it makes, the heavier
// one kept (the from cell's on a tie).
void Rate(GameMain::Move& move, std::optional<GameMainSolution> from, std::optional<GameMainSolution> to) {
    if (from) {
        move.solution = from;
        move.potencial += from->potential;
    }
    if (to) {
        if (!move.solution || to->potential > move.potencial) move.solution = to;
        move.potencial += to->potential;
    }
}

void RateSwap(const BoardManager& board, GameMain::Move& move, bool cpuAI) {
    SlotForChip* from = HolderAt(board, move.fromX, move.fromY);
    std::optional<GameMainSolution> fromMatch = from ? from->MatchAnaliz(cpuAI) : std::nullopt;
    SlotForChip* to = HolderAt(board, move.toX, move.toY);
    Rate(move, fromMatch, to ? to->MatchAnaliz(cpuAI) : std::nullopt);
}

// What exchanging a pair and exchanging it back leaves in the board's chip
// grid: both cells written with their own pieces.
void WriteChipGrid(MapBoardData& record, const SlotForChip& holder, const Chip& piece) {
    const Slot* cell = holder.slot.Get();
    if (cell && MapBoardData::InBoard(cell->x, cell->y))
        record.chips[cell->x][cell->y] = piece.chipType == ChipType::BringDown ? 2 : piece.id;
}

constexpr int kNoRun = std::numeric_limits<int>::min();

// One look at every cell for the weighing of every pair: its holder and
// piece, whether the swap's rule lets the piece move, and the colours that
// may continue a line, with two cells of margin so a cell's two neighbours
// each way read without bounds checks (a cell outside the board,
// uncrushable, empty or holding an unmatchable piece ends every run there).
class SwapBoard {
public:
    struct Cell {
        Slot* slot = nullptr;
        SlotForChip* holder = nullptr;
        Chip* piece = nullptr;
        bool movable = false;   // the swap's rule, for this piece alone
        int colour = kNoRun;    // the piece's colour when it is matchable
    };

    SwapBoard(const BoardManager& board, const MapBoardData& record) {
        for (auto& column : key_) column.fill(kNoRun);
        const int w = std::min(record.width, MapData::MaxWidth);
        const int h = std::min(record.height, MapData::MaxHeight);
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) {
                Cell& c = cells_[x][y];
                c.slot = board.GetSlot(x, y);
                c.holder = c.slot ? c.slot->slotForChip.Get() : nullptr;
                c.piece = c.holder ? c.holder->GetChip() : nullptr;
                if (!c.piece) continue;
                c.movable = SwapRule::Movable(c.piece);
                if (!c.piece->IsMatchable()) continue;
                c.colour = c.piece->id;
                if (c.slot->canBeCrush) Key(x, y) = c.colour;
            }
    }

    const Cell& At(int x, int y) const { return cells_[x][y]; }

    // BombMixEffect::ContainsPair, asked once per pair of kinds.
    bool Combines(ChipType a, ChipType b) {
        const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
        if (i >= kKinds || j >= kKinds) return BombMixEffect::ContainsPair(a, b);
        int8_t& known = combines_[i * kKinds + j];
        if (known < 0) known = BombMixEffect::ContainsPair(a, b) ? 1 : 0;
        return known == 1;
    }

    // Whether exchanging the pieces of the two cells could line up either
    // one by colour. The analysis asks more (the run's pieces matchable,
    // the moved piece not invulnerable), so a pair refused here makes no match.
    bool MayLineUp(const Pair& p) {
        const Cell& from = cells_[p.fromX][p.fromY];
        const Cell& to = cells_[p.toX][p.toY];
        int& fromKey = Key(p.fromX, p.fromY);
        int& toKey = Key(p.toX, p.toY);
        const int fromWas = fromKey, toWas = toKey;
        fromKey = from.slot->canBeCrush ? to.colour : kNoRun;
        toKey = to.slot->canBeCrush ? from.colour : kNoRun;
        const bool lines = (to.colour != kNoRun && Lines(p.fromX, p.fromY, to.colour)) ||
                           (from.colour != kNoRun && Lines(p.toX, p.toY, from.colour));
        fromKey = fromWas;
        toKey = toWas;
        return lines;
    }

private:
    static constexpr int kMargin = 2;
    int& Key(int x, int y) { return key_[x + kMargin][y + kMargin]; }
    bool Same(int x, int y, int c) const { return key_[x + kMargin][y + kMargin] == c; }
    // Two more of colour c along a row or a column through (x, y).
    bool Lines(int x, int y, int c) const {
        const bool left = Same(x - 1, y, c), right = Same(x + 1, y, c);
        if ((left && (right || Same(x - 2, y, c))) || (right && Same(x + 2, y, c))) return true;
        const bool down = Same(x, y - 1, c), up = Same(x, y + 1, c);
        return (down && (up || Same(x, y - 2, c))) || (up && Same(x, y + 2, c));
    }

    static constexpr size_t kKinds = 16;
    std::array<std::array<Cell, MapData::MaxHeight>, MapData::MaxWidth> cells_{};
    std::array<int8_t, kKinds * kKinds> combines_ = MakeUnknown();
    static constexpr std::array<int8_t, kKinds * kKinds> MakeUnknown() {
        std::array<int8_t, kKinds * kKinds> unknown{};
        unknown.fill(-1);
        return unknown;
    }
    std::array<std::array<int, MapData::MaxHeight + 2 * kMargin>, MapData::MaxWidth + 2 * kMargin> key_;
};

bool SameMoves(const std::vector<GameMain::Move>& a, const std::vector<GameMain::Move>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const GameMain::Move& l, const GameMain::Move& r) {
        return l.fromX == r.fromX && l.fromY == r.fromY && l.toX == r.toX && l.toY == r.toY &&
               l.potencial == r.potencial && l.solution == r.solution;
    });
}

}  // namespace

std::vector<GameMain::Move> GameMain::FindMoves(bool cpuAI) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->gameObject().activeInHierarchy() || !board->boardData) return {};
    // While a fall is under way a piece matches only in its own holder at
    // rest: only a real exchange tells what a swap would do.
    const GameMain* controller = main.Get();
    if (controller && controller->gravity != 0) return FindMovesByExchange(cpuAI);
    if (!checkMoveFinder) return FindMovesWeighed(cpuAI);
    // Both ways start from the same chip grid, and must leave the same.
    MapBoardData& record = *board->boardData;
    const auto gridBefore = record.chips;
    std::vector<Move> moves = FindMovesWeighed(cpuAI);
    const auto gridWeighed = record.chips;
    record.chips = gridBefore;
    const std::vector<Move> exchanged = FindMovesByExchange(cpuAI);
    if (!SameMoves(moves, exchanged) || record.chips != gridWeighed) {
        ++moveFinderMismatches;
        engine::Log::Error("GameMain: the move finder's weighing differs from exchanging the pieces (" +
                           std::to_string(moves.size()) + " moves against " + std::to_string(exchanged.size()) + ")");
    }
    return moves;
}

std::vector<GameMain::Move> GameMain::FindMovesWeighed(bool cpuAI) {
    std::vector<Move> moves;
    BoardManager* board = BoardManager::main.Get();
    MapBoardData& record = *board->boardData;
    SwapBoard cells(*board, record);
    ForEachPair(record, [&](const Pair& p) {
        if (!Linked(record, p)) return false;
        const SwapBoard::Cell& from = cells.At(p.fromX, p.fromY);
        const SwapBoard::Cell& to = cells.At(p.toX, p.toY);
        Chip* a = from.piece;
        Chip* b = to.piece;
        if (!a || !b || a == b || !from.movable || !to.movable) return false;
        if (cells.Combines(a->chipType, b->chipType)) {
            moves.push_back(Move{p.fromX, p.fromY, 0, std::nullopt, p.toX, p.toY});
            return false;
        }
        if (record.chips[p.fromX][p.fromY] == record.chips[p.toX][p.toY]) return false;
        WriteChipGrid(record, *from.holder, *a);
        WriteChipGrid(record, *to.holder, *b);
        // A cell read under other coordinates than its own is weighed without the shortcut.
        const bool placed = from.slot->x == p.fromX && from.slot->y == p.fromY && to.slot->x == p.toX &&
                            to.slot->y == p.toY;
        if (placed && !cells.MayLineUp(p)) return false;
        Move move{p.fromX, p.fromY, 0, std::nullopt, p.toX, p.toY};
        Rate(move, from.holder->MatchAnalizExchanged(*to.holder, cpuAI),
             to.holder->MatchAnalizExchanged(*from.holder, cpuAI));
        // The swap keeps every exchange that makes a line, whatever it weighs.
        if (move.solution) moves.push_back(move);
        return false;
    });
    return moves;
}

std::vector<GameMain::Move> GameMain::FindMovesByExchange(bool cpuAI) {
    std::vector<Move> moves;
    BoardManager* board = BoardManager::main.Get();
    MapBoardData& record = *board->boardData;
    ForEachPair(record, [&](const Pair& p) {
        if (!Linked(record, p)) return false;
        Chip* a = PieceAt(*board, p.fromX, p.fromY);
        Chip* b = PieceAt(*board, p.toX, p.toY);
        if (!SwapRule::CanMove(a, b)) return false;
        Move move;
        move.fromX = p.fromX;
        move.fromY = p.fromY;
        move.toX = p.toX;
        move.toY = p.toY;
        if (SwapRule::Combines(a, b)) {
            moves.push_back(move);
            return false;
        }
        if (record.chips[p.fromX][p.fromY] == record.chips[p.toX][p.toY]) return false;
        AnalizSwap(move);
        RateSwap(*board, move, cpuAI);
        AnalizSwap(move);
        if (move.solution) moves.push_back(move);
        return false;
    });
    return moves;
}

int GameMain::MoveWeight(const Move& move) {
    if (move.solution) return move.potencial;
    BoardManager* board = BoardManager::main.Get();
    if (!board) return 0;
    Chip* a = PieceAt(*board, move.fromX, move.fromY);
    Chip* b = PieceAt(*board, move.toX, move.toY);
    if (!a || !b) return 0;
    // Two rainbows (5 x 5) clear the whole board: they outrank every pair.
    const int product = a->GetPotential() * b->GetPotential();
    return product == 25 ? 100 : product;
}

void GameMain::AnalizSwap(const Move& move) {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    SlotForChip* from = HolderAt(*board, move.fromX, move.fromY);
    SlotForChip* to = HolderAt(*board, move.toX, move.toY);
    Chip* a = from ? from->GetChip() : nullptr;
    Chip* b = to ? to->GetChip() : nullptr;
    if (!a || !b) return;
    from->SetChip(b);
    to->SetChip(a);
}

bool GameMain::IsCanMixMoves() const {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData) return false;
    const MapBoardData& record = *board->boardData;
    bool found = false;
    ForEachPair(record, [&](const Pair& p) {
        found = Linked(record, p) && SwapRule::Combines(PieceAt(*board, p.fromX, p.fromY), PieceAt(*board, p.toX, p.toY));
        return found;
    });
    return found;
}

bool GameMain::IsExistCandyChipOrRainbowChip() const {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return false;
    for (const auto& ref : board->slots) {
        Slot* slot = ref.Get();
        Chip* chip = slot ? slot->GetChip() : nullptr;
        if (chip && !slot->block &&
            (chip->chipType == ChipType::RainbowBomb || chip->chipType == ChipType::CandyChip))
            return true;
    }
    return false;
}

}  // namespace game
