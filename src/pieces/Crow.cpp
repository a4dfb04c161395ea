/*
 * Drives a crow's turn and its removal as two routines that must not overlap. A hop locks a
 * neighbouring piece, animates both across, and only then trades the cells' contents in
 * TradeCells. A hit stops a hop under way, undoes it through ReleaseCarried and starts the
 * removal, which ends by freeing the cell. The carried piece, its tween and the move effect are
 * kept as members so that a hop can be undone from outside its routine.
 */
#include "pieces/Crow.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "board/SlotGravity.h"
#include "engine/Ease.h"
#include "engine/Pools.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringGamePlaying.h"
#include "foundation/Utils.h"
#include "pieces/Chip.h"
#include "pieces/MagicalCrow.h"
#include "pieces/PieceServices.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr float kCrowBodyScale = 0.9f;
constexpr std::string_view kEffectLayer = "GameEffect";

// Null, quietly, in a world without the pool.
engine::Pool* PlayingPool() {
    engine::World* world = engine::World::Current();
    return world ? world->pools().Find(GamePools::kGamePlaying) : nullptr;
}

}  // namespace

void Crow::Initialize() {
    HoldCell();
    aniType = IdleAnimationType::Crow;
    eventCountBorn = CurrentEventCount();
}

void Crow::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> prop) {
    PlayIdleTrigger(std::move(prop));
}

void Crow::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    if (destroying || !TakeHitThisEvent(eventCountBorn)) return;
    destroying = true;
    // The removal owns the crow from now on: a hop under way gives its piece back.
    if (moveRoutine) StopRoutine(moveRoutine);
    moveRoutine = {};
    // Has to follow the stop: the routine can no longer reach TradeCells, so the piece goes back
    // to a cell that still owns it.
    ReleaseCarried();
    StartRoutine(RemoveCrow());
}

Chip* Crow::CarriedChip() const { return carried.Get(); }

// DoMoveCrow is virtual, so a derived crow's own turn starts here too; the handle is kept for
// BlockCrush to stop it.
void Crow::MoveCrow() {
    if (destroying) return;
    moveRoutine = StartRoutine(DoMoveCrow());
}

engine::Routine Crow::DoMoveCrow() {
    co_await Hop({kCrowBodyScale, SpawnStringGamePlayingType::CrowMove, kMoveEffectDelay, false});
}

engine::Routine Crow::RemoveCrow() {
    co_await Remove({CollectBlockType::Crow, SpawnStringGamePlayingType::CrowBeAttacked,
                     SpawnStringGamePlayingType::CrowRemove});
}

// A hop up or down keeps the earlier facing but still applies the scale. The body faces left
// unmirrored, so facing right at 0.9 gives x = -0.9. Until a first sideways move dir is Null and
// the scale stays untouched.
void Crow::Face(Side side, float bodyScale) {
    if (side == Side::Right || side == Side::Left) dir = side;
    engine::GameObject* body = ObjHide.Get();
    if (!body) return;
    if (dir == Side::Left) body->transform().SetLocalScale({bodyScale, bodyScale, bodyScale});
    if (dir == Side::Right) body->transform().SetLocalScale({-bodyScale, bodyScale, bodyScale});
}

void Crow::ShowBody(bool on) {
    if (engine::GameObject* body = ObjHide.Get()) body->SetActive(on);
}

engine::GameObject* Crow::SpawnEffect(SpawnStringGamePlayingType kind, engine::Vector3 at, float lifetime) {
    engine::Pool* pool = PlayingPool();
    const std::string& name = SpawnStringGamePlaying::Get(kind);
    engine::GameObject* effect = pool && !name.empty() ? pool->Spawn(name, at) : nullptr;
    // The return to the pool is scheduled at once, so callers may adjust the effect but need not
    // release it.
    if (effect) pool->Despawn(effect, lifetime);
    return effect;
}

engine::GameObject* Crow::SpawnFacingEffect(SpawnStringGamePlayingType kind, engine::Vector3 at, float lifetime) {
    engine::GameObject* effect = SpawnEffect(kind, at, lifetime);
    if (effect) effect->transform().SetLocalScale({dir == Side::Right ? -1.f : 1.f, 1, 1});
    return effect;
}

engine::Routine Crow::Hop(HopLook look) {
    BoardManager* board = pieces::Board();
    Slot* from = slot.Get();
    if (!board || !from) co_return;
    std::vector<Slot*> cells;
    std::vector<Side> sides;
    for (Side side : Utils::straightSides) {
        Slot* near = board->GetNearSlot(from->x, from->y, side);
        Chip* chip = near && !near->GetBlock() ? near->GetChip() : nullptr;
        // The lock keeps two crows hopping in the same turn from taking the same piece.
        if (!chip || chip->isLockOnCrowMove) continue;
        if (look.skipAttackTargets && chip->targetAttakMagicCrow) continue;
        cells.push_back(near);
        sides.push_back(side);
    }
    if (cells.empty()) co_return;
    // One index serves both lists, so the side faced belongs to the cell chosen.
    const auto pick = static_cast<size_t>(engine::Random::Global().Range(0, static_cast<int>(cells.size())));
    Slot* to = cells[pick];
    Face(sides[pick], look.bodyScale);

    Chip* chip = to->GetChip();
    // Lock and reference are set before the wait, so an interrupted hop can find its piece and
    // unlock it.
    chip->isLockOnCrowMove = true;
    carried = chip;
    ShowBody(false);
    SoundSFX::PlayCap(SFXIndex::CrowMove);
    const engine::Vector3 fromPos = from->transform().position();
    const engine::Vector3 toPos = to->transform().position();
    if (engine::GameObject* effect = SpawnFacingEffect(look.effect, transform().position(), GameMain::CrowMovingTime)) {
        moveEffect = effect;
        engine::tween::Move(effect->transform(), toPos, GameMain::CrowMovingTime - look.effectDelay)
            .SetEase(engine::Ease::Linear)
            .SetDelay(look.effectDelay);
    }
    carryTween = engine::tween::Move(chip->transform(), fromPos, GameMain::CrowMovingTime).SetEase(engine::Ease::Linear);
    // Only transforms move during this wait; both cells keep their old contents, which is why a
    // stopped hop has no cells to restore.
    co_await engine::WaitSeconds(GameMain::CrowMovingTime);
    TradeCells(from, to);
}

void Crow::TradeCells(Slot* from, Slot* to) {
    // Ended first, so the tween cannot shift the piece after it is placed below.
    carryTween.Kill();
    // The effect returns to its pool on its own timer; forgetting it here keeps a later
    // ReleaseCarried from despawning an object already reused.
    moveEffect.Reset();
    // Whatever the target cell holds now goes over; it held no obstacle.
    Chip* chip = to->GetChip();
    // The gravity flag moves along with the piece: a target with gravity on leaves the old cell
    // on, while the crow's new cell goes off.
    const bool targetGravity = to->gravity;
    from->SetBlock(nullptr);
    if (chip)
        from->SetChip(chip);
    else
        from->SetChip(nullptr);
    from->gravity = targetGravity;
    if (chip) chip->transform().SetPosition(from->transform().position());
    to->SetBlock(this);
    slot = to;
    to->gravity = false;
    transform().SetPosition(to->transform().position());
    ShowBody(true);
    // Unlocks the piece locked at the start of the hop, which may differ from the one just moved
    // if the cell's content changed meanwhile.
    if (Chip* held = carried.Get()) held->isLockOnCrowMove = false;
    carried.Reset();
}

// Harmless to repeat: with no hop under way the references are empty, so both BlockCrush and
// OnDestroy can call it.
void Crow::ReleaseCarried() {
    carryTween.Kill();
    // The effect's own timer may already have returned it, hence the IsSpawned test before
    // despawning.
    if (engine::GameObject* effect = moveEffect.Get())
        if (engine::Pool* pool = PlayingPool(); pool && pool->IsSpawned(effect)) pool->Despawn(effect);
    moveEffect.Reset();
    Chip* chip = carried.Get();
    carried.Reset();
    if (!chip) return;
    chip->isLockOnCrowMove = false;
    // The piece was partway across, so it snaps back to the cell that holds it.
    if (SlotForChip* holder = chip->parentSlot.Get()) chip->transform().SetPosition(holder->transform().position());
}

void Crow::OnDestroy() {
    ReleaseCarried();
    BlockInterface::OnDestroy();
}

engine::Routine Crow::Remove(RemoveLook look) {
    // Leaves the board's crow list before the first wait, so the list no longer names a crow that
    // is being removed.
    if (BoardManager* board = pieces::Board()) {
        auto& list = board->listCrowBlock;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<Crow>& c) { return c == this; }),
                   list.end());
    }
    GameMain* gm = pieces::Controller();
    SoundSFX::PlayCap(SFXIndex::CrowHit);
    if (gm) gm->PrevThrowCollectItem(look.goal);
    ShowBody(false);
    SpawnEffect(look.hitEffect, transform().position(), kRemoveEffectTime);
    co_await engine::WaitSeconds(kRemoveEffectTime);

    // Pool and controller are looked up after the wait, as either may have changed during it.
    engine::Pool* pool = PlayingPool();
    const std::string& removeName = SpawnStringGamePlaying::Get(look.removeEffect);
    // Spawned without a timed return, unlike the other effects; it is passed on to
    // ThrowCollectItem together with its pool.
    engine::GameObject* removal = pool && !removeName.empty() ? pool->Spawn(removeName, transform().position()) : nullptr;
    gm = pieces::Controller();
    if (removal) {
        removal->transform().SetLocalScale({1, 1, 1});
        for (engine::SpriteRenderer* sprite : removal->GetComponentsInChildren<engine::SpriteRenderer>(true))
            sprite->sortingLayerName = std::string(kEffectLayer);
    }
    const auto goal = static_cast<size_t>(look.goal);
    // The index is checked before the read, so a goal value beyond the array counts as closed, as
    // do a count of 0 and a missing controller.
    const bool goalOpen = gm && goal < gm->countOfEachTargetCount.size() && gm->countOfEachTargetCount[goal] > 0;
    if (!goalOpen) {
        // No such goal to collect: the crow flies off up and to the left, fading.
        if (removal) {
            engine::Transform& t = removal->transform();
            engine::tween::FadeTree(removal, 0, kRemoveEffectTime);
            engine::tween::LocalMove(t, t.localPosition() + engine::Vector3{-kFlyOffDistance, kFlyOffDistance, 0},
                                     kRemoveEffectTime, true);
            // Runs on the controller, so it does not depend on the crow, which gives up its cell
            // below.
            if (gm) gm->StartRoutine(Utils::LookAtTarget(removal, kRemoveEffectTime));
        }
        SoundSFX::PlayCap(SFXIndex::CrowFlyShort);
    } else {
        SoundSFX::PlayCap(SFXIndex::CrowFly);
    }
    // Called for an open and a closed goal alike, and even when no removal object could be
    // spawned.
    if (gm) gm->ThrowCollectItem(removal, look.goal, 0.1f, removal ? pool : nullptr);
    // Comes last, so the crow keeps its cell through the hit effect.
    RemoveFromCell();
}

}  // namespace game
