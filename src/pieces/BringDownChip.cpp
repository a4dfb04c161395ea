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
    destroyable = false;
    Utils::EnableAllSpriteRenderer(&gameObject());
}

void BringDownChip::OnUpdate() {
    Chip::OnUpdate();
    if (destroing || move) return;
    Slot* cell = GetSlot();
    GameMain* gm = Controller();
    if (!cell || !gm || !gm->isPlaying || pieces::IsSwapping() || !cell->bringDownEndSlot) return;
    destroing = true;
    StartRoutine(CollectRoutine());
}

engine::Routine BringDownChip::CollectRoutine() {
    if (GameMain* gm = Controller()) {
        gm->targetBringDownRemainCount -= 1;
        gm->PrevThrowCollectItem(CollectBlockType::BringDown);
    }
    canMove = false;
    SetIsMatching(true);
    Utils::DisableAllSpriteRenderer(&gameObject());
    Slot* cell = GetSlot();
    engine::Vector3 at = cell ? cell->transform().position() : transform().position();
    engine::Ref<engine::GameObject> light(PieceSpawn::Effect(SpawnStringEffectType::BringDownEffectLight));
    if (light) light->transform().SetPosition(at);
    auto swallowKind = static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::BringDownEffectSwallowHat) +
                                                          static_cast<int>(spriteType));
    engine::Ref<engine::GameObject> swallow(PieceSpawn::Effect(swallowKind));
    auto* ownSprite = GetComponent<engine::SpriteRenderer>();
    if (engine::GameObject* s = swallow.Get()) {
        s->transform().SetPosition(at);
        s->transform().SetLocalScale(baseScale);
        for (auto* sprite : s->GetComponentsInChildren<engine::SpriteRenderer>()) {
            if (ownSprite) sprite->sortingLayerName = ownSprite->sortingLayerName;
            sprite->color = engine::Color::White();
        }
    }
    co_await engine::WaitSeconds(0.5f);

    canMove = true;
    PieceSpawn::DespawnEffect(light.Get());
    ParentRemove();
    co_await engine::NextFrame();

    engine::GameObject* s = swallow.Get();
    GameMain* gm = Controller();
    if (!s || !gm) {
        DespawnSelf();
        co_return;
    }
    engine::GameObject* trail = PieceSpawn::Effect(SpawnStringEffectType::BringDownEffectTrail);
    engine::Vector3 from = s->transform().position();
    if (trail) {
        trail->transform().SetParent(&s->transform());
        trail->transform().SetLocalPosition({0, 0, 0});
        from = trail->transform().position();
    }
    float flight = gm->CalculateThrowingTime(from, pieces::GoalIconPosition(CollectBlockType::BringDown));
    if (trail) {
        PieceSpawn::DespawnEffect(trail, flight);
        if (auto* trailSprite = trail->GetComponentInChildren<engine::Renderer>())
            for (auto* sprite : s->GetComponentsInChildren<engine::SpriteRenderer>())
                sprite->sortingLayerName = trailSprite->sortingLayerName;
    }
    gm->ThrowCollectItem(s, CollectBlockType::BringDown, 0, world().pools().Find(GamePools::kGameEffect));
    PieceSpawn::DespawnBlock(&gameObject(), flight);
}

}  // namespace game
