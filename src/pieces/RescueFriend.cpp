#include "pieces/RescueFriend.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "foundation/GamePools.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SoundSFX.h"

namespace game {

void RescueFriend::Initialize() {
    HoldCell();
    if (Slot* cell = slot.Get()) cell->RockCandyRemove();
    aniType = AnimationController::IdleAnimationType::GingermanUnderTile;
}

void RescueFriend::Rescue() {
    if (destroying) return;
    destroying = true;
    StartRoutine(RescueRoutine());
}

engine::Routine RescueFriend::RescueRoutine() {
    GameMain* gm = pieces::Controller();
    if (gm) gm->PrevThrowCollectItem(CollectBlockType::RescueFriend);
    for (engine::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->SetEnabled(false);
    const engine::Vector3 at = transform().position();
    engine::GameObject* crush = PieceSpawn::Effect(SpawnStringEffectType::RescueFriendCrush);
    SoundSFX::Play(SFXIndex::RescueBlockRemove);
    if (crush) {
        crush->transform().SetPosition(at);
        PieceSpawn::DespawnEffect(crush, kCrushEffectTime);
        engine::GameObject* collect = PieceSpawn::Effect(SpawnStringEffectType::RescueFriendCollect);
        if (collect) collect->transform().SetPosition(at);
        // The flight outlives the friend: a handle, in case the effect goes first.
        const engine::Ref<engine::GameObject> flying(collect);
        co_await engine::WaitSeconds(kFlightDelay);
        gm = pieces::Controller();
        // Back to the effect pool on arrival, for the next friend.
        if (gm) gm->ThrowCollectItem(flying.Get(), CollectBlockType::RescueFriend, 0.1f, GamePools::PoolGameEffect());
    } else if (gm) {
        // No effect to show: the friend is counted all the same.
        gm->ThrowCollectItem(nullptr, CollectBlockType::RescueFriend, 0.1f, nullptr);
    }
    RemoveFromCell();
}

}  // namespace game
