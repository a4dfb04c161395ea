#pragma once
// A minimal pool of copies of a template, for effects and interface objects
// that park themselves rather than being destroyed. Pools are made on the
// first spawn or preload; despawning an object that no pool made destroys it.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class SimplePool {
public:
    static constexpr int DEFAULT_POOL_SIZE = 3;

    // The copies of one template: parked ones wait first in, first out.
    struct Pool {
        std::string prefab;  // the template's name
        int _nextId = 1;
        std::deque<engine::Ref<engine::GameObject>> _inactive;
        std::unordered_set<uint64_t> MemberIDs;  // every copy it ever made

        engine::GameObject* Spawn(engine::Vector3 pos, engine::Quaternion rot);
        void Despawn(engine::GameObject* obj);
    };

    static void Init(std::string_view prefab, int qty = DEFAULT_POOL_SIZE);
    static engine::GameObject* Spawn(std::string_view prefab, engine::Vector3 pos, engine::Quaternion rot);
    static engine::GameObject* Spawn(std::string_view prefab) {
        return Spawn(prefab, {}, engine::Quaternion::Identity());
    }
    static void Despawn(engine::GameObject* obj);
    static std::vector<engine::GameObject*> Preload(std::string_view prefab, int qty, engine::Transform* parent);
    static int GetStackCount(std::string_view prefab);
    static void ClearPool() { _pools.reset(); }

private:
    static inline std::unique_ptr<std::unordered_map<std::string, Pool>> _pools;
};

}  // namespace game
