/*
 * Collects a bring-down object once it rests on an exit cell. OnUpdate watches for that moment and
 * starts CollectRoutine a single time. The routine counts the goal, hides the piece and shows a
 * swallow object in its place, which ThrowSwallow then sends to the goal panel. The piece leaves
 * its cell before the flight but goes back to the pool only when the flight is over.
 */
#include "pieces/BringDownChip.h"

#include "engine/Pools.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "foundation/Utils.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"

namespace game {

using pieces::Controller;

void BringDownChip::OnCreate() {
    Chip::OnCreate();
    chipType = ChipType::BringDown;
    // Keeps ordinary crushes from removing the piece; CollectRoutine is its way off the board.
    destroyable = false;
    // Counterpart of the hiding in CollectRoutine: a piece starts out with its renderers on.
    Utils::EnableAllSpriteRenderer(&gameObject());
}

void BringDownChip::OnUpdate() {
    Chip::OnUpdate();
    // A piece still moving is left alone until it has come to rest, and one already being
    // collected is not collected twice.
    if (destroing || move) return;
    Slot* cell = GetSlot();
    GameMain* gm = Controller();
    if (!cell || !gm || !gm->isPlaying || pieces::IsSwapping() || !cell->bringDownEndSlot) return;
    // Set before the routine starts, so the next frame's update returns early and the goal is not
    // counted again.
    destroing = true;
    StartRoutine(CollectRoutine());
}

engine::Routine BringDownChip::CollectRoutine() {
    if (GameMain* gm = Controller()) {
        // Counted at once, before the animation, so the remaining count does not wait for the
        // flight.
        gm->targetBringDownRemainCount -= 1;
        gm->PrevThrowCollectItem(CollectBlockType::BringDown);
    }
    // Holds the piece in its cell and marks it as matching while the swallow effect plays.
    canMove = false;
    SetIsMatching(true);
    Utils::DisableAllSpriteRenderer(&gameObject());
    Slot* cell = GetSlot();
    const engine::Vector3 at = cell ? cell->transform().position() : transform().position();
    // Both effects are kept as Refs because they have to survive a wait of half a second and may
    // be gone after it.
    engine::Ref<engine::GameObject> light(PieceSpawn::Effect(SpawnStringEffectType::BringDownEffectLight));
    if (light) light->transform().SetPosition(at);
    engine::Ref<engine::GameObject> swallow(SpawnSwallow(at));
    co_await engine::WaitSeconds(0.5f);

    canMove = true;
    PieceSpawn::DespawnEffect(light.Get());
    // Frees the cell now, so the board can refill it while the goal object is still flying.
    ParentRemove();
    co_await engine::NextFrame();
    // The piece stays in use, hidden, until its goal object has arrived.
    PieceSpawn::DespawnBlock(&gameObject(), ThrowSwallow(swallow.Get()));
}

// The goal object that swallows the piece: at the exit cell, at the
// piece's scale, drawn on the piece's layer.
engine::GameObject* BringDownChip::SpawnSwallow(engine::Vector3 at) {
    // The three swallow effects must follow each other in the order of BringDownSpriteType: Bag
    // (1) gives the kind one after the hat's.
    auto kind = static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::BringDownEffectSwallowHat) +
                                                   static_cast<int>(spriteType));
    engine::GameObject* swallow = PieceSpawn::Effect(kind);
    if (!swallow) return nullptr;
    swallow->transform().SetPosition(at);
    swallow->transform().SetLocalScale(baseScale);
    auto* ownSprite = GetComponent<engine::SpriteRenderer>();
    for (auto* sprite : swallow->GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (ownSprite) sprite->sortingLayerName = ownSprite->sortingLayerName;
        sprite->color = engine::Color::White();
    }
    return swallow;
}

// Flies the goal object to the panel with its trail; the flight time.
float BringDownChip::ThrowSwallow(engine::GameObject* swallow) {
    GameMain* gm = Controller();
    // No flight means a time of 0, so the caller gives the piece back without delay.
    if (!swallow || !gm) return 0;
    engine::GameObject* trail = PieceSpawn::Effect(SpawnStringEffectType::BringDownEffectTrail);
    engine::Vector3 from = swallow->transform().position();
    if (trail) {
        trail->transform().SetParent(&swallow->transform());
        trail->transform().SetLocalPosition({0, 0, 0});
        // The trail sits at the swallow's origin, so both branches measure the flight from the
        // same point.
        from = trail->transform().position();
    }
    const float flight = GameMain::CalculateThrowingTime(from, pieces::GoalIconPosition(CollectBlockType::BringDown));
    if (trail) {
        PieceSpawn::DespawnEffect(trail, flight);
        // Moves the goal object to the trail's layer for the flight, so the two are sorted
        // together rather than on the board's layers.
        if (auto* trailRenderer = trail->GetComponentInChildren<engine::Renderer>())
            for (auto* sprite : swallow->GetComponentsInChildren<engine::SpriteRenderer>())
                sprite->sortingLayerName = trailRenderer->sortingLayerName;
    }
    gm->ThrowCollectItem(swallow, CollectBlockType::BringDown, 0, world().pools().Find(GamePools::kGameEffect));
    return flight;
}

}  // namespace game
