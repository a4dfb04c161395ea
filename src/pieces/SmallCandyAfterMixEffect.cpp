/*
 * Lets a rolling candy end in another piece's effect. The base class drives the roll and, when it
 * stops, calls RemoveEffect and then EndRolling; here the first starts AfterEffect and the second
 * does nothing, so the effect stays alive. AfterEffect runs the base clean-up, spawns the piece
 * chosen by GetAfterChipEffect, waits for it and calls the base EndRolling, which despawns the
 * effect. Subclasses supply the decoration and the follow-up piece.
 */
#include "pieces/SmallCandyAfterMixEffect.h"

#include "board/BoardChanges.h"
#include "engine/GameObject.h"
#include "engine/ScopedClaim.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"

namespace game {

using pieces::Controller;

namespace {

// A make effect of the candy's colour over the effect while the roll waits.
void ShowMake(SmallCandyMixEffect& effect, SpawnStringEffectType first, float life) {
    if (effect.id < 0) return;  // a colourless candy shows no colour effect
    engine::GameObject* make = PieceSpawn::EffectOfColour(first, effect.id);
    if (!make) return;
    engine::Vector3 p = effect.transform().position();
    make->transform().SetPosition({p.x, p.y, p.z - 1});
    PieceSpawn::DespawnEffect(make, life);
}

// The colour decoration riding on the roll object.
engine::GameObject* Decorate(SmallCandyMixEffect& effect, SpawnStringEffectType first) {
    // The roll object has to exist by now, since the decoration becomes its child. Callers keep
    // the result in objMixAddEffect, from which ReleaseRollingObjects returns it.
    engine::GameObject* roll = effect.objRollingCandy.Get();
    engine::GameObject* deco = roll && effect.id >= 0 ? PieceSpawn::EffectOfColour(first, effect.id) : nullptr;
    if (!deco) return nullptr;
    deco->transform().SetParent(&roll->transform(), false);
    deco->transform().SetLocalPosition({0, 0, -2});
    return deco;
}

// Makes a piece that is set off without being placed in a cell. isCandyMix marks this, and
// SimpleBomb, for one, then skips leaving its cell. A block without a Chip goes back to the pool
// and the result is null.
Chip* FollowUp(SpawnStringBlockType kind, engine::Vector3 position, int colour) {
    engine::GameObject* obj = PieceSpawn::Block(kind);
    Chip* chip = obj ? obj->GetComponent<Chip>() : nullptr;
    if (!chip) {
        if (obj) PieceSpawn::DespawnBlock(obj);
        return nullptr;
    }
    chip->transform().SetPosition(position);
    chip->isCandyMix = true;
    chip->id = colour;
    BoardChanges::Note();
    if (auto* mix = dynamic_cast<BombMixEffect*>(chip)) mix->targetId = colour;
    return chip;
}

}  // namespace

// The base OnSpawn clears isAfterEffect, so the flag has to be set after it.
void SmallCandyAfterMixEffect::OnSpawn() {
    SmallCandyMixEffect::OnSpawn();
    isAfterEffect = true;
}

void SmallCandyAfterMixEffect::RemoveEffect() { StartRoutine(AfterEffect()); }

engine::Routine SmallCandyAfterMixEffect::AfterEffect() {
    GameMain* gm = Controller();
    if (!gm) {
        SmallCandyMixEffect::RemoveEffect();
        SmallCandyMixEffect::EndRolling();
        co_return;
    }
    // The follow-up belongs to the roll: no turn ends before it has finished.
    engine::ScopedClaim<GameMain, BusyCounter> busy(*gm, &GameMain::rolling);
    // Read before RemoveEffect, which gives the roll object back. The moves shift that object and
    // not the effect, so the effect's own position is just the fallback.
    engine::GameObject* roll = objRollingCandy.Get();
    const engine::Vector3 at = roll ? roll->transform().position() : transform().position();
    // The qualified name is needed: a plain call would reach the override and start this routine
    // again.
    SmallCandyMixEffect::RemoveEffect();
    Slot* last = lastPositionSlot.Get();
    Chip* follow = last ? GetAfterChipEffect(at) : nullptr;
    if (follow) {
        // It acts on the cell without standing in it.
        follow->parentSlot = last->slotForChip;
        // The mix can be despawned during the wait, so it is looked up again every frame. The wait
        // ends when it is gone, inactive or has cleared destroingLock.
        engine::Ref<Chip> ref(follow);
        if (auto* mix = dynamic_cast<BombMixEffect*>(follow)) {
            mix->StartMixEffect();
            while (true) {
                auto* m = dynamic_cast<BombMixEffect*>(ref.Get());
                if (!m || !m->gameObject().activeInHierarchy() || !m->destroingLock) break;
                co_await engine::NextFrame();
            }
        } else {
            co_await follow->DestroyChipFunction();
        }
    }
    isAfterEffect = false;
    busy.Release();
    SmallCandyMixEffect::EndRolling();
}

// The make effect lives as long as the wait, 0.5 seconds, so the roll starts as it ends.
void SmallCandyHVBombMixEffect::CreateMix(Side sideDirection) {
    ShowMake(*this, SpawnStringEffectType::SmallCandyHVMixMakeRed, 0.5f);
    StartRoutine(WaitCreateMix(0.5f, sideDirection));
}

void SmallCandyHVBombMixEffect::AfterRollingObjectCreate() {
    objMixAddEffect = Decorate(*this, SpawnStringEffectType::SmallCandyHVMixLineRed);
}

Chip* SmallCandyHVBombMixEffect::GetAfterChipEffect(engine::Vector3 position) {
    // The cross of two lines, from its own candy-made pool entry.
    return FollowUp(SpawnStringBlockType::CandyAfterMixEffectHVBomb, position, id);
}

void SmallCandySimpleBombMixEffect::CreateMix(Side sideDirection) {
    ShowMake(*this, SpawnStringEffectType::SmallCandyBombMixMakeRed, 1.0f);
    StartRoutine(WaitCreateMix(1.0f, sideDirection));
}

void SmallCandySimpleBombMixEffect::AfterRollingObjectCreate() {
    objMixAddEffect = Decorate(*this, SpawnStringEffectType::SmallCandyBombMixLineRed);
}

Chip* SmallCandySimpleBombMixEffect::GetAfterChipEffect(engine::Vector3 position) {
    return FollowUp(SpawnStringBlockType::CandyAfterMixEffectBomb, position, id);
}

// This class keeps the base CreateMix, so its roll starts after a wait of 0 and without a make
// effect.
void SmallCandyRainbowBombMixEffect::AfterRollingObjectCreate() {
    engine::GameObject* roll = objRollingCandy.Get();
    if (!roll || !engine::Templates::Has(decorationTemplate)) return;
    objRollingEffect = world().Instantiate(decorationTemplate, &roll->transform());
    if (engine::GameObject* deco = objRollingEffect.Get()) deco->transform().SetLocalPosition({0, 0, 0});
}

// The colour comes from targetId, not from id as in the two classes above. If no piece was made,
// the cast of null gives null and null is returned.
Chip* SmallCandyRainbowBombMixEffect::GetAfterChipEffect(engine::Vector3 position) {
    Chip* chip = FollowUp(SpawnStringBlockType::RainbowChipMixEffect, position, targetId);
    // The rainbow clears the combination's colour; -1 lets it take the most common one.
    if (auto* mix = dynamic_cast<BombMixEffect*>(chip)) {
        mix->targetId = targetId;
        mix->subId = -1;
    }
    return chip;
}

// Runs from ReleaseRollingObjects and again from OnDespawn; the reset makes the second call do
// nothing.
void SmallCandyRainbowBombMixEffect::ReleaseDecoration() {
    if (engine::GameObject* deco = objRollingEffect.Get()) world().Destroy(deco);
    objRollingEffect.Reset();
}

// Covers an effect despawned in mid-roll, before RemoveEffect could clear the decoration.
void SmallCandyRainbowBombMixEffect::OnDespawn() {
    ReleaseDecoration();
    SmallCandyAfterMixEffect::OnDespawn();
}

}  // namespace game
