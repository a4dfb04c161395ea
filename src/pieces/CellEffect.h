#pragma once
// The effect pictures of the chained obstacles (yarn, ribbons): a pooled
// effect hung under the obstacle's cell, in front of everything on it, and
// returned to its pool after its time.
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/SpawnStringEffectType.h"
#include "pieces/PieceSpawn.h"

namespace game {

inline engine::GameObject* ShowCellEffect(Slot* cell, SpawnStringEffectType kind, float life) {
    engine::GameObject* effect = PieceSpawn::Effect(kind);
    if (!effect) return nullptr;
    engine::Transform& t = effect->transform();
    if (cell) {
        t.SetParent(&cell->transform(), false);
        t.SetAsLastSibling();
    }
    t.SetLocalPosition({0, 0, -10});
    t.SetLocalRotation({});
    t.SetLocalScale({1, 1, 1});
    PieceSpawn::DespawnEffect(effect, life);
    return effect;
}

}  // namespace game
