/*
 * Holds a cell's gravity off while the jail stands and hands it back when the jail goes.
 * BlockCrush shows the break at once and starts RemoveLater, which frees the cell only after the
 * delay, so the jail still occupies its cell in between. The destroying flag lets a single hit
 * start that sequence.
 */
#include "pieces/ChocolateJail.h"

#include "board/SlotGravity.h"
#include "engine/SpriteRenderer.h"
#include "pieces/AnimationController.h"
#include "pieces/PieceServices.h"
#include "pieces/SoundSFX.h"

namespace game {

void ChocolateJail::Initialize() {
    Slot* cell = slot.Get();
    if (cell) {
        SlotGravity* g = cell->GetComponent<SlotGravity>();
        gravity = g;
        cell->gravity = false;
        if (g) g->SetEnabled(false);
    }
    aniType = AnimationController::IdleAnimationType::ChocolateJail;
    eventCountBorn = CurrentEventCount();
}

void ChocolateJail::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    if (destroying || !TakeHitThisEvent(eventCountBorn)) return;
    destroying = true;
    GameMain* gm = pieces::Controller();
    if (gm) gm->PrevThrowCollectItem(CollectBlockType::ChocolateJail);
    SoundSFX::PlayCap(SFXIndex::ChocolateJailRemove);
    // Only the sprites go dark here; the object has to live on until RemoveLater destroys it.
    for (engine::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->SetEnabled(false);
    if (engine::GameObject* effect = GetCrushPoolObject()) {
        effect->transform().SetPosition(transform().position() + engine::Vector3{0, 0, -1});
        DespawnCrushPoolObject(effect, kEffectTime);
    }
    if (gm) gm->DecreaseCollect(CollectBlockType::ChocolateJail, false);
    StartRoutine(RemoveLater());
}

engine::Routine ChocolateJail::RemoveLater() {
    co_await engine::WaitSeconds(kRemoveDelay);
    Crush();
    if (Slot* cell = slot.Get()) {
        cell->gravity = true;
        cell->SetBlock(nullptr);
        ReleaseGravity();
        SlotGravity::Reshading();
        if (GameMain* gm = pieces::Controller()) gm->CheckRescueGingerMan(cell->x, cell->y);
    }
    world().Destroy(&gameObject());
}

void ChocolateJail::ReleaseGravity() {
    if (SlotGravity* g = gravity.Get()) g->SetEnabled(true);
    gravity.Reset();
}

// Covers a jail destroyed before RemoveLater got that far; after a normal removal the reference is
// already empty and this does nothing.
void ChocolateJail::OnDestroy() { ReleaseGravity(); }

}  // namespace game
