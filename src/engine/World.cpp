/*
 * Keeps a world's objects and components in numbered slots, runs their lifecycle calls and
 * advances them frame by frame. Every use of a slot gets a new serial, by which handles to an
 * earlier occupant can be told apart. StepSeconds fixes the order of a frame: input hooks, starts,
 * updates, invokes, routines, tweens, late updates, destroys, list compaction, render hooks.
 * Objects and components remember their index in the flat lists; destruction only nulls the entry
 * there, so running loops keep their place until CompactLists closes the gaps. The live marks
 * beside the update lists must follow each change of a component's state.
 */
#include "engine/World.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Pools.h"
#include "engine/Scenes.h"
#include "engine/Snapshot.h"
#include "engine/Templates.h"

namespace engine {

World* World::current_ = nullptr;

namespace {
// One counter serves all worlds, so no two objects share a serial. It starts at 1 because 0 marks
// an emptied slot.
uint64_t g_nextSerial = 1;
uint64_t NewSerial() { return g_nextSerial++; }

// Worlds alive, oldest first, and those inside their destructor, innermost last.
// Worlds may end in any order; Current() never names one that is gone.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
std::vector<World*>& EndingWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
}  // namespace

namespace detail {
HandleTable g_handles;
}

World* World::Current() { return current_; }

// A world inside its destructor comes before the newest live one, so its last handlers see their
// own world as current.
void World::UpdateCurrent() {
    const auto& ending = EndingWorlds();
    const auto& live = LiveWorlds();
    current_ = !ending.empty() ? ending.back() : !live.empty() ? live.back() : nullptr;
    if (current_)
        current_->PublishHandles();
    else
        detail::g_handles = {};
}

// The global table holds a raw pointer into slots_, so this must run after anything that moves or
// grows that vector. Worlds that are not current leave the table alone.
void World::PublishHandles() const {
    if (current_ != this) return;
    detail::g_handles = {slots_.data(), static_cast<uint32_t>(slots_.size())};
}

World::World() {
    LiveWorlds().push_back(this);
    UpdateCurrent();
    time_.targetFrameRate = 60;
    routines_.SetClock(&time_);
    scheduler_.SetClock(&time_);
    pools_ = std::make_unique<Pools>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    // Reserving may move the buffer that the handle table points at, hence the PublishHandles at
    // the end.
    slots_.reserve(1024);
    owned_.reserve(1024);
    PublishHandles();
}

World::~World() {
    EndingWorlds().push_back(this);
    UpdateCurrent();
    routines_.StopAll();
    scheduler_.StopAll();
    // Only roots are queued, as DestroyTree reaches the children. Objects already pending are in
    // the queue from their own Destroy call.
    for (GameObject* obj : objects_)
        if (obj && !obj->transform_->parent_ && !obj->pendingDestroy_) {
            obj->pendingDestroy_ = true;
            destroyQueue_.push_back({Ref<Object>(obj), 0});
        }
    // Passing true ignores due times, so delayed destroys are carried out now as well.
    RunDestroys(true);
    // Destroy handlers may have started new routines, so both runners are stopped a second time.
    routines_.StopAll();
    scheduler_.StopAll();
    pools_.reset();
    scenes_.reset();
    while (!services_.empty()) services_.pop_back();
    // Leaves the lists only after pools, scenes and services are gone, so that their teardown
    // still finds this world as current.
    std::erase(EndingWorlds(), this);
    std::erase(LiveWorlds(), this);
    UpdateCurrent();
}

// ---------------------------------------------------------------- slots

uint32_t World::Register(std::unique_ptr<Object> obj) {
    // Bind comes first because it may append the owned_ entry that the next line fills.
    const uint32_t index = Bind(obj.get());
    owned_[index] = std::move(obj);
    return index;
}

// Gives an object a slot and a serial without taking ownership. CreateObject uses it directly for
// the transform, which is a member of its GameObject and must not be deleted on its own.
uint32_t World::Bind(Object* raw) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        // slots_ and owned_ grow together, so one index serves both.
        slots_.emplace_back();
        owned_.emplace_back();
        PublishHandles();
    }
    raw->slot_ = index;
    raw->serial_ = NewSerial();
    slots_[index].ptr = raw;
    slots_[index].serial = raw->serial_;
    return index;
}

void World::Unregister(Object* obj) {
    uint32_t index = obj->slot_;
    // Does nothing when the slot does not hold this object.
    if (index >= slots_.size() || slots_[index].ptr != obj) return;
    detail::HandleSlot& s = slots_[index];
    s.ptr = nullptr;
    s.serial = 0;
    // The slot is emptied and released before the destructor runs, so code called from there finds
    // no half-destroyed object in it. Ownership moves to a local because that code may create
    // objects and grow owned_. For a transform the pointer is null, and its memory goes with its
    // GameObject.
    std::unique_ptr<Object> dying = std::move(owned_[index]);
    freeSlots_.push_back(index);
    dying.reset();
}

// Gives an object, its components and everything below it new serials in the same slots, so
// handles taken earlier stop matching although the memory stays. The transform is renewed as one
// of the components.
void World::Renew(GameObject* obj) {
    auto renew = [this](Object* o) {
        o->serial_ = NewSerial();
        slots_[o->slot_].serial = o->serial_;
    };
    renew(obj);
    for (Component* c : obj->components_) renew(c);
    for (Transform* child : obj->transform_->children_) Renew(&child->gameObject());
}

// ---------------------------------------------------------------- creation

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>();
    GameObject* g = owned.get();
    g->world_ = this;
    g->name_ = std::move(name);
    // A child joins its parent's scene, whatever scene is active.
    g->sceneId_ = parent ? parent->gameObject().sceneId() : activeScene_;
    Register(std::move(owned));
    g->listIndex_ = objects_.size();
    objects_.push_back(g);
    ++liveObjects_;

    Transform* t = &g->ownTransform_;
    t->gameObject_ = g;
    t->transform_ = t;
    // With both flags set, Activate does not call OnCreate on the transform and EnableComponent
    // does not queue it for a start.
    t->created_ = true;
    t->started_ = true;
    Bind(t);
    // Room for a few components at once: most objects get two or three.
    g->components_.reserve(4);
    // The transform is always the first component.
    g->components_.push_back(t);
    g->transform_ = t;
    t->listIndex_ = components_.size();
    components_.push_back(t);
    // A root's fresh transform is the identity its defaults already hold.
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        t->Recompute();
    }
    // Nothing needs to be called here, as the object has only its transform; ComponentAdded
    // handles the others as they arrive.
    g->activeInHierarchy_ = g->activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    return g;
}

GameObject* World::Instantiate(std::string_view templateName, Transform* parent) {
    return Templates::Instantiate(*this, templateName, parent);
}

void World::ComponentAdded(Component* c) {
    c->listIndex_ = components_.size();
    components_.push_back(c);
    // Components that want no updates stay off both lists and cost nothing per frame. Each mark is
    // pushed with its entry, since the two share an index.
    if (c->WantsUpdate()) {
        c->updateIndex_ = updatables_.size();
        updatables_.push_back(c);
        updateLive_.push_back(Live(c));
        c->lateIndex_ = lateUpdatables_.size();
        lateUpdatables_.push_back(c);
        lateLive_.push_back(Live(c));
    }
    GameObject* g = c->gameObject_;
    if (!g->activeInHierarchy_) return;  // created when the object first becomes active
    // Set before the call, so that activation from inside OnCreate does not run it again.
    c->created_ = true;
    c->OnCreate();
    // OnCreate may have disabled or destroyed the component, switched the object off, or already
    // led to its enabling, so everything is tested afresh.
    if (c->enabled_ && !c->destroyed_ && g->activeInHierarchy_ && !c->enableCalled_) EnableComponent(c);
}

// ---------------------------------------------------------------- activity

void World::RefreshActive(GameObject* obj, bool parentActive) {
    bool now = obj->activeSelf_ && parentActive && !obj->destroyed_;
    // An unchanged state ends the walk here, since nothing below can change through this object.
    if (now == obj->activeInHierarchy_) return;
    // Set before the calls, so handlers see the new state and a nested change can be noticed by
    // Activate.
    obj->activeInHierarchy_ = now;
    if (now)
        Activate(obj);
    else
        Deactivate(obj);
}

void World::Activate(GameObject* obj) {
    // Components may be added or the object switched off again by the calls below.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        if (!obj->activeInHierarchy_) return;
        Component* c = obj->components_[i];
        if (c->destroyed_) continue;
        if (!c->created_) {
            c->created_ = true;
            c->OnCreate();
        }
        if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && obj->activeInHierarchy_) EnableComponent(c);
    }
    // Handlers may move children elsewhere, so the loop runs over a snapshot and skips those that
    // no longer belong to this object.
    const Snapshot<Transform> kids(obj->transform_->children_);
    for (Transform* t : kids) {
        if (!obj->activeInHierarchy_) return;
        if (t->parent_ == obj->transform_) RefreshActive(&t->gameObject(), true);
    }
}

void World::Deactivate(GameObject* obj) {
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i];
        if (c->destroyed_) continue;
        if (c->enableCalled_) DisableComponent(c);
        // Routines stop for disabled components too, not only for those that just got OnDisable.
        c->StopAllRoutines();
    }
    const Snapshot<Transform> kids(obj->transform_->children_);
    for (Transform* t : kids)
        if (t->parent_ == obj->transform_) RefreshActive(&t->gameObject(), false);
}

void World::EnableComponent(Component* c) {
    // Flag and live mark change before the handler runs, so a handler that disables the component
    // again leaves both correct.
    c->enableCalled_ = true;
    RefreshLive(c);
    c->OnEnable();
    // Only components that have not started are queued; enabling one again later does not repeat
    // OnStart.
    if (!c->started_) QueueStart(c);
}

void World::DisableComponent(Component* c) {
    c->enableCalled_ = false;
    RefreshLive(c);
    c->OnDisable();
}

void World::QueueStart(Component* c) {
    // Keeps a component to one entry however often it is switched off and on before the next
    // RunStarts.
    if (c->startQueued_) return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

// ---------------------------------------------------------------- invokes

void World::RunInvokes() {
    // Summed frame times carry rounding errors; without the tolerance, a call due at 1.0 could
    // slip a frame when time reads 0.9999999999.
    constexpr double kEps = 1e-6;
    // Invokes added by the calls below wait for the next frame.
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || time_.time + kEps < invokes_[i].due) continue;
        Component* owner = invokes_[i].owner.Get();
        if (!owner || owner->destroyed_) {
            invokes_[i].cancelled = true;
            continue;
        }
        // Copy what the call needs: it may add invokes and move the vector.
        bool byName = invokes_[i].byName;
        std::string name = invokes_[i].name;
        std::function<void()> fn = invokes_[i].fn;
        // A negative interval means a single call. It is marked before the call and erased only
        // after the loop, so indices hold. A repeating call moves on from its due time, not from
        // now, and does not drift: due at 1.0 with interval 0.1 and run at 1.04, it is next due at
        // 1.1. It runs at most once per frame.
        if (invokes_[i].interval < 0)
            invokes_[i].cancelled = true;
        else
            invokes_[i].due += invokes_[i].interval;
        if (byName) {
            if (!owner->HandleMessage(name, {}))
                Log::Error("Invoke: '" + owner->gameObject().name() + "' has no method named '" + name + "'");
        } else if (fn) {
            fn();
        }
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------- destruction

void World::Destroy(GameObject* obj, float delay) {
    // The object lives on until RunDestroys near the end of the step, even without a delay.
    if (!obj || obj->destroyed_) return;
    if (delay <= 0) {
        if (obj->pendingDestroy_) return;
        obj->pendingDestroy_ = true;
        destroyQueue_.push_back({Ref<Object>(obj), time_.time});
    } else {
        // pendingDestroy_ stays unset, so a later call without delay can still take effect sooner.
        // When this entry comes due after that, its Ref is empty and RunDestroys skips it.
        destroyQueue_.push_back({Ref<Object>(obj), time_.time + delay});
    }
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    // The transform is a member of its object, and the hierarchy depends on it.
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroy: a Transform goes only with its object");
        return;
    }
    if (delay <= 0) {
        if (c->pendingDestroy_) return;
        c->pendingDestroy_ = true;
    }
    destroyQueue_.push_back({Ref<Object>(c), time_.time + std::max(delay, 0.f)});
}

// The memory is gone on return, so pointers to the object, its components or anything below it
// must not be used afterwards.
void World::DestroyImmediate(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    std::vector<Object*> freed;
    DestroyTree(obj, freed);
    for (Object* o : freed) Unregister(o);
    listsDirty_ = true;
}

// Runs the handlers for a whole tree and collects what is to be freed. The caller must pass every
// entry of freed to Unregister and set listsDirty_.
void World::DestroyTree(GameObject* obj, std::vector<Object*>& freed) {
    if (obj->destroyed_) return;
    // Children first lose their activity with the parent; then every component hears of its end.
    if (obj->activeInHierarchy_) {
        // Cleared first, so OnDisable handlers already find the object inactive.
        obj->activeInHierarchy_ = false;
        for (Component* c : obj->components_)
            if (!c->destroyed_ && c->enableCalled_) DisableComponent(c);
    }
    // Set before any OnDestroy runs, so a handler that destroys the same object again has no
    // effect.
    obj->destroyed_ = true;
    obj->pendingDestroy_ = true;
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i];
        if (c->destroyed_) continue;
        c->StopAllRoutines();
        c->destroyed_ = true;
        // A component whose OnCreate never ran, because its object was never active, gets no
        // OnDestroy either.
        if (c->created_ && c != obj->transform_) c->OnDestroy();
    }
    const Snapshot<Transform> kids(obj->transform_->children_);
    for (Transform* t : kids) DestroyTree(&t->gameObject(), freed);
    obj->transform_->Detach();
    for (Component* c : obj->components_) {
        ForgetComponent(c);
        freed.push_back(c);
    }
    // Only nulled, because erasing would shift the index that every later object remembers.
    if (obj->listIndex_ < objects_.size() && objects_[obj->listIndex_] == obj) objects_[obj->listIndex_] = nullptr;
    --liveObjects_;
    // The object goes in after its components. Its transform lives inside it, and Unregister reads
    // the transform's slot before the object's memory is freed.
    freed.push_back(obj);
}

// Follows the order of DestroyTree for a single component: disable, stop routines, mark,
// OnDestroy.
void World::DestroyOneComponent(Component* c, std::vector<Object*>& freed) {
    if (c->destroyed_) return;
    if (c->enableCalled_) DisableComponent(c);
    c->StopAllRoutines();
    c->destroyed_ = true;
    if (c->created_) c->OnDestroy();
    auto& list = c->gameObject_->components_;
    // The object lives on, so its own list is closed up at once, keeping the order of the others.
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    ForgetComponent(c);
    freed.push_back(c);
}

// A destroyed component's entries go here, with their live marks; no loop
// runs between its destroyed flag and this.
void World::ForgetComponent(Component* c) {
    // The index is tested against the size and the entry against the pointer, because a component
    // may not be on a list at all.
    if (c->listIndex_ < components_.size() && components_[c->listIndex_] == c) components_[c->listIndex_] = nullptr;
    if (c->updateIndex_ < updatables_.size() && updatables_[c->updateIndex_] == c) {
        updatables_[c->updateIndex_] = nullptr;
        updateLive_[c->updateIndex_] = 0;
    }
    DropLateUpdate(c);
    // Nulled, not erased; RunStarts skips null entries.
    if (c->startQueued_) std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
}

void World::DropLateUpdate(Component* c) {
    if (c->lateIndex_ < lateUpdatables_.size() && lateUpdatables_[c->lateIndex_] == c) {
        lateUpdatables_[c->lateIndex_] = nullptr;
        lateLive_[c->lateIndex_] = 0;
        // A flag apart from listsDirty_ lets the late list be compacted without touching the
        // others.
        lateDirty_ = true;
    }
    // This value fails every later size test, so RefreshLive leaves the late list alone for this
    // component.
    c->lateIndex_ = SIZE_MAX;
}

// The update loops read only the marks, so this must follow every change to the enabled or started
// state.
void World::RefreshLive(Component* c) {
    const uint8_t live = Live(c);
    if (c->updateIndex_ < updatables_.size() && updatables_[c->updateIndex_] == c) updateLive_[c->updateIndex_] = live;
    if (c->lateIndex_ < lateUpdatables_.size() && lateUpdatables_[c->lateIndex_] == c) lateLive_[c->lateIndex_] = live;
}

void World::RunDestroys(bool all) {
    // A handler that gets here again returns at once; what it queued is picked up by the next
    // round of the outer call.
    if (inDestroy_) return;
    inDestroy_ = true;
    // Destroy handlers may destroy more; bounded so a handler that always does cannot hang the frame.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& d : destroyQueue_) {
            if (all || d.due <= time_.time + 1e-6)
                due.push_back(d);
            else
                later.push_back(d);
        }
        // Put back before any handler runs, so that new requests join the queue and are not
        // overwritten.
        destroyQueue_ = std::move(later);
        // What remains is not yet due, so further rounds would find nothing.
        if (due.empty()) break;
        std::vector<Object*> freed;
        for (auto& d : due) {
            Object* o = d.target.Get();
            // The target may have been freed earlier, for example along with its parent in a
            // previous round.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyTree(g, freed);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyOneComponent(c, freed);
        }
        // Memory goes only after every handler of this round ran, so handlers may still look at each other.
        for (Object* o : freed) Unregister(o);
        listsDirty_ = true;
    }
    inDestroy_ = false;
}

namespace {
// Drops the emptied entries of a list, keeping order: each survivor learns
// its new index, and the marks kept beside the entries move with them.
template <class T>
void CompactList(std::vector<T*>& list, size_t T::*index, std::vector<uint8_t>* marks = nullptr) {
    // Works in place, as j never passes i: a, null, b becomes a at 0 and b at 1 with size 2.
    size_t j = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) {
            list[i]->*index = j;
            if (marks) (*marks)[j] = (*marks)[i];
            list[j++] = list[i];
        }
    list.resize(j);
    if (marks) marks->resize(j);
}
}  // namespace

namespace {
// Calls call(i), in order, for each i below n whose mark is set. Marks are
// read eight at a time, so the long runs of idle entries on the late list
// (parked and inactive components not called yet) cost one read; after every
// call the rest are read again, since a call may change any mark (or grow
// the list), just as an entry-by-entry walk would see.
template <class Call>
void ForEachMarked(const std::vector<uint8_t>& marks, size_t n, Call&& call) {
    size_t i = 0;
    // Only on little-endian machines is the first mark the lowest byte of the word; others use the
    // plain loop below for everything.
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= n; i += 8) {
            uint64_t word;
            std::memcpy(&word, marks.data() + i, sizeof word);
            while (word) {
                // The lowest set bit divided by 8 gives the entry: a mark of 1 in the third byte
                // sets bit 16, so k is 2.
                const size_t k = static_cast<size_t>(std::countr_zero(word)) >> 3;
                call(i + k);
                // Without this exit the shift below would be by 64 bits, which is undefined.
                if (k == 7) break;
                std::memcpy(&word, marks.data() + i, sizeof word);
                // Masks off the entries up to k, so none is called twice. With k 2 the shift is 24
                // and the low three bytes are cleared.
                word &= ~uint64_t{0} << (8 * (k + 1));
            }
        }
    }
    // Handles the last entries that do not fill a word.
    for (; i < n; ++i)
        if (marks[i]) call(i);
}
}  // namespace

// Changes the indices of entries, so it must not run while a loop walks one of these lists.
// StepSeconds calls it after the updates and destroys.
void World::CompactLists() {
    if (lateDirty_) {
        lateDirty_ = false;
        CompactList(lateUpdatables_, &Component::lateIndex_, &lateLive_);
    }
    if (!listsDirty_) return;
    listsDirty_ = false;
    CompactList(components_, &Component::listIndex_);
    CompactList(updatables_, &Component::updateIndex_, &updateLive_);
    CompactList(objects_, &GameObject::listIndex_);
    std::erase(pendingStart_, nullptr);
}

// ---------------------------------------------------------------- the frame

void World::RunStarts() {
    // Starts queued by an OnStart run in the same frame. Swapping the batch out keeps those
    // additions away from the vector being walked.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            if (!c) continue;
            c->startQueued_ = false;
            // A component switched off since it was queued is dropped here. With startQueued_
            // cleared, its next enabling queues it again.
            if (!c->destroyed_ && c->enableCalled_ && !c->started_) {
                c->started_ = true;
                RefreshLive(c);
                c->OnStart();
            }
        }
    }
}

void World::RunHooks(FrameHook where) {
    // Counts nested passes. Removed hooks are freed when the outermost pass ends, even if a hook
    // throws, so a hook can remove itself while its function is still running.
    struct Running {
        World& w;
        explicit Running(World& world) : w(world) { ++w.hooksRunning_; }
        ~Running() {
            if (--w.hooksRunning_ == 0) w.retiredHooks_.clear();
        }
    } running(*this);
    // Hooks added by a hook run in the same pass when they belong to it.
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i]->where == where) hooks_[i]->fn();
}

int World::AddHook(FrameHook where, std::function<void()> fn) {
    // Each hook has its own allocation, so it stays in place when a running hook adds another and
    // the vector grows.
    hooks_.push_back(std::make_unique<Hook>(Hook{nextHookId_, where, std::move(fn)}));
    return nextHookId_++;
}

void World::RemoveHook(int id) {
    for (size_t i = 0; i < hooks_.size();) {
        if (hooks_[i]->id != id) {
            ++i;
            continue;
        }
        if (hooksRunning_ > 0) retiredHooks_.push_back(std::move(hooks_[i]));  // it may be the one running
        hooks_.erase(hooks_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Components added during this phase wait for the next frame; entries of
// components destroyed meanwhile read null.
void World::RunLateUpdates() {
    if (checkFrames) CheckLateList();
    // Without the late list every updatable is visited and its state tested directly.
    if (!useLateList_) {
        const size_t n = updatables_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = updatables_[i];
            if (c && c->started_ && c->enableCalled_ && !c->destroyed_) c->OnLateUpdate();
        }
        return;
    }
    // A nulled entry always has mark 0, so the call never meets a null pointer.
    ForEachMarked(lateLive_, lateUpdatables_.size(), [this](size_t i) { lateUpdatables_[i]->OnLateUpdate(); });
}

size_t World::LateListCount() const {
    return static_cast<size_t>(std::count_if(lateUpdatables_.begin(), lateUpdatables_.end(),
                                             [](const Component* c) { return c != nullptr; }));
}

// The late list must be the updatables, in their order, less those whose
// late update is known to be the base's; each list's live marks must say
// what its components say.
void World::CheckLateList() {
    for (size_t i = 0; i < updatables_.size(); ++i)
        if (updateLive_[i] != (updatables_[i] && Live(updatables_[i]))) {
            ReportCheckFault("an update's live mark is stale");
            break;
        }
    for (size_t i = 0; i < lateUpdatables_.size(); ++i)
        if (lateLive_[i] != (lateUpdatables_[i] && Live(lateUpdatables_[i]))) {
            ReportCheckFault("a late update's live mark is stale");
            break;
        }
    // Walks both lists side by side: each updatable that may have a late update must be the next
    // non-null late entry. nextLate has already moved on, so the entry it returned stands at j -
    // 1.
    size_t j = 0;
    auto nextLate = [&]() -> Component* {
        while (j < lateUpdatables_.size() && !lateUpdatables_[j]) ++j;
        return j < lateUpdatables_.size() ? lateUpdatables_[j++] : nullptr;
    };
    for (Component* c : updatables_) {
        if (!c || c->noLateUpdate_) continue;
        Component* late = nextLate();
        if (late != c || c->lateIndex_ != j - 1) {
            ReportCheckFault("the late list differs from the updatables at '" + c->gameObject().name() + "'");
            return;
        }
    }
    if (Component* extra = nextLate())
        ReportCheckFault("the late list holds '" + extra->gameObject().name() + "' beyond the updatables");
}

void World::ReportCheckFault(const std::string& what) {
    ++checkFaults_;
    Log::Error("World check: " + what);
}

// A target rate of zero or less counts as 1, giving a step of one second instead of a division by
// zero. At 60 the step is 1/60 s.
void World::Step() { StepSeconds(1.0 / std::max(1, time_.targetFrameRate)); }

void World::Step(float dt) { StepSeconds(dt); }

void World::StepSeconds(double dt) {
    // Written as a negation so that NaN becomes 0 along with negative steps.
    if (!(dt >= 0)) dt = 0;
    time_.frameCount++;
    time_.unscaledDeltaTime = static_cast<float>(dt);
    // timeScale affects only deltaTime and time. A step of 0.02 at scale 0.5 adds 0.01 to time and
    // 0.02 to unscaledTime.
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    time_.time += dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.realtime = realTime_ ? realTime_() : time_.unscaledTime;

    RunHooks(FrameHook::Input);
    // Comes before RunStarts, so components queued for their start here get it in this same frame.
    scenes_->CompletePending();
    RunStarts();

    if (checkFrames) CheckLateList();
    // Components added during the updates wait for the next frame.
    const size_t n = updatables_.size();
    // The mark is read just before each call, so a component disabled or destroyed by an earlier
    // update in this loop is skipped.
    for (size_t i = 0; i < n; ++i)
        if (updateLive_[i]) updatables_[i]->OnUpdate();
    RunInvokes();
    routines_.Step(RoutineRunner::Phase::Frame, time_.frameCount, time_.time, time_.unscaledTime);
    scheduler_.Step(RoutineRunner::Phase::Frame, time_.frameCount, time_.time, time_.unscaledTime);
    RunHooks(FrameHook::Tweens);

    RunLateUpdates();
    routines_.Step(RoutineRunner::Phase::EndOfFrame, time_.frameCount, time_.time, time_.unscaledTime);
    scheduler_.Step(RoutineRunner::Phase::EndOfFrame, time_.frameCount, time_.time, time_.unscaledTime);
    pools_->Step(time_.time);
    // Comes after late updates and end-of-frame routines, so an object destroyed without delay
    // during the frame can still be used by them.
    RunDestroys(false);
    CompactLists();
    RunHooks(FrameHook::Render);
}

void World::RunFrames(int n) {
    for (int i = 0; i < n; ++i) Step();
}

// The condition is tested before each step and once after the last, so it is tested even when
// maxFrames is 0.
bool World::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

void World::Pause(bool paused) {
    // A copy, since a handler may add components and grow the list during the walk.
    std::vector<Component*> list = components_;
    for (Component* c : list)
        if (c && !c->destroyed_ && c->enableCalled_) c->OnPause(paused);
}

// Quit hooks draw from the same counter as frame hooks, so an id is never shared between the two
// kinds.
int World::AddQuitHook(std::function<void()> fn) {
    quitHooks_.push_back({nextHookId_, std::move(fn)});
    return nextHookId_++;
}

void World::Quit() {
    // Only the first call has an effect, including when a quit handler calls Quit itself.
    if (quitting_) return;
    quitting_ = true;
    quitRequested_ = true;
    std::vector<Component*> list = components_;
    // Unlike Pause, this also reaches components that are disabled or inactive, as long as their
    // OnCreate has run.
    for (Component* c : list)
        if (c && !c->destroyed_ && c->created_) c->OnQuit();
    for (auto& [id, fn] : quitHooks_) fn();
    // Saved last, so values set by the handlers and hooks above are included.
    Prefs::Save();  // quitting always flushes the player's values
}

// ---------------------------------------------------------------- queries

bool World::Findable(const Component* c, bool includeInactive) const {
    return !c->destroyed_ && (includeInactive || c->gameObject_->activeInHierarchy_);
}

// With several objects of one name the one created first wins, since compaction keeps the list in
// creation order.
GameObject* World::FindObject(std::string_view name, bool includeInactive) const {
    for (GameObject* g : objects_)
        if (g && !g->destroyed_ && g->name_ == name && (includeInactive || g->activeInHierarchy_)) return g;
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The whole tree is meant, so the mark goes on the root; the ids of the objects below it stay
    // as they are.
    Transform* root = obj->transform_->root();
    root->gameObject().sceneId_ = 0;
}

// A negative sceneId returns the roots of all scenes, inactive ones included.
std::vector<GameObject*> World::RootObjects(int sceneId) const {
    std::vector<GameObject*> out;
    for (GameObject* g : objects_)
        if (g && !g->destroyed_ && !g->transform_->parent_ && (sceneId < 0 || g->sceneId_ == sceneId))
            out.push_back(g);
    return out;
}

}  // namespace engine
