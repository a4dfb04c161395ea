/*
 * Carries the behaviour obstacles share: holding a cell, taking one hit per event, staggered idle
 * triggers, crush effects and removal. RemoveFromCell updates the board record through Crush
 * first, then frees the cell and destroys the object; OnDespawn clears the removal mark and tint
 * for the next use.
 */
#include "pieces/BlockInterface.h"

#include "board/SlotGravity.h"
#include "engine/Pools.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "pieces/PieceServices.h"

namespace game {

void BlockInterface::OnCreate() {
    if (CrushPoolObjectTemplate.empty()) return;
    BoardManager* board = pieces::Board();
    if (!board || board->CurrentMapIndex != 0) return;
    engine::Pool* pool = world().pools().Find(GamePools::kGamePlaying);
    if (!pool || !engine::Templates::Has(CrushPoolObjectTemplate)) return;
    if (engine::GameObject* copy = engine::Templates::InstantiateInactive(world(), CrushPoolObjectTemplate))
        pool->Add(copy, CrushPoolObjectTemplate, true);
}

void BlockInterface::OnDespawn() {
    destroying = false;
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color = engine::Color::White();
}

void BlockInterface::HoldCell() {
    if (Slot* cell = slot.Get()) cell->gravity = false;
}

int BlockInterface::CurrentEventCount() {
    GameMain* gm = pieces::Controller();
    return gm ? gm->eventCount : 0;
}

// With 7 stored, a hit in event 7 is refused; one in event 8 stores 8 and is taken, and a second
// in event 8 is refused.
bool BlockInterface::TakeHitThisEvent(int& eventCountBorn) {
    const int now = CurrentEventCount();
    if (eventCountBorn == now) return false;
    eventCountBorn = now;
    return true;
}

void BlockInterface::RemoveFromCell(float destroyDelay) {
    Crush();
    if (Slot* cell = slot.Get()) {
        cell->gravity = true;
        // The link is dropped only while it still points here, so another obstacle already set on
        // the cell keeps its own.
        if (cell->GetBlock() == this) cell->SetBlock(nullptr);
    }
    SlotGravity::Reshading();
    world().Destroy(&gameObject(), destroyDelay);
}

void BlockInterface::PlayIdleTrigger(std::shared_ptr<AnimationProperty> prop) {
    if (!animator) return;
    if (!prop || prop->numOfAniObj == -1) {
        animator->SetTrigger(AnimationController::IdleAnimationName);
        return;
    }
    StartRoutine(IdleTriggers(std::move(prop)));
}

engine::Routine BlockInterface::IdleTriggers(std::shared_ptr<AnimationProperty> prop) {
    for (int i = 0; i < prop->numOfAni; ++i) {
        ++prop->aniCount;
        // The counter is shared, so objects take turns. Two objects with two moves wait 0.1 and
        // 0.2 seconds, then 0.3 and 0.4 more, and trigger at about 0.1, 0.2, 0.4 and 0.6.
        co_await engine::WaitSeconds(AnimationController::AnimationTerm * static_cast<float>(prop->aniCount));
        // Tested again because the animator may have gone during the wait.
        if (!animator) co_return;
        animator->SetTrigger(AnimationController::IdleAnimationName);
    }
}

void BlockInterface::Crush() {
    destroying = true;
    Slot* cell = slot.Get();
    MapBoardData* data = pieces::BoardData();
    // The mark above is set even without a cell; the bounds test has to precede the unsigned casts
    // and grid access.
    if (!cell || !data || !MapBoardData::InBoard(cell->x, cell->y)) return;
    data->blocks[static_cast<size_t>(cell->x)][static_cast<size_t>(cell->y)] = IBlockType::None;
}

void BlockInterface::ShowOwnSprites(engine::GameObject& obj, bool on) {
    for (engine::SpriteRenderer* sprite : obj.GetComponents<engine::SpriteRenderer>()) sprite->SetEnabled(on);
}

engine::GameObject* BlockInterface::GetCrushPoolObject() {
    if (CrushPoolObjectTemplate.empty()) return nullptr;
    engine::Pool* pool = world().pools().Find(GamePools::kGamePlaying);
    return pool ? pool->Spawn(CrushPoolObjectTemplate) : nullptr;
}

void BlockInterface::DespawnCrushPoolObject(engine::GameObject* obj, float despawnTime) {
    if (!obj || CrushPoolObjectTemplate.empty()) return;
    engine::Pool* pool = world().pools().Find(GamePools::kGamePlaying);
    // An object already back in the pool is ignored, so a repeated call does nothing.
    if (!pool || !pool->IsSpawned(obj)) return;
    if (despawnTime > 0)
        pool->Despawn(obj, despawnTime);
    else
        pool->Despawn(obj);
}

}  // namespace game
