#include "board/AnimationAssistant.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "board/BoardManager.h"
#include "board/InPlay.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/GameObject.h"
#include "engine/ScopedClaim.h"
#include "engine/Time.h"
#include "engine/TrailRenderer.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "level/MapData.h"
#include "pieces/BombMixEffect.h"
#include "pieces/Chip.h"
#include "pieces/Lightning.h"
#include "pieces/PieceServices.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "play/SwapRule.h"

namespace game {
namespace {

constexpr float kScaleSpeed = 10;  // scale units per second of the shrink and the grow
constexpr int kBoltBends = 5;
// The swap's arc: its height in world units and the constant its sine was
// tuned with (a little short of pi, so the arc never quite closes).
constexpr float kArcHeight = 0.2f;
constexpr float kArcPi = 3.14f;
// Float dust in the summed frame times must not add a frame to a half.
constexpr float kTimeSlack = 1e-4f;
constexpr int kShakeSwings = 7;

void ApplyScale(Chip* chip, float scale) {
    if (chip) chip->transform().SetLocalScale({scale, scale, scale});
}

// Both pieces still on the board in a cell: a swap whose piece or holder
// went away ends at once.
bool BothHeld(const engine::Ref<Chip>& a, const engine::Ref<Chip>& b) {
    return InPlay(a) && InPlay(b) && a->parentSlot && b->parentSlot;
}

bool HasObstacle(const SlotForChip* holder) {
    const Slot* cell = holder ? holder->slot.Get() : nullptr;
    return cell && cell->GetBlock();
}

// Pieces of the cell's line after the exchange, 0 without one.
int LinePieces(SlotForChip* holder) {
    std::optional<GameMainSolution> line = holder ? holder->MatchAnaliz(false) : std::nullopt;
    return line ? line->count + line->boxCombinationCount : 0;
}

// The two colour ids a combination plays with: the rainbow's target colour
// first, whichever piece was dragged; two candies' colours larger first.
std::pair<int, int> CombinationColours(const Chip& a, const Chip& b) {
    const bool rainbowA = a.chipType == ChipType::RainbowBomb;
    const bool rainbowB = b.chipType == ChipType::RainbowBomb;
    const bool candy = a.chipType == ChipType::CandyChip || b.chipType == ChipType::CandyChip;
    if (rainbowA && !rainbowB) return {b.id, a.id};
    if (rainbowB || !candy) return {a.id, b.id};
    return {std::max(a.id, b.id), std::min(a.id, b.id)};
}

}  // namespace

// Where the two pieces stand during a swap: along the line between the two
// cells, each lifted off it along the arc normal to opposite sides.
struct AnimationAssistant::SwapPath {
    engine::Vector3 posA;
    engine::Vector3 posB;
    engine::Vector3 normal;
    float duration;

    // `lift` +1 on the way there, -1 on the way back (the arc on the other side).
    void Place(Chip* a, Chip* b, float progress, float lift, bool moveB) const {
        const float t = progress / duration;
        const engine::Vector3 arc = normal * (std::sin(kArcPi * t) * kArcHeight * lift);
        if (a) a->transform().SetPosition(engine::Vector3::Lerp(posA, posB, t) + arc);
        if (b && moveB) b->transform().SetPosition(engine::Vector3::Lerp(posB, posA, t) - arc);
    }
};

void AnimationAssistant::OnCreate() { main = this; }

void AnimationAssistant::OnStart() { BombMixEffect::Initialize(); }

void AnimationAssistant::OnDestroy() {
    if (main == this) main.Reset();
}

void AnimationAssistant::SwapTwoItem(Chip* a, Chip* b, Side swapDirection) {
    GameMain* gm = GameMain::main.Get();
    if (gm && gm->isPlaying) StartRoutine(SwapTwoItemRoutine(a, b, swapDirection));
}

bool AnimationAssistant::CanStartSwap(Chip* a, Chip* b) const {
    if (Swaping() || !SwapRule::CanMove(a, b)) return false;
    const BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData) return false;
    const GameMain* gm = GameMain::main.Get();
    if (!gm || !gm->CanIAnimate() || !MapData::main || gm->moveCount < 1) return false;
    return !pieces::IsPopupOpen();
}

engine::Routine AnimationAssistant::SwapTwoItemRoutine(engine::Ref<Chip> a, engine::Ref<Chip> b,
                                                       Side swapDirection) {
    if (!CanStartSwap(a.Get(), b.Get())) co_return;
    // The analytics record of the level's first move (whether it was the
    // tutorial's swap) and of refused swaps belongs to the analytics services.
    engine::Ref<GameMain> gm = GameMain::main;
    gm->EventCounter();
    gm->TurnStart();
    const bool mix = SwapRule::Combines(a.Get(), b.Get());
    // The swap's hold on the board: `animate` raised and Swaping set from its
    // start, given back at the swap's own release points or, on any other way
    // out (a piece gone half-way, the routine stopped), when the claims go out
    // of scope; otherwise the board would refuse every swap for the rest of
    // the level.
    engine::ScopedClaim busy(*gm, &GameMain::animate);
    engine::ScopedClaim swapping(*this, &AnimationAssistant::swaps_);
    const engine::Vector3 posA = a->parentSlot->transform().position();
    const engine::Vector3 posB = b->parentSlot->transform().position();
    const bool sameColumn = a->GetSlot()->x == b->GetSlot()->x;
    const SwapPath path{posA, posB, sameColumn ? engine::Vector3{1, 0, 0} : engine::Vector3{0, 1, 0}, swapDuration};
    SoundSFX::Play(SFXIndex::BlockSwap);

    // With a combination only a moves: b stays to take the effect.
    co_await SwapHalf(a, b, path, 1, !mix);
    if (!BothHeld(a, b) || !gm) co_return;
    a->transform().SetPosition(posB);
    if (!mix) b->transform().SetPosition(posA);
    a->movementID = b->movementID = gm->GetMovementID();
    if (mix) {
        // The combination takes over from here: the board is given back first.
        swapping.Release();
        busy.Release();
        Combine(a.Get(), b.Get(), swapDirection);
        co_return;
    }

    engine::Ref<SlotForChip> holderA = a->parentSlot;
    engine::Ref<SlotForChip> holderB = b->parentSlot;
    a->swapDirection = b->swapDirection = SwapDiagonalType::None;
    holderB->SetChip(a.Get());
    holderA->SetChip(b.Get());
    bool moved = true;
    if (LinePieces(holderA.Get()) + LinePieces(holderB.Get()) == 0 && !forceSwap) {
        SoundSFX::Play(SFXIndex::BlockMismatch);
        co_await SwapHalf(a, b, path, -1, true);
        if (!BothHeld(a, b) || !gm || !holderA || !holderB) co_return;
        a->transform().SetPosition(posA);
        b->transform().SetPosition(posB);
        a->movementID = b->movementID = gm->GetMovementID();
        holderB->SetChip(b.Get());
        holderA->SetChip(a.Get());
        moved = false;
    } else {
        ++gm->swapEvent;
    }

    gm->firstChipGeneration = false;
    if (moved && gm->currentTurn == VSTurn::Player) gm->TurnEnd(false);
    swapping.Release();
    busy.Release();
}

// One half of a swap, a frame at a time: there (lift +1) from the start up to
// the duration, back (lift -1) from the duration down to the start. It ends
// early when a piece or its holder goes away.
engine::Routine AnimationAssistant::SwapHalf(engine::Ref<Chip> a, engine::Ref<Chip> b, SwapPath path, float lift,
                                             bool moveB) {
    const bool there = lift > 0;
    float progress = there ? 0 : path.duration;
    while (there ? progress < path.duration - kTimeSlack : progress > kTimeSlack) {
        if (!BothHeld(a, b)) co_return;
        path.Place(a.Get(), b.Get(), progress, lift, moveB);
        progress += there ? engine::Time::DeltaTime() : -engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
}

// Both specials leave without exploding and the combination plays in b's cell.
void AnimationAssistant::Combine(Chip* a, Chip* b, Side swapDirection) {
    const auto [targetId, subId] = CombinationColours(*a, *b);
    const ChipType kindA = a->chipType;
    const ChipType kindB = b->chipType;
    engine::Ref<SlotForChip> source = a->parentSlot;
    engine::Ref<SlotForChip> target = b->parentSlot;
    a->HideChip(true);
    b->HideChip(true);
    BombMixEffect::Mix(kindA, kindB, target.Get(), source.Get(), targetId, subId, swapDirection);
    if (GameMain* gm = GameMain::main.Get()) gm->TurnEnd(true);
}

void AnimationAssistant::SwapTwoItemNow(Chip* a, Chip* b) {
    if (!a || !b || a == b) return;
    SlotForChip* holderA = a->parentSlot.Get();
    SlotForChip* holderB = b->parentSlot.Get();
    // A detached piece has no cell to give: exchanging it would leave the
    // other piece without one.
    if (!holderA || !holderB || HasObstacle(holderA) || HasObstacle(holderB)) return;
    if (GameMain* gm = GameMain::main.Get()) a->movementID = b->movementID = gm->GetMovementID();
    holderB->SetChip(a);
    holderA->SetChip(b);
}

void AnimationAssistant::ShakeChip(Chip* chip) {
    if (!chip) return;
    engine::Transform& t = chip->transform();
    engine::tween::NewSequence()
        .Append(engine::tween::LocalRotate(t, engine::Vector3{0, 0, -10}, 0.05f))
        .Append(engine::tween::LocalRotate(t, engine::Vector3{0, 0, 10}, 0.06f)
                    .SetLoops(kShakeSwings, engine::LoopType::Yoyo))
        .Append(engine::tween::LocalRotate(t, engine::Vector3{0, 0, 0}, 0.05f));
}

void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
    if (chip && target) StartRoutine(TeleportChipRoutine(chip, target));
}

engine::Routine AnimationAssistant::TeleportChipRoutine(engine::Ref<Chip> chip, engine::Ref<Slot> target) {
    if (!chip || !chip->parentSlot) co_return;
    engine::Ref<engine::TrailRenderer> trail = chip->gameObject().GetComponentInChildren<engine::TrailRenderer>(true);
    const float trailTime = trail ? trail->time : 0;
    if (trail) trail->time = 0;

    const float defaultScale = chip->transform().localScale().x;
    for (float scale = defaultScale; scale > 0 && chip;) {
        scale = std::max(0.0f, scale - kScaleSpeed * engine::Time::DeltaTime());
        ApplyScale(chip.Get(), scale);
        co_await engine::NextFrame();
    }

    // The checks are made afresh: during the shrink the piece still belonged
    // to its source cell, and anything may have changed since.
    if (chip && chip->parentSlot && target && !target->GetChip()) {
        SlotForChip* from = chip->parentSlot.Get();
        engine::Color tint = chip->id >= 0 && chip->id < 6 ? Chip::colors[chip->id] : engine::Color::White();
        engine::Ref<Lightning> bolt =
            Lightning::CreateLightning(kBoltBends, &from->transform(), &target->transform(), tint);
        target->SetChip(chip.Get());
        if (SlotForChip* to = chip->parentSlot.Get()) chip->transform().SetPosition(to->transform().position());
        co_await engine::NextFrame();
        // Releasing the end lets the bolt fade out by itself.
        if (bolt) bolt->end.Reset();
    }

    co_await engine::NextFrame();
    if (trail) trail->time = trailTime;
    if (!chip) co_return;
    for (float scale = 0.2f; scale < defaultScale && chip;) {
        scale += kScaleSpeed * engine::Time::DeltaTime();
        ApplyScale(chip.Get(), scale);
        co_await engine::NextFrame();
    }
    ApplyScale(chip.Get(), defaultScale);
}

}  // namespace game
