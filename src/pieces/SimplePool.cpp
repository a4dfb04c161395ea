/*
 * Hands out copies of templates and takes them back for reuse, with one pool per template name in
 * a shared static map. Spawn makes the pool on demand, and Despawn finds the owner by looking for
 * the object's serial in MemberIDs. Once ClearPool has dropped the map, copies still in use have
 * no owner, so despawning them destroys them.
 */
#include "pieces/SimplePool.h"

#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace game {

engine::GameObject* SimplePool::Pool::Spawn(engine::Vector3 pos, engine::Quaternion rot) {
    engine::GameObject* obj = nullptr;
    // Copies destroyed by other code while parked are passed over.
    while (!obj && !_inactive.empty()) {
        obj = _inactive.front().Get();
        _inactive.pop_front();
        if (obj && obj->isPendingDestroy()) obj = nullptr;
    }
    if (!obj) {
        engine::World* world = engine::World::Current();
        obj = world ? engine::Templates::Instantiate(*world, prefab) : nullptr;
        if (!obj) return nullptr;
        obj->SetName(prefab + " (" + std::to_string(_nextId++) + ")");
        MemberIDs.insert(obj->serial());
    }
    obj->transform().SetPosition(pos);
    obj->transform().SetRotation(rot);
    obj->SetActive(true);
    return obj;
}

// An inactive copy is ignored, so a second despawn cannot queue it twice and later hand one object
// to two callers.
void SimplePool::Pool::Despawn(engine::GameObject* obj) {
    if (!obj->activeSelf()) return;
    obj->SetActive(false);
    _inactive.emplace_back(obj);
}

// try_emplace leaves an existing pool as it is, so a repeated call keeps its parked copies. The
// quantity is not used.
void SimplePool::Init(std::string_view prefab, int /*qty*/) {
    if (!_pools) _pools = std::make_unique<std::unordered_map<std::string, Pool>>();
    auto [it, made] = _pools->try_emplace(std::string(prefab));
    if (made) it->second.prefab = std::string(prefab);
}

engine::GameObject* SimplePool::Spawn(std::string_view prefab, engine::Vector3 pos, engine::Quaternion rot) {
    Init(prefab, DEFAULT_POOL_SIZE);
    return _pools->at(std::string(prefab)).Spawn(pos, rot);
}

void SimplePool::Despawn(engine::GameObject* obj) {
    if (!obj) return;
    if (_pools)
        for (auto& [name, pool] : *_pools)
            if (pool.MemberIDs.count(obj->serial())) {
                pool.Despawn(obj);
                return;
            }
    engine::Log::Info("Object '" + obj->name() + "' wasn't spawned from a pool. Destroying it instead.");
    obj->world().Destroy(obj);
}

// Copies are parked after the last spawn, because parking one at once would let the next Spawn
// take it back. Asking an empty pool for 3 leaves three parked, and the returned pointers lead to
// inactive objects.
std::vector<engine::GameObject*> SimplePool::Preload(std::string_view prefab, int qty, engine::Transform* parent) {
    std::vector<engine::GameObject*> made;
    for (int i = 0; i < qty; ++i) {
        engine::GameObject* obj = Spawn(prefab);
        if (!obj) break;
        if (parent) obj->transform().SetParent(parent);
        made.push_back(obj);
    }
    for (engine::GameObject* obj : made) Despawn(obj);
    return made;
}

// Copies destroyed while parked stay in the count until Spawn reaches and drops them.
int SimplePool::GetStackCount(std::string_view prefab) {
    if (!_pools) return 0;
    auto it = _pools->find(std::string(prefab));
    return it == _pools->end() ? 0 : static_cast<int>(it->second._inactive.size());
}

}  // namespace game
