#pragma once
// The single-instance bases of the game's managers.
//
// MonoSingleton<T>: a manager component. Instance() gives the registered one,
//   else the first live T in the loaded scenes, else a new T on a new hidden
//   object that lives across scene changes. Every creation step registers its
//   component, so the last one created wins.
// PersistentSingleton<T>: the first instance registers itself and its object
//   lives across scene changes; a later instance destroys its own component.
// Singleton<T>: a plain object made on first use.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace game {

namespace detail {
// The registered instance, else the first live one in the loaded scenes (which is registered).
template <class T>
T* FindSingleton(engine::Ref<T>& registered) {
    if (T* t = registered.Get()) return t;
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    if (T* found = w->FindFirst<T>()) {
        registered = engine::Ref<T>(found);
        return found;
    }
    return nullptr;
}
}  // namespace detail

template <class T>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* t = detail::FindSingleton(instance_)) return t;
        engine::World* w = engine::World::Current();
        if (!w) return nullptr;
        int scene = w->activeSceneId();
        w->SetActiveSceneId(0);
        engine::GameObject* host = w->CreateObject("");
        w->SetActiveSceneId(scene);
        T* made = host->AddComponent<T>();  // its creation step registers it
        instance_ = engine::Ref<T>(made);
        return made;
    }
    static bool HasInstance() { return static_cast<bool>(instance_); }

protected:
    void OnCreate() override { instance_ = engine::Ref<T>(static_cast<T*>(this)); }

private:
    static inline engine::Ref<T> instance_;
};

template <class T>
class PersistentSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* t = detail::FindSingleton(instance_)) return t;
        engine::World* w = engine::World::Current();
        if (!w) return nullptr;
        engine::GameObject* host = w->CreateObject(typeid(T).name());
        return host->AddComponent<T>();
    }

protected:
    void OnCreate() override {
        if (T* other = instance_.Get(); other && other != this) {
            world().Destroy(this);
            return;
        }
        instance_ = engine::Ref<T>(static_cast<T*>(this));
        world().DontDestroyOnLoad(&gameObject());
    }

private:
    static inline engine::Ref<T> instance_;
};

template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};

}  // namespace game
