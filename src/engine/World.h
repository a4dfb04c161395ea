#pragma once
// The world owns every object and runs the frame loop.
//
// One frame (Step), always in this order:
//   1. time advances (unscaled by the step, scaled by timeScale); frame count +1
//   2. input hooks (the window or a test feeds this frame's input)
//   3. scene loads requested earlier complete (their builders run now)
//   4. pending OnStart calls, in creation order (starts queued by a start run too)
//   5. OnUpdate of every started, active, enabled component, in creation order;
//      components added during this phase wait for the next frame
//   6. delayed calls (Invoke) that are due
//   7. component routines whose wait is over, in start order
//   8. the global scheduler's routines
//   9. tween hooks
//  10. OnLateUpdate, in creation order (only components whose class has one:
//      the base's first call takes a component off the late list)
//  11. end-of-frame waits resume
//  12. delayed pool despawns that are due
//  13. deferred destruction: OnDisable, OnDestroy, then the memory goes
//  14. end-of-frame hooks (drawing)
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class Pools;
class SceneManager;

enum class FrameHook { Input, Tweens, Render };

// A per-world system (tweens, input, sound, ...), made on first use through
// World::Service<T>() with a constructor taking World&; destroyed with the
// world after every object, newest first.
class WorldService {
public:
    virtual ~WorldService() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game code and Ref handles talk to: the newest world still
    // alive, or null when none is. While a world is being destroyed it is the
    // current one, so that its objects' last calls and its routines' frames
    // resolve their handles in it; after that the newest remaining world is.
    static World* Current();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Builds a registered template; null (with a log line) when the name is unknown.
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);

    // Deferred to the end of the frame, or to the end of the frame in which delay seconds have passed.
    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c, float delay = 0);
    void DestroyImmediate(GameObject* obj);

    void Step();          // one frame of 1/targetFrameRate
    void Step(float dt);  // one frame of dt unscaled seconds
    void StepSeconds(double dt);
    void RunFrames(int n);
    bool StepUntil(const std::function<bool()>& done, int maxFrames);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    // Where real time comes from; headless it is the simulated unscaled time.
    void SetRealTimeSource(std::function<double()> source) { realTime_ = std::move(source); }

    RoutineRunner& routines() { return routines_; }
    RoutineRunner& scheduler() { return scheduler_; }
    Pools& pools() { return *pools_; }
    SceneManager& scenes() { return *scenes_; }

    template <class T>
    T& Service() {
        static_assert(std::is_base_of_v<WorldService, T>, "services derive from WorldService");
        const void* key = ServiceKey<T>();
        for (auto& [k, svc] : services_)
            if (k == key) return static_cast<T&>(*svc);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        services_.emplace_back(key, std::move(made));
        return ref;
    }
    template <class T>
    T* FindService() const {
        const void* key = ServiceKey<T>();
        for (auto& [k, svc] : services_)
            if (k == key) return static_cast<T*>(svc.get());
        return nullptr;
    }

    int AddHook(FrameHook where, std::function<void()> fn);
    void RemoveHook(int id);

    void Pause(bool paused);
    // Runs every OnQuit and the quit hooks (the preference flush among them).
    void Quit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    int AddQuitHook(std::function<void()> fn);

    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && Findable(c, includeInactive))
                if (auto* t = detail::ComponentCast<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (c && Findable(c, includeInactive))
                if (auto* t = detail::ComponentCast<T>(c)) out.push_back(t);
        return out;
    }
    GameObject* FindObject(std::string_view name, bool includeInactive = false) const;
    std::vector<GameObject*> RootObjects(int sceneId = -1) const;

    // Moves a root object into the first scene ("Main"), which is never unloaded,
    // so it lives across scene changes.
    void DontDestroyOnLoad(GameObject* obj);

    int64_t objectCount() const { return liveObjects_; }
    int activeSceneId() const { return activeScene_; }
    void SetActiveSceneId(int id) { activeScene_ = id; }

    // Internal: the slot table behind Ref handles.
    Object* Resolve(uint32_t slot, uint64_t serial) const {
        if (slot >= slots_.size()) return nullptr;
        const detail::HandleSlot& s = slots_[slot];
        return s.serial == serial ? s.ptr : nullptr;
    }
    // Gives an object tree new serials: handles to its previous use read empty.
    void Renew(GameObject* obj);

    // Check mode (tests): each frame, before the late updates, every world
    // compares its late list with the updatables it was kept from; each
    // difference is logged and counted, for the whole process.
    static inline bool checkFrames = false;
    static int CheckFaults() { return checkFaults_; }
    static void ReportCheckFault(const std::string& what);
    // Off (a test's reference): late updates walk every updatable component,
    // as the loop did before the late list.
    void UseLateList(bool on) { useLateList_ = on; }
    // Components on the late list: those not yet known to have no late update.
    size_t LateListCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Pool;

    struct Hook {
        int id;
        FrameHook where;
        std::function<void()> fn;
    };
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        std::string name;
        double due;
        double interval;  // < 0: once
        std::function<void()> fn;
        bool byName;
        bool cancelled = false;
    };

    uint32_t Register(std::unique_ptr<Object> obj);
    uint32_t Bind(Object* obj);  // a slot for an object owned by another (an object's transform)
    void Unregister(Object* obj);
    void ComponentAdded(Component* c);
    void Activate(GameObject* obj);         // hierarchy became active
    void Deactivate(GameObject* obj);       // hierarchy became inactive
    void RefreshActive(GameObject* obj, bool parentActive);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void DropLateUpdate(Component* c);
    static bool Live(const Component* c) { return c->started_ && c->enableCalled_ && !c->destroyed_; }
    void RefreshLive(Component* c);  // after any of the three changed
    void ForgetComponent(Component* c);  // off every per-frame list
    void RunLateUpdates();
    void CheckLateList();
    void QueueStart(Component* c);
    void RunStarts();
    void RunDestroys(bool all);
    void DestroyTree(GameObject* obj, std::vector<Object*>& freed);
    void DestroyOneComponent(Component* c, std::vector<Object*>& freed);
    void RunInvokes();
    void RunHooks(FrameHook where);
    bool Findable(const Component* c, bool includeInactive) const;
    void CompactLists();

    static void UpdateCurrent();
    // Points the inline handle table at this world's slots when it is current.
    void PublishHandles() const;
    static World* current_;
    // Parallel tables: what handles read, and what the world owns.
    std::vector<detail::HandleSlot> slots_;
    std::vector<std::unique_ptr<Object>> owned_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Component*> components_;  // creation order, null where removed
    std::vector<Component*> updatables_;  // the subset with per-frame calls
    // The updatables not yet known to lack a late update, in the same order.
    std::vector<Component*> lateUpdatables_;
    // Beside each list: whether its entry gets its call now (started, enabled
    // on an active object, not destroyed), so the loops read no other component.
    std::vector<uint8_t> updateLive_;
    std::vector<uint8_t> lateLive_;
    std::vector<GameObject*> objects_;    // creation order, null where removed
    std::vector<Component*> pendingStart_;
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<InvokeEntry> invokes_;
    // Each hook in a place of its own: one running stays put while others
    // are added, and one removed while hooks run is freed once none runs.
    std::vector<std::unique_ptr<Hook>> hooks_;
    std::vector<std::unique_ptr<Hook>> retiredHooks_;
    int hooksRunning_ = 0;
    std::vector<std::pair<int, std::function<void()>>> quitHooks_;
    int nextHookId_ = 1;
    int64_t liveObjects_ = 0;
    int activeScene_ = 0;
    bool quitRequested_ = false;
    bool quitting_ = false;
    bool inDestroy_ = false;
    bool listsDirty_ = false;
    bool lateDirty_ = false;
    bool useLateList_ = true;
    static inline int checkFaults_ = 0;
    TimeState time_;
    std::function<double()> realTime_;
    RoutineRunner routines_{"routines"};
    RoutineRunner scheduler_{"scheduler"};
    std::unique_ptr<Pools> pools_;
    std::unique_ptr<SceneManager> scenes_;
    // One address per service type: a pointer compare, no type-name compare.
    template <class T>
    static const void* ServiceKey() {
        static const char key = 0;
        return &key;
    }
    std::vector<std::pair<const void*, std::unique_ptr<WorldService>>> services_;
};

}  // namespace engine
