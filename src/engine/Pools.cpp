/*
 * Reuses object trees built from templates, so that a spawn builds a new one only when none is
 * parked. A pool keeps a record per object slot, with the current handle and a spawned flag, and a
 * stack of parked slots per template name; Spawn pops from that stack and Despawn pushes onto it.
 * Both run callbacks that may call back into the pool, so the order of flag changes, callbacks and
 * parking matters. Delayed despawns wait until Step is given a late enough time.
 */
#include "engine/Pools.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Snapshot.h"
#include "engine/Templates.h"
#include "engine/World.h"

namespace engine {
namespace {
// The object's components, then each child's tree, as the children are once
// the object's own calls are done.
template <class Fn>
void ForEachComponent(GameObject& obj, const Fn& fn) {
    {
        Snapshot<Component> list(obj.components());
        for (Component* c : list) fn(*c);
    }
    Snapshot<Transform> kids(obj.transform().children());
    for (Transform* t : kids) ForEachComponent(t->gameObject(), fn);
}
}  // namespace

Pool::Pool(World& world, std::string name, Transform* parent) : world_(world), name_(std::move(name)) {
    group_ = world_.CreateObject("Pool_" + name_, parent);
}

Pool::~Pool() = default;

Transform* Pool::group() const {
    GameObject* g = group_.Get();
    return g ? &g->transform() : nullptr;
}

// The slot finds the record, and the handle must still lead to this very object; a record left by
// an earlier owner of the slot counts as none.
Pool::Record* Pool::RecordOf(const GameObject* obj) {
    if (!obj) return nullptr;
    auto it = records_.find(obj->slot());
    if (it == records_.end() || it->second.ref.Get() != obj) return nullptr;
    return &it->second;
}

const Pool::Record* Pool::RecordOf(const GameObject* obj) const {
    return const_cast<Pool*>(this)->RecordOf(obj);
}

// Makes the entry when it is missing. Records keep a pointer to the returned list, which holds
// because an unordered_map does not move its elements when it grows.
std::vector<uint32_t>& Pool::ParkedOf(std::string_view templateName) {
    auto it = parked_.find(templateName);
    if (it == parked_.end()) it = parked_.emplace(std::string(templateName), std::vector<uint32_t>{}).first;
    return it->second;
}

GameObject* Pool::Spawn(std::string_view templateName) { return SpawnImpl(templateName, nullptr, nullptr, nullptr); }

GameObject* Pool::Spawn(std::string_view templateName, Transform* parent) {
    return SpawnImpl(templateName, nullptr, nullptr, parent);
}

GameObject* Pool::Spawn(std::string_view templateName, Vector3 position, Quaternion rotation, Transform* parent) {
    return SpawnImpl(templateName, &position, &rotation, parent);
}

GameObject* Pool::SpawnImpl(std::string_view templateName, const Vector3* pos, const Quaternion* rot,
                            Transform* parent) {
    if (templateName.empty()) {
        Log::Error("Pool " + name_ + ": spawn with an empty template name");
        return nullptr;
    }
    if (!Templates::Has(templateName)) {
        Log::Error("Pool " + name_ + ": no template named '" + std::string(templateName) + "'");
        return nullptr;
    }
    GameObject* obj = nullptr;
    std::vector<uint32_t>& parked = ParkedOf(templateName);
    // The slot parked last is reused first. Parked slots can be stale, so those whose record or
    // object is gone, or whose object is being destroyed or is in use, are dropped until a usable
    // one turns up.
    while (!parked.empty() && !obj) {
        uint32_t slot = parked.back();
        parked.pop_back();
        auto it = records_.find(slot);
        if (it == records_.end()) continue;
        GameObject* candidate = it->second.ref.Get();
        if (!candidate || candidate->isPendingDestroy() || it->second.spawned) {
            if (!candidate) records_.erase(it);
            continue;
        }
        world_.Renew(candidate);  // handles to the previous use read empty from now on
        // The handle has to be taken again after Renew, or RecordOf would no longer recognise the
        // object.
        it->second.ref = Ref<GameObject>(candidate);
        it->second.spawned = true;
        obj = candidate;
    }
    if (!obj) {
        obj = Templates::InstantiateInactive(world_, templateName, group());
        if (!obj) return nullptr;
        // Recorded as spawned before any callback runs, so a component may already despawn the
        // object from OnSpawn.
        records_[obj->slot()] = Record{Ref<GameObject>(obj), std::string(templateName), true, &parked};
    }

    Transform& t = obj->transform();
    // Parent and placement are settled while the object is still inactive, so activation finds it
    // in its final place.
    Transform* target = parent ? parent : group();
    if (t.parent() != target) t.SetParent(target, false);
    if (pos) {
        t.SetPosition(*pos);
        t.SetRotation(*rot);
    } else {
        // Without a position the instance sits at its parent's origin.
        t.SetLocalPosition({});
        t.SetLocalRotation({});
    }
    obj->SetActive(true);
    // Handlers may destroy the object, or despawn it and have it spawned again. Either way this
    // handle reads empty, and the caller gets null rather than an object that is no longer its
    // own.
    Ref<GameObject> alive(obj);
    ForEachComponent(*obj, [](Component& c) {
        // The snapshot can still hold a component that an earlier handler destroyed.
        if (!c.destroyed_) c.OnSpawn();
    });
    if (!alive) return nullptr;
    for (auto& fn : spawnListeners_) fn(*obj);
    return obj;
}

bool Pool::Despawn(GameObject* obj) {
    if (!obj) {
        Log::Error("Pool " + name_ + ": despawn of nothing");
        return false;
    }
    Record* rec = RecordOf(obj);
    if (!rec) {
        Log::Error("Pool " + name_ + ": despawn of '" + obj->name() + "', which is not one of its instances");
        return false;
    }
    if (!rec->spawned) {
        Log::Error("Pool " + name_ + ": '" + obj->name() + "' despawned twice");
        return false;
    }
    // Cleared before the callbacks, so a nested Despawn of the same object is refused instead of
    // running them twice.
    rec->spawned = false;
    std::vector<uint32_t>* parked = rec->parked;  // handlers may add or drop records
    ForEachComponent(*obj, [](Component& c) {
        if (!c.destroyed_) c.OnDespawn();
    });
    for (auto& fn : despawnListeners_) fn(*obj);
    obj->SetActive(false);
    if (Transform* g = group()) obj->transform().SetParent(g, false);
    // Parked last: a Spawn made by a handler above cannot pick this object while it is still being
    // shut down.
    parked->push_back(obj->slot());
    return true;
}

void Pool::Despawn(GameObject* obj, float delay) {
    if (delay <= 0) {
        Despawn(obj);
        return;
    }
    if (!obj) {
        Log::Error("Pool " + name_ + ": despawn of nothing");
        return;
    }
    // At time 12 a delay of 0.5 gives due 12.5. Whether the object belongs to this pool is not
    // checked until then, and Step skips a stranger silently.
    delayed_.push_back({Ref<GameObject>(obj), world_.time().time + delay});
}

void Pool::Step(double time) {
    if (delayed_.empty()) return;
    // The due entries leave the list, in order, before any despawn runs.
    std::vector<Delayed> due = std::move(dueSpare_);
    due.clear();
    size_t kept = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
        // The tolerance keeps rounding from costing an extra step: an entry due at 12.5 already
        // goes at 12.4999995. Later entries slide down in order, so dues 1, 3, 2 at time 2 leave
        // only 3, with kept at 1.
        if (delayed_[i].due <= time + 1e-6)
            due.push_back(delayed_[i]);
        else
            delayed_[kept++] = delayed_[i];
    }
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(kept), delayed_.end());
    for (auto& d : due) {
        GameObject* obj = d.target.Get();
        // Gone, already back in the pool, or in a later use: nothing to do.
        if (obj && IsSpawned(obj)) Despawn(obj);
    }
    due.clear();
    // Handed back empty but with its capacity, so later steps need not allocate.
    dueSpare_ = std::move(due);
}

// Handles are collected first because despawn handlers may change records_ during the walk. Each
// is checked again, as a handler may have despawned it already; objects that handlers spawn
// meanwhile stay out.
void Pool::DespawnAll() {
    std::vector<Ref<GameObject>> spawned;
    for (auto& [slot, rec] : records_)
        if (rec.spawned && rec.ref) spawned.push_back(rec.ref);
    for (auto& r : spawned)
        if (GameObject* obj = r.Get(); obj && IsSpawned(obj)) Despawn(obj);
    delayed_.clear();
}

bool Pool::IsSpawned(const GameObject* obj) const {
    const Record* rec = RecordOf(obj);
    return rec && rec->spawned;
}

// With despawn set, the object is parked without OnDespawn or the listeners; otherwise its active
// state and parent stay as they are. The template name is not checked here, but Spawn refuses an
// unknown one.
bool Pool::Add(GameObject* instance, std::string_view templateName, bool despawn) {
    if (!instance || templateName.empty()) {
        Log::Error("Pool " + name_ + ": add needs an object and a template name");
        return false;
    }
    if (RecordOf(instance)) {
        Log::Error("Pool " + name_ + ": '" + instance->name() + "' is already one of its instances");
        return false;
    }
    std::vector<uint32_t>& parked = ParkedOf(templateName);
    records_[instance->slot()] = Record{Ref<GameObject>(instance), std::string(templateName), !despawn, &parked};
    if (despawn) {
        instance->SetActive(false);
        if (Transform* g = group()) instance->transform().SetParent(g, false);
        parked.push_back(instance->slot());
    }
    return true;
}

// Records of destroyed objects can linger until a Spawn meets them, so the handle is tested as
// well as the flag.
int Pool::CountSpawned() const {
    int n = 0;
    for (auto& [slot, rec] : records_)
        if (rec.spawned && rec.ref) ++n;
    return n;
}

int Pool::CountParked(std::string_view templateName) const {
    int n = 0;
    for (auto& [slot, rec] : records_)
        if (!rec.spawned && rec.ref && (templateName.empty() || rec.templateName == templateName)) ++n;
    return n;
}

// For an existing pool the parent argument is ignored. The returned reference survives later calls
// to Create, since the vector holds pointers.
Pool& Pools::Create(std::string name, Transform* parent) {
    if (Pool* p = Find(name)) return *p;
    pools_.push_back(std::make_unique<Pool>(world_, std::move(name), parent));
    return *pools_.back();
}

// A lookup can delete: a pool whose group is gone is erased here, which ends earlier pointers to
// it and lets Create start afresh under that name.
Pool* Pools::Find(std::string_view name) {
    for (auto it = pools_.begin(); it != pools_.end(); ++it) {
        if ((*it)->name() != name) continue;
        if (!(*it)->group()) {
            pools_.erase(it);  // its group went with its scene
            return nullptr;
        }
        return it->get();
    }
    return nullptr;
}

// Only the group object is passed to Destroy; instances spawned under another parent are not
// touched here.
bool Pools::Remove(std::string_view name) {
    Pool* p = Find(name);
    if (!p) return false;
    if (Transform* g = p->group()) world_.Destroy(&g->gameObject());
    std::erase_if(pools_, [p](const std::unique_ptr<Pool>& x) { return x.get() == p; });
    return true;
}

void Pools::Step(double time) {
    // The size is read again each turn, so a handler may create a pool during the loop.
    for (size_t i = 0; i < pools_.size(); ++i) pools_[i]->Step(time);
}

GameObject* Pools::SpawnIn(std::string_view pool, std::string_view templateName, Vector3 position,
                           Transform* parent) {
    World* w = World::Current();
    Pool* p = w ? w->pools().Find(pool) : nullptr;
    if (!p) {
        Log::Error("Pools: no pool named '" + std::string(pool) + "'");
        return nullptr;
    }
    return p->Spawn(templateName, position, {}, parent);
}

// With a delay, true means only that the pool was found; the object itself is judged when the
// delay ends.
bool Pools::DespawnIn(std::string_view pool, GameObject* obj, float delay) {
    World* w = World::Current();
    Pool* p = w ? w->pools().Find(pool) : nullptr;
    if (!p) {
        Log::Error("Pools: no pool named '" + std::string(pool) + "'");
        return false;
    }
    if (delay > 0) {
        p->Despawn(obj, delay);
        return true;
    }
    return p->Despawn(obj);
}

}  // namespace engine
