// Hints: once the board has been left quiet for a while, the pieces of one
// possible move wobble until the next board event. The move is kept in
// bestMove and shown again until the board changes.
#include <optional>
#include <vector>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "pieces/CandyChip.h"
#include "pieces/Chip.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr int kWeightThreshold = 3;
constexpr int kWeightToShow = 4;

bool IsCell(int x, int y, int cx, int cy) { return x == cx && y == cy; }

}  // namespace

engine::Routine GameMain::ShowingHintRoutine() {
    int hintOrder = 0;
    for (;;) {
        float duration = 0;
        co_await Utils::WaitFor([this] { return CanIWait(); }, kHintQuietSeconds);
        bool broken = false;
        while (duration < kHintDelay) {
            if (!CanIWait()) {
                broken = true;
                break;
            }
            duration += engine::Time::DeltaTime();
            co_await engine::NextFrame();
        }
        if (broken || eventCount <= hintOrder) continue;
        hintOrder = eventCount;
        ShowHint();
    }
}

std::optional<GameMain::Move> GameMain::TutorialHintMove(const std::vector<Move>& moves, const MapBoardData& record) {
    std::optional<Move> chosen;
    for (const Move& m : moves) {
        if (!m.solution) continue;
        const bool forward = IsCell(m.fromX, m.fromY, record.tutorial1X, record.tutorial1Y) &&
                             IsCell(m.toX, m.toY, record.tutorial2X, record.tutorial2Y);
        const bool backward = IsCell(m.fromX, m.fromY, record.tutorial2X, record.tutorial2Y) &&
                              IsCell(m.toX, m.toY, record.tutorial1X, record.tutorial1Y);
        if (forward || backward) chosen = m;
    }
    return chosen;
}

std::optional<GameMain::Move> GameMain::ChooseHintMove(const std::vector<Move>& moves, engine::Random& random) {
    if (moves.empty()) return std::nullopt;
    std::optional<Move> chosen;
    for (const Move& m : moves)
        if (m.solution && m.solution->itemBlock51Count >= 1) chosen = m;
    if (chosen) return chosen;
    for (const Move& m : moves)
        if (m.solution && (m.solution->itemBlock33Count > 0 || m.solution->itemBlock41Count > 0 ||
                           m.solution->boxCombinationCount >= 1))
            chosen = m;
    if (chosen) return chosen;
    // The heaviest move, the first of equal weights; a move's own match
    // weighs here, not the sum of both matches the swap makes.
    int threshold = kWeightThreshold;
    size_t best = 0;
    for (size_t i = 0; i < moves.size(); ++i) {
        const int weight = moves[i].solution ? moves[i].solution->potential : MoveWeight(moves[i]);
        if (weight > threshold) {
            threshold = weight;
            best = i;
        }
    }
    if (threshold >= kWeightToShow) return moves[best];
    return moves[static_cast<size_t>(random.Range(0, static_cast<int>(moves.size())))];
}

void GameMain::ShowHintLookAtMeEffect(int x, int y) {
    BoardManager* board = BoardManager::main.Get();
    Slot* cell = board ? board->GetSlot(x, y) : nullptr;
    if (Chip* chip = cell ? cell->GetChip() : nullptr) chip->LookAtMe(eventCount);
}

void GameMain::ShowHint() {
    BoardManager* board = BoardManager::main.Get();
    if (!isPlaying || !board || !board->boardData || !MapData::main || IsMovingNextMap) return;
    const std::vector<Move> moves = FindMoves(false);
    if (moves.empty()) {
        if (!IsExistCandyChipOrRainbowChip()) return;
        // A candy wobbles even under an obstacle; rainbows alone show nothing.
        for (const auto& ref : board->slots) {
            Slot* slot = ref.Get();
            auto* candy = slot ? dynamic_cast<CandyChip*>(slot->GetChip()) : nullptr;
            if (candy) {
                candy->LookAtMe(eventCount);
                return;
            }
        }
        return;
    }
    if (board->enabledTutorialOutlineEffect)
        if (auto tutorial = TutorialHintMove(moves, *board->boardData)) bestMove = tutorial;
    // What only shows draws from the looks' source: a hint never moves the
    // game's own sequence, so a seeded game plays the same with or without it.
    if (!bestMove) bestMove = ChooseHintMove(moves, engine::Random::Looks());
    if (!bestMove) return;
    const Move move = *bestMove;
    if (!move.solution) {
        if (board->GetSlot(move.fromX, move.fromY) && board->GetSlot(move.toX, move.toY)) {
            ShowHintLookAtMeEffect(move.fromX, move.fromY);
            ShowHintLookAtMeEffect(move.toX, move.toY);
        }
        return;
    }
    const Solution& s = *move.solution;
    if (s.h)
        for (int i = s.x - s.negH; i <= s.x + s.posH; ++i)
            if (i != s.x) ShowHintLookAtMeEffect(i, s.y);
    if (s.v)
        for (int j = s.y - s.negV; j <= s.y + s.posV; ++j)
            if (j != s.y) ShowHintLookAtMeEffect(s.x, j);
    if (s.boxCombinationCount > 0)
        for (size_t i = 0; i < 4; ++i) {
            if (!s.boxCombinationPos[i]) continue;
            ShowHintLookAtMeEffect(s.x + findBoxCombinationOffsetX[i], s.y);
            ShowHintLookAtMeEffect(s.x, s.y + findBoxCombinationOffsetY[i]);
            ShowHintLookAtMeEffect(s.x + findBoxCombinationOffsetX[i], s.y + findBoxCombinationOffsetY[i]);
        }
    if (!IsCell(move.fromX, move.fromY, s.x, s.y)) ShowHintLookAtMeEffect(move.fromX, move.fromY);
    if (!IsCell(move.toX, move.toY, s.x, s.y)) ShowHintLookAtMeEffect(move.toX, move.toY);
}

}  // namespace game
