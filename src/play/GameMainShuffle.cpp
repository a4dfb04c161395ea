// Shuffles: the automatic one when the board has no move, and the shuffle
// booster's. Both exchange plain pieces at random until the board is playable
// (a move exists and no match is ready), hold play while they work and move
// the pieces on screen themselves from one clock per routine.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/ChipType.h"
#include "pieces/BlockInterface.h"
#include "pieces/Chip.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr int kPassLimit = 1001;
constexpr float kSettleSeconds = 0.2f;

struct CellPlace {
    engine::Ref<Slot> slot;
    engine::Vector3 position;
};

std::vector<CellPlace> ActiveCells(const BoardManager& board) {
    std::vector<CellPlace> cells;
    for (const auto& ref : board.slots)
        if (Slot* slot = ref.Get(); slot && slot->gameObject().activeInHierarchy())
            cells.push_back({ref, slot->transform().position()});
    return cells;
}

std::vector<engine::Ref<SlotForChip>> ActiveHolders(const BoardManager& board) {
    std::vector<engine::Ref<SlotForChip>> holders;
    for (const auto& ref : board.slots)
        if (Slot* slot = ref.Get())
            if (SlotForChip* holder = slot->slotForChip.Get(); holder && holder->gameObject().activeInHierarchy())
                holders.push_back(slot->slotForChip);
    return holders;
}

// The plain piece of a cell free of obstacles: the only pieces that move.
Chip* MovablePlain(Slot* slot) {
    Chip* chip = slot ? slot->GetChip() : nullptr;
    return chip && !slot->block && chip->chipType == ChipType::SimpleChip ? chip : nullptr;
}

engine::Vector3 GroupPosition() {
    BoardManager* board = BoardManager::main.Get();
    engine::GameObject* group = board ? board->slotGroup.Get() : nullptr;
    return group ? group->transform().position() : engine::Vector3{};
}

// Exactly b at the end, so a piece lands on its cell's own position.
engine::Vector3 Towards(engine::Vector3 a, engine::Vector3 b, float t) { return t >= 1 ? b : engine::Vector3::Lerp(a, b, t); }

// Rotates a towards b by the angle between them, the length going linearly.
engine::Vector3 Slerp(engine::Vector3 a, engine::Vector3 b, float t) {
    const float ma = a.Magnitude();
    const float mb = b.Magnitude();
    if (ma < 1e-6f || mb < 1e-6f) return engine::Vector3::Lerp(a, b, t);
    const engine::Vector3 ua = a * (1 / ma);
    const engine::Vector3 ub = b * (1 / mb);
    const float dot = std::clamp(ua.x * ub.x + ua.y * ub.y + ua.z * ub.z, -1.0f, 1.0f);
    const float theta = std::acos(dot);
    const engine::Vector3 across = ub - ua * dot;
    if (theta < 1e-4f || across.Magnitude() < 1e-6f) return engine::Vector3::Lerp(a, b, t);
    const engine::Vector3 dir = ua * std::cos(theta * t) + across.Normalized() * std::sin(theta * t);
    return dir * (ma + (mb - ma) * t);
}

using Cells = std::shared_ptr<const std::vector<CellPlace>>;

// Moves every movable plain piece between its cell's recorded place and the
// middle of the board (towards the middle with inwards, back otherwise), a
// clock going at three times unscaled time, until the frame it reaches 1.
engine::Routine GatherOrSpread(Cells cells, bool inwards) {
    const engine::Vector3 middle = GroupPosition();
    for (float t = 0; t < 1;) {
        co_await engine::NextFrame();
        t = std::min(1.0f, t + 3 * engine::Time::UnscaledDeltaTime());
        for (const CellPlace& c : *cells)
            if (Chip* chip = MovablePlain(c.slot.Get()))
                chip->transform().SetPosition(inwards ? Towards(c.position, middle, t) : Towards(middle, c.position, t));
    }
}

struct Flight {
    engine::Ref<Slot> slot;
    engine::Vector3 home;
    engine::Vector3 start;
    engine::Vector3 arc;
};
using Flights = std::shared_ptr<std::vector<Flight>>;

// The booster's arc to the middle (1 s) around a pivot beside the midpoint,
// then the flight home (0.5 s).
engine::Routine ArcAndFlyIn(Flights flights) {
    const engine::Vector3 middle = GroupPosition();
    for (float t = 0; t < 1;) {
        co_await engine::NextFrame();
        t = std::min(1.0f, t + engine::Time::UnscaledDeltaTime());
        for (Flight& f : *flights)
            if (Chip* chip = MovablePlain(f.slot.Get())) {
                const engine::Vector3 m = (f.start + middle) * 0.5f;
                const engine::Vector3 pivot = m + engine::Vector3{f.start.y >= 0 ? -1.0f : 1.0f, 0, 0};
                f.arc = pivot + Slerp(f.start - pivot, middle - pivot, t);
                chip->transform().SetPosition(f.arc);
            }
    }
    for (float t = 0; t < 1;) {
        co_await engine::NextFrame();
        t = std::min(1.0f, t + 2 * engine::Time::UnscaledDeltaTime());
        for (const Flight& f : *flights)
            if (Chip* chip = MovablePlain(f.slot.Get()))
                chip->transform().SetPosition(Towards(f.arc, f.home, t));
    }
}

}  // namespace

void GameMain::ReshufflePass(const std::vector<engine::Ref<SlotForChip>>& holders) {
    EventCounter();
    for (size_t j = 0; j < holders.size(); ++j) {
        // The partner is never the holder just before, so a pass cannot undo itself.
        const size_t a = j < 2 ? 0 : static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(j) - 1));
        SlotForChip* mine = holders[j].Get();
        SlotForChip* other = holders[a].Get();
        Chip* x = mine ? mine->GetChip() : nullptr;
        Chip* y = other ? other->GetChip() : nullptr;
        if (!x || !y || x == y || x->chipType != ChipType::SimpleChip || y->chipType != ChipType::SimpleChip) continue;
        Slot* mySlot = mine->slot.Get();
        Slot* otherSlot = other->slot.Get();
        if (!mySlot || !otherSlot || mySlot->block || otherSlot->block) continue;
        // The exchange without animation: both pieces keep their place on
        // screen and carry one new stamp.
        if (AnimationAssistant* animator = AnimationAssistant::main.Get()) {
            animator->SwapTwoItemNow(x, y);
            continue;
        }
        const int stamp = GetMovementID();
        x->movementID = stamp;
        y->movementID = stamp;
        mine->SetChip(y);
        other->SetChip(x);
    }
}

bool GameMain::ReshuffleUntilPlayable(const std::vector<engine::Ref<SlotForChip>>& holders, bool force) {
    std::vector<Move> moves = FindMoves(false);
    std::vector<Solution> ready = FindSolutions();
    for (int passes = 0; force || moves.empty() || !ready.empty(); ++passes) {
        if (passes >= kPassLimit) return false;
        force = false;
        ReshufflePass(holders);
        moves = FindMoves(false);
        ready = FindSolutions();
    }
    return true;
}

engine::Routine GameMain::Shuffle(bool f) {
    if (!isPlaying || !CanIShuffle()) co_return;
    co_await engine::WaitSeconds(kSettleSeconds);
    if (!CanIShuffle() || !isPlaying) co_return;
    BoardManager* board = BoardManager::main.Get();
    if (!board) co_return;
    const bool stuck = FindMoves(false).empty();
    if (!(stuck || f) || rolling > 0 || IsCanMixMoves() || isGameResult) co_return;

    isPlaying = false;
    co_await ShowTextEffect(SpawnStringEffectType::TextEffectShuffle);
    board = BoardManager::main.Get();
    if (!board) co_return;
    const Cells cells = std::make_shared<const std::vector<CellPlace>>(ActiveCells(*board));
    co_await GatherOrSpread(cells, true);
    board = BoardManager::main.Get();
    if (!board) co_return;
    const bool playable = ReshuffleUntilPlayable(ActiveHolders(*board), f);
    // Even a hopeless board goes back to its cells before the level is lost:
    // pieces left heaped in the middle would hide what the player lost on.
    co_await GatherOrSpread(cells, false);
    if (!playable) {
        ResultGameLose(GameFailResultReason::ShuffleLimit);
        co_return;
    }
    isPlaying = true;
    ++shuffleOccurredCount;
}

engine::Routine GameMain::ShuffleBooster() {
    if (!isPlaying || !CanIShuffle()) co_return;
    co_await engine::WaitSeconds(kSettleSeconds);
    if (!CanIShuffle() || !isPlaying || rolling > 0 || isGameResult) co_return;
    BoardManager* board = BoardManager::main.Get();
    if (!board) co_return;
    isPlaying = false;
    const std::vector<CellPlace> cells = ActiveCells(*board);
    if (!ReshuffleUntilPlayable(ActiveHolders(*board), true)) {
        // The pieces changed holders but not places: put each on its cell.
        for (const CellPlace& c : cells)
            if (Chip* chip = MovablePlain(c.slot.Get())) chip->transform().SetPosition(c.position);
        ResultGameLose(GameFailResultReason::ShuffleLimit);
        co_return;
    }
    co_await engine::NextFrame();
    const Flights flights = std::make_shared<std::vector<Flight>>();
    for (const CellPlace& c : cells)
        if (Chip* chip = MovablePlain(c.slot.Get()))
            flights->push_back({c.slot, c.position, chip->transform().position(), chip->transform().position()});
    co_await ArcAndFlyIn(flights);
    isPlaying = true;
    SetBestMovesNull();
}

}  // namespace game
