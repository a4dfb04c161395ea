#pragma once
// Base of every behaviour attached to a GameObject.
//
// Lifecycle, all called by the world:
//   OnCreate, OnEnable  at once when added to an active object (or when the
//                       object first becomes active)
//   OnStart             deferred to just before the first OnUpdate, so a caller
//                       can fill a freshly made object first
//   OnUpdate, OnLateUpdate   every frame while active and enabled
//   OnDisable, OnDestroy     on deactivation / destruction (end of frame)
//   OnSpawn, OnDespawn       when a pool hands the object out / takes it back
//   OnPause(bool), OnQuit
#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const { return *transform_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    bool created() const { return created_; }
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    // Routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

    // Named messages: handlers this component answers to, for SendMessage and Invoke by name.
    using MessageHandler = std::function<void(const std::any&)>;
    void RegisterMessage(std::string name, MessageHandler handler);
    void RegisterMessage(std::string name, std::function<void()> handler);
    bool HandleMessage(std::string_view name, const std::any& arg);
    bool HasMessage(std::string_view name) const;

    // Delayed calls in scaled seconds, cancellable by name.
    void Invoke(std::string name, float delay);  // calls the registered message of that name
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delay, float rate);
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    // The base's own call tells the world that this component has no late
    // update, and the world stops calling it: an override never calls it.
    virtual void OnLateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnSpawn() {}
    virtual void OnDespawn() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    // False for components that never need the per-frame calls (saves time on large boards).
    virtual bool WantsUpdate() const { return true; }

private:
    friend class World;
    friend class GameObject;
    friend class Pool;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, fixed for its life
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool startQueued_ = false;
    size_t listIndex_ = 0;
    size_t updateIndex_ = SIZE_MAX;
    size_t lateIndex_ = SIZE_MAX;  // in the world's late-update list
    bool noLateUpdate_ = false;    // its late update is the base's, found by calling it
    std::vector<uint64_t> routineIds_;
    std::unordered_map<std::string, MessageHandler> messages_;
};

namespace detail {

// dynamic_cast<T*> of a component, its answer kept per (dynamic type, T): a
// dynamic type fixes where its T part sits, so a later cast of an object of
// that type is an addition. A dynamic cast compares type names and costs far
// more; component lookups by type are everywhere in building a board.
struct CastSlot {
    const std::type_info* from = nullptr;
    const std::type_info* to = nullptr;
    std::ptrdiff_t offset = 0;
};
inline constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
inline constexpr size_t kCastSlots = 256;
inline thread_local CastSlot g_castCache[kCastSlots];

template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        const std::type_info* from = &typeid(*c);
        const std::type_info* to = &typeid(T);
        const uint64_t h = reinterpret_cast<uintptr_t>(from) * 0x9E3779B97F4A7C15ull ^
                           reinterpret_cast<uintptr_t>(to) * 0xC2B2AE3D27D4EB4Full;
        CastSlot& slot = g_castCache[(h >> 48) % kCastSlots];
        if (slot.from == from && slot.to == to)
            return slot.offset == kNoCast ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
        T* t = dynamic_cast<T*>(c);
        slot = {from, to, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNoCast};
        return t;
    }
}

}  // namespace detail

}  // namespace engine
