/*
 * Covers a cell by switching off its SlotGravity until the child is popped or destroyed. The
 * parent must set slot before it calls Initialize. A hit starts RemoveLater, which restores the
 * gravity, frees the cell and then has the controller check it.
 */
#include "pieces/GreenSlimeChild.h"

#include "board/RefOf.h"
#include "board/SlotGravity.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SoundSFX.h"

namespace game {

void GreenSlimeChild::Initialize(GreenSlimeParent* parent) {
    parentSlime = RefOf(parent);
    HoldCell();
    if (Slot* cell = slot.Get()) {
        SlotGravity* g = cell->GetComponent<SlotGravity>();
        gravity = g;
        if (g) g->SetEnabled(false);
    }
    eventCountBorn = CurrentEventCount();
}

void GreenSlimeChild::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    // Testing destroying first keeps hits during the removal delay from costing the parent another
    // breeding.
    if (destroying || !TakeHitThisEvent(eventCountBorn)) return;
    destroying = true;
    if (GreenSlimeParent* parent = parentSlime.Get()) parent->CanBreeding = false;
    StartRoutine(RemoveLater());
}

engine::Routine GreenSlimeChild::RemoveLater() {
    SoundSFX::PlayCap(SFXIndex::GreenSlimeRemove);
    if (engine::GameObject* pop = PieceSpawn::Effect(SpawnStringEffectType::GreenSlimePop)) {
        pop->transform().SetPosition(transform().position());
        PieceSpawn::DespawnEffect(pop, kPopTime);
    }
    co_await engine::WaitSeconds(kRemoveDelay);
    // The cell's own gravity comes back before the shading is recomputed.
    ReleaseGravity();
    // Copied so that the check below does not depend on what RemoveFromCell leaves in slot.
    const engine::Ref<Slot> cell = slot;
    RemoveFromCell();
    if (Slot* s = cell.Get())
        if (GameMain* gm = pieces::Controller()) gm->CheckRescueGingerMan(s->x, s->y);
}

// The reset makes a second call do nothing, so OnDestroy cannot switch on gravity that a newer
// child has switched off.
void GreenSlimeChild::ReleaseGravity() {
    if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
    gravity.Reset();
}

void GreenSlimeChild::OnDestroy() { ReleaseGravity(); }

}  // namespace game
