// Match execution: the match finder runs once per frame on the second
// scheduler and executes the single best match on the board; the next one is
// found on a later frame, on the board this one leaves.
#include <algorithm>
#include <vector>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "level/ChipType.h"
#include "level/MapData.h"
#include "pieces/Chip.h"
#include "pieces/SFXIndex.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"

namespace game {
namespace {

struct Cell {
    int x;
    int y;
};

// What a match of this shape makes at its special cell.
struct SpecialKind {
    Powerup powerup = Powerup::None;
    ScoreType score = ScoreType::Match3;
    CollectBlockType goal = CollectBlockType::Null;
};

SpecialKind KindFor(const GameMain::Solution& s) {
    if (s.count == 4)
        return s.v ? SpecialKind{Powerup::ColorHBomb, ScoreType::MakeItem4x1, CollectBlockType::MakeHBomb}
                   : SpecialKind{Powerup::ColorVBomb, ScoreType::MakeItem4x1, CollectBlockType::MakeVBomb};
    if (s.count >= 5) {
        // Crossed lines of up to four each make a bomb; a line of five or more
        // makes a rainbow piece, crossed or not.
        if (s.h && s.v && s.negH + s.posH <= 3 && s.negV + s.posV <= 3)
            return {Powerup::SimpleBomb, ScoreType::MakeItem3x3, CollectBlockType::MakeSimpleBomb};
        return {Powerup::RainbowBomb, ScoreType::MakeItem5x1, CollectBlockType::MakeRainbowChip};
    }
    return {};
}

Chip* PieceAt(BoardManager& board, int x, int y) {
    Slot* slot = board.GetSlot(x, y);
    return slot ? slot->GetChip() : nullptr;
}

// Walks from the cell along (dx, dy) while the next cell may join the match.
void WalkRun(BoardManager& board, const GameMain::Solution& s, int dx, int dy, std::vector<Cell>& cells) {
    for (int x = s.x + dx, y = s.y + dy;; x += dx, y += dy) {
        Slot* slot = board.GetSlot(x, y);
        Chip* chip = slot ? slot->GetChip() : nullptr;
        if (!slot || !slot->canBeCrush || !chip || chip->id != s.color || !chip->IsMatchable()) return;
        cells.push_back({x, y});
    }
}

std::vector<Cell> MatchCells(BoardManager& board, const GameMain::Solution& s) {
    std::vector<Cell> cells;
    if (s.h) {
        WalkRun(board, s, 1, 0, cells);
        WalkRun(board, s, -1, 0, cells);
    }
    if (s.v) {
        WalkRun(board, s, 0, 1, cells);
        WalkRun(board, s, 0, -1, cells);
    }
    cells.push_back({s.x, s.y});
    return cells;
}

// The newest swapped piece carries the special; the first walked wins ties.
size_t SpecialIndex(BoardManager& board, const std::vector<Cell>& cells) {
    size_t best = 0;
    int stamp = PieceAt(board, cells[0].x, cells[0].y)->movementID;
    for (size_t i = 1; i < cells.size(); ++i) {
        const int m = PieceAt(board, cells[i].x, cells[i].y)->movementID;
        if (m > stamp) {
            stamp = m;
            best = i;
        }
    }
    return best;
}

bool PaintsJelly(BoardManager& board, const std::vector<Cell>& cells) {
    if (!MapData::main || MapData::main->target != GoalTarget::Jelly) return false;
    return std::any_of(cells.begin(), cells.end(), [&](const Cell& c) {
        Slot* slot = board.GetSlot(c.x, c.y);
        return slot && slot->IsPaintedJelly;
    });
}

// The special cell is free for the new special: its piece has left it or is
// on its way out (its holder passes to the special, the old piece finishes
// its destruction by itself).
bool PieceGone(BoardManager& board, Cell at) {
    Chip* left = PieceAt(board, at.x, at.y);
    return !left || left->destroing;
}

Chip* MakeSpecial(BoardManager& board, Powerup kind, Cell at, int color) {
    const engine::Vector3 position = board.GetSlotPosition(at.x, at.y);
    switch (kind) {
        case Powerup::ColorHBomb: return board.GetNewColorHBomb(at.x, at.y, position, color, true);
        case Powerup::ColorVBomb: return board.GetNewColorVBomb(at.x, at.y, position, color, true);
        case Powerup::SimpleBomb: return board.GetNewBomb(at.x, at.y, position, color, true);
        default: return board.GetNewRainbowBomb(at.x, at.y, position, true);
    }
}

}  // namespace

engine::Routine GameMain::FindingSolutionsRoutine(engine::Ref<GameMain> self) {
    int64_t lastFrame = -2;
    Solution lastMatch;
    for (;;) {
        GameMain* gm = self.Get();
        if (!gm) co_return;
        BoardManager* board = BoardManager::main.Get();
        if ((gm->isPlaying || gm->isBonusTime) && board && board->slotGroup) {
            const std::vector<Solution> found = gm->FindSolutionsSinceChange();
            if (!found.empty()) {
                const Solution* best = &found.front();
                for (const Solution& s : found)
                    if (s.potential > best->potential) best = &s;
                const int64_t frame = engine::Time::FrameCount();
                if (lastFrame + 1 == frame && lastMatch == *best) ++gm->repeatedMatchCount;
                lastFrame = frame;
                lastMatch = *best;
                gm->MatchSolution(*best);
            }
        }
        co_await engine::NextFrame();
    }
}

void GameMain::StartMatchFinder() { engine::Scheduler::Start(FindingSolutionsRoutine(engine::Ref<GameMain>(this))); }

void GameMain::MatchSolution(Solution solution) {
    EventCounter();
    BoardManager* board = BoardManager::main.Get();
    if (!board) return;
    Slot* own = board->GetSlot(solution.x, solution.y);
    Chip* ownChip = own ? own->GetChip() : nullptr;
    if (!ownChip || !own->canBeCrush || !ownChip->IsMatchable()) return;

    std::vector<Cell> cells = MatchCells(*board, solution);
    const size_t specialAt = SpecialIndex(*board, cells);
    const Cell special = cells[specialAt];
    const int crushColor = PieceAt(*board, special.x, special.y)->id;
    const bool jelly = PaintsJelly(*board, cells);
    const SpecialKind kind = KindFor(solution);

    if (kind.powerup == Powerup::None) {
        for (const Cell& c : cells)
            board->SlotCrush(c.x, c.y, true, ScoreType::None, true, 0, crushColor, Side::Null, jelly, -1);
        IncCombo();
        board->SetScore(special.x, special.y, ScoreType::Match3, crushColor, 0);
        return;
    }

    IncCombo();
    board->SlotCrush(special.x, special.y, true, kind.score, true, solution.count - 1, crushColor, Side::Null, jelly,
                     -1);
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(specialAt));
    if (!PieceGone(*board, special)) {
        // The crush could not take the piece there (a special still
        // invulnerable from its making, a jailed piece whose jail took the
        // hit): a special made over it would take its cell from a piece
        // still in use. The match makes no special and clears as a plain one.
        for (const Cell& c : cells)
            board->SlotCrush(c.x, c.y, true, ScoreType::None, true, 0, crushColor, Side::Null, jelly, -1);
        board->SetScore(special.x, special.y, ScoreType::Match3, crushColor, 0);
        return;
    }
    const int color = kind.powerup == Powerup::RainbowBomb ? 0 : solution.color;
    MakeSpecial(*board, kind.powerup, special, solution.color);
    DecreaseCollectMakeSpecialBlock(kind.goal, board->GetSlotPosition(special.x, special.y), color);
    SoundSFX::PlayCap(SFXIndex::Fusion);
    for (const Cell& c : cells) {
        Chip* chip = PieceAt(*board, c.x, c.y);
        if (!chip) continue;
        engine::Ref<Chip> piece(chip);
        const bool simple = chip->chipType == ChipType::SimpleChip;
        const bool blockTookHit =
            board->SlotCrush(c.x, c.y, true, ScoreType::None, !simple, 0, crushColor, Side::Null, jelly, -1);
        if (!blockTookHit && simple && piece) piece->CombineBomb(special.x, special.y);
    }
}

void GameMain::IncCombo() {
    ++ComboCount;
    const int step = std::clamp(ComboCount, 1, 10) - 1;
    SoundSFX::Play(static_cast<SFXIndex>(static_cast<int>(SFXIndex::Combo_1) + step));
}

}  // namespace game
