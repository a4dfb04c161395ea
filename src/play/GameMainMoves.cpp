// The move finder: which swaps of two neighbouring cells would do something
// now, and whether some pair of specials may be combined. Both answer by the
// swap's own rule, so the shuffle never leaves a board whose only "move" the
// swap refuses. It leaves the board exactly as it found it.
#include <vector>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "level/ChipType.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "pieces/BlockInterface.h"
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
std::vector<Pair> BoardPairs(const MapBoardData& record) {
    std::vector<Pair> pairs;
    for (int x = 0; x < MapData::MaxWidth - 1; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) pairs.push_back({x, y, x + 1, y, record.wallsV[x][y]});
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight - 1; ++y) pairs.push_back({x, y, x, y + 1, record.wallsH[x][y]});
    return pairs;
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

// The finder's rating of a swap: both matches it makes, the heavier one kept
// (the from cell's on a tie).
void RateSwap(const BoardManager& board, GameMain::Move& move, bool cpuAI) {
    if (SlotForChip* from = HolderAt(board, move.fromX, move.fromY))
        if (auto s = from->MatchAnaliz(cpuAI)) {
            move.solution = s;
            move.potencial += s->potential;
        }
    if (SlotForChip* to = HolderAt(board, move.toX, move.toY))
        if (auto s = to->MatchAnaliz(cpuAI)) {
            if (!move.solution || s->potential > move.potencial) move.solution = s;
            move.potencial += s->potential;
        }
}

}  // namespace

std::vector<GameMain::Move> GameMain::FindMoves(bool cpuAI) {
    std::vector<Move> moves;
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->gameObject().activeInHierarchy() || !board->boardData) return moves;
    MapBoardData& record = *board->boardData;
    for (const Pair& p : BoardPairs(record)) {
        if (!Linked(record, p)) continue;
        Chip* a = PieceAt(*board, p.fromX, p.fromY);
        Chip* b = PieceAt(*board, p.toX, p.toY);
        if (!SwapRule::CanMove(a, b)) continue;
        Move move;
        move.fromX = p.fromX;
        move.fromY = p.fromY;
        move.toX = p.toX;
        move.toY = p.toY;
        if (SwapRule::Combines(a, b)) {
            moves.push_back(move);
            continue;
        }
        if (record.chips[p.fromX][p.fromY] == record.chips[p.toX][p.toY]) continue;
        AnalizSwap(move);
        RateSwap(*board, move, cpuAI);
        AnalizSwap(move);
        // The swap keeps every exchange that makes a line, whatever it weighs.
        if (move.solution) moves.push_back(move);
    }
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
    for (const Pair& p : BoardPairs(record))
        if (Linked(record, p) && SwapRule::Combines(PieceAt(*board, p.fromX, p.fromY), PieceAt(*board, p.toX, p.toY)))
            return true;
    return false;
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
