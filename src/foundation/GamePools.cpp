/*
 * Looks up named pools in the current world on every call and keeps no pointer, so a change of
 * world needs no reset here.
 */
#include "foundation/GamePools.h"

#include <string>

#include "engine/Log.h"
#include "engine/World.h"

namespace game {

engine::Pool* GamePools::Get(std::string_view name) {
    engine::World* world = engine::World::Current();
    engine::Pool* pool = world ? world->pools().Find(name) : nullptr;
    if (!pool) engine::Log::Error("FennickGame GamePools: no pool named \"" + std::string(name) + "\" is registered");
    return pool;
}

bool GamePools::IsEnable(std::string_view name) {
    engine::World* world = engine::World::Current();
    return world && world->pools().Has(name);
}

engine::GameObject* GamePools::Spawn(std::string_view pool, std::string_view templateName) {
    engine::Pool* p = Get(pool);
    // Get has already logged a missing pool, so null is passed on without a second line.
    return p ? p->Spawn(templateName) : nullptr;
}

}  // namespace game
