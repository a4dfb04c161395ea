#include "pieces/BombMixEffect.h"

#include "engine/Pools.h"
#include "foundation/GamePools.h"
#include "level/MapData.h"
#include "pieces/LargeCandyMixEffect.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SmallCandyMixEffect.h"
#include "pieces/SoundSFX.h"

namespace game {

namespace {

std::vector<BombMixEffect::Combination>& Table() {
    static std::vector<BombMixEffect::Combination> table;
    return table;
}

}  // namespace

void BombMixEffect::Initialize() {
    if (isInit) return;
    using C = ChipType;
    using K = SpawnStringBlockType;
    Table() = {
        {C::SimpleBomb, C::SimpleBomb, K::SimpleSimpleMixEffect},
        {C::VBomb, C::VBomb, K::HVBombMixEffect},
        {C::HBomb, C::HBomb, K::HVBombMixEffect},
        {C::HBomb, C::VBomb, K::HVBombMixEffect},
        {C::VBomb, C::SimpleBomb, K::SimpleVBombMixEffect},
        {C::HBomb, C::SimpleBomb, K::SimpleHBombMixEffect},
        {C::RainbowBomb, C::SimpleChip, K::RainbowChipMixEffect},
        {C::RainbowBomb, C::RainbowBomb, K::RainbowRainbowMixEffect},
        {C::RainbowBomb, C::SimpleBomb, K::RainbowSimpleMixEffect},
        {C::RainbowBomb, C::HBomb, K::RainbowHBombMixEffect},
        {C::RainbowBomb, C::VBomb, K::RainbowVBombMixEffect},
        {C::CandyChip, C::CandyChip, K::LargeCandyMixEffect},
        {C::CandyChip, C::HBomb, K::SmallCandyHVBombMixEffect},
        {C::CandyChip, C::VBomb, K::SmallCandyHVBombMixEffect},
        {C::CandyChip, C::SimpleBomb, K::SmallCandySimpleBombMixEffect},
        {C::CandyChip, C::RainbowBomb, K::SmallCandyRainbowBombMixEffect},
    };
    isInit = true;
}

const std::vector<BombMixEffect::Combination>& BombMixEffect::data() { return Table(); }

std::optional<SpawnStringBlockType> BombMixEffect::GetEffectKind(ChipType a, ChipType b) {
    for (const Combination& c : Table())
        if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) return c.effect;
    return std::nullopt;
}

bool BombMixEffect::ContainsPair(ChipType a, ChipType b) { return GetEffectKind(a, b).has_value(); }

void BombMixEffect::Mix(ChipType a, ChipType b, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                        Side swapDirection) {
    std::optional<SpawnStringBlockType> kind = GetEffectKind(a, b);
    if (!kind) return;
    Slot* cell = slot ? slot->slot.Get() : nullptr;
    Slot* cellFrom = slotFrom ? slotFrom->slot.Get() : nullptr;
    // On jelly levels jelly under either cell spreads to both before the effect.
    if (MapData::main && MapData::main->target == GoalTarget::Jelly && cell && cellFrom &&
        (cell->IsPaintedJelly || cellFrom->IsPaintedJelly)) {
        cell->PaintJelly();
        cellFrom->PaintJelly();
    }
    lockGravitySlot = cell;
    lockGravitySlotFrom = cellFrom;
    if (cell) cell->PauseGravity(0);
    if (cellFrom) cellFrom->PauseGravity(0);

    engine::GameObject* obj = PieceSpawn::Block(*kind);
    auto* effect = obj ? obj->GetComponent<BombMixEffect>() : nullptr;
    if (!effect || !slot) {
        // Nothing can play: give the cells back rather than leave them paused.
        if (obj) PieceSpawn::DespawnBlock(obj);
        if (cell) cell->ResumeGravity();
        if (cellFrom) cellFrom->ResumeGravity();
        return;
    }
    slot->SetChip(effect);
    effect->transform().SetLocalPosition({0, 0, 0});
    effect->id = effect->targetId = targetId;
    effect->subId = subId;
    effect->StartMixEffect();

    bool candyBomb = (a == ChipType::SimpleBomb && b == ChipType::CandyChip) ||
                     (a == ChipType::CandyChip && b == ChipType::SimpleBomb);
    if (candyBomb)
        SoundSFX::Play(SFXIndex::Fusion, false, 0.2f);
    else
        SoundSFX::PlayCap(SFXIndex::Fusion);

    if (auto* large = dynamic_cast<LargeCandyMixEffect*>(effect)) {
        large->transform().SetPosition(slot->transform().position());
        large->Rolling(swapDirection, engine::Ref<Slot>(cell), engine::Ref<Slot>(cellFrom));
    } else if (auto* small = dynamic_cast<SmallCandyMixEffect*>(effect)) {
        if (cell) cell->ResumeGravity();
        if (cellFrom) cellFrom->ResumeGravity();
        small->transform().SetPosition(slot->transform().position());
        small->CreateMix(swapDirection);
    } else if (Slot* from = lockGravitySlotFrom.Get()) {
        from->PauseGravity(0.24f);
    }
}

void BombMixEffect::OnSpawn() {
    Chip::OnSpawn();
    destroingLock = true;
}

engine::Routine BombMixEffect::DestroyChipFunction() {
    while (destroingLock) co_await engine::NextFrame();
    if (Slot* s = lockGravitySlot.Get()) s->ResumeGravity();
    if (Slot* s = lockGravitySlotFrom.Get()) s->ResumeGravity();
    if (!isCandyMix) ParentRemove();
    DespawnSelf();
}

}  // namespace game
