#pragma once
// Named object pools: spawn by template name, despawn now or later.
//
// Spawn takes a despawned instance of the template (or builds a new one),
// places it, activates it (OnCreate the first time, OnEnable) and then calls
// OnSpawn on every component of the tree. Despawn calls OnDespawn, then
// deactivates the tree (its routines stop) and parks it under the pool's
// group. A reused instance is a new object for Ref handles.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Pool {
public:
    Pool(World& world, std::string name, Transform* parent);
    ~Pool();

    const std::string& name() const { return name_; }
    Transform* group() const;

    GameObject* Spawn(std::string_view templateName);
    GameObject* Spawn(std::string_view templateName, Transform* parent);
    GameObject* Spawn(std::string_view templateName, Vector3 position, Quaternion rotation = {},
                      Transform* parent = nullptr);

    // False (with a log line) when the object is not a spawned instance of this pool.
    bool Despawn(GameObject* obj);
    // After delay seconds of game time; a later despawn or respawn cancels it.
    void Despawn(GameObject* obj, float delay);
    void DespawnAll();
    bool IsSpawned(const GameObject* obj) const;
    // Adopts an existing object as an instance of templateName, spawned or parked.
    bool Add(GameObject* instance, std::string_view templateName, bool despawn);

    int CountSpawned() const;
    int CountParked(std::string_view templateName = {}) const;

    using Listener = std::function<void(GameObject&)>;
    void OnSpawned(Listener fn) { spawnListeners_.push_back(std::move(fn)); }
    void OnDespawned(Listener fn) { despawnListeners_.push_back(std::move(fn)); }

    void Step(double time);  // delayed despawns

private:
    struct Record {
        Ref<GameObject> ref;
        std::string templateName;
        bool spawned = false;
        std::vector<uint32_t>* parked = nullptr;  // its template's entry in parked_, which stays put
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<uint32_t>& ParkedOf(std::string_view templateName);
    GameObject* SpawnImpl(std::string_view templateName, const Vector3* pos, const Quaternion* rot,
                          Transform* parent);
    Record* RecordOf(const GameObject* obj);
    const Record* RecordOf(const GameObject* obj) const;

    World& world_;
    std::string name_;
    Ref<GameObject> group_;
    std::unordered_map<uint32_t, Record> records_;  // by object slot, stable across reuse
    std::unordered_map<std::string, std::vector<uint32_t>, NameHash, std::equal_to<>> parked_;
    struct Delayed {
        Ref<GameObject> target;
        double due;
    };
    std::vector<Delayed> delayed_;
    std::vector<Delayed> dueSpare_;  // Step's list of due entries, kept for its room
    std::vector<Listener> spawnListeners_;
    std::vector<Listener> despawnListeners_;
};

class Pools {
public:
    explicit Pools(World& world) : world_(world) {}

    // Makes the pool (its group is a root object, or a child of parent); returns the existing one if any.
    Pool& Create(std::string name, Transform* parent = nullptr);
    // Null when there is no such pool, or its group object is gone.
    Pool* Find(std::string_view name);
    bool Has(std::string_view name) { return Find(name) != nullptr; }
    bool Remove(std::string_view name);
    size_t Count() const { return pools_.size(); }
    void Step(double time);

    // Shortcuts through the current world; a missing pool logs and returns null/false.
    static GameObject* SpawnIn(std::string_view pool, std::string_view templateName, Vector3 position,
                               Transform* parent = nullptr);
    static bool DespawnIn(std::string_view pool, GameObject* obj, float delay = 0);

private:
    World& world_;
    std::vector<std::unique_ptr<Pool>> pools_;
};

}  // namespace engine
