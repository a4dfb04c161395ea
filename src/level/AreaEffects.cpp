/*
 * Hands the listed effects that still exist to the pool, looked up at the first live one, and then
 * empties the list.
 */
#include "level/AreaEffects.h"

#include "foundation/GamePools.h"

namespace game {

void AreaEffects::Despawn(std::vector<engine::Ref<engine::GameObject>>& effects) {
    engine::Pool* pool = nullptr;
    for (auto& ref : effects) {
        engine::GameObject* obj = ref.Get();
        if (!obj) continue;
        if (!pool) pool = GamePools::PoolGamePlaying();
        if (pool) pool->Despawn(obj);
    }
    effects.clear();
}

}  // namespace game
