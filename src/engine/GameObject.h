/*
 * Declares the object that ties components, a transform and a world together, with the component
 * lookups as templates. AddComponent builds a component and hands it to Attach, which passes
 * ownership to the world and records a plain pointer. The lookups scan that list in attach order,
 * skip destroyed entries and match types through detail::ComponentCast; the child searches recurse
 * over transforms, and the parent search walks up them.
 */
#pragma once
// A named object in a scene: a Transform, components and children.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    // The object's own switch; activeInHierarchy() also reflects its ancestors and is what child
    // searches and broadcasts test.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    // Read from the root of the hierarchy, so it follows the object when it is moved under another
    // root.
    int sceneId() const;
    bool isPendingDestroy() const { return pendingDestroy_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // Returns the first match in attach order, or null; the object itself may be inactive.
    template <class T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (!c->destroyed_)
                if (auto* t = detail::ComponentCast<T>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (!c->destroyed_)
                if (auto* t = detail::ComponentCast<T>(c)) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // May still hold components already marked destroyed, which the lookups above skip.
    const std::vector<Component*>& components() const { return components_; }

    // Calls the handler registered under name on every component of this object.
    bool SendMessage(std::string_view name, const std::any& arg = {});
    // The same for this object and every active descendant.
    bool BroadcastMessage(std::string_view name, const std::any& arg = {});

    GameObject* CreateChild(std::string name);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    Component* Attach(std::unique_ptr<Component> c);

    std::string name_;
    std::string tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    // Tested by SetActive, while isPendingDestroy() reads the separate pendingDestroy_ flag, so an
    // object that is only pending can still change its activity.
    bool destroyed_ = false;
    int sceneId_ = 0;
    size_t listIndex_ = 0;
    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<Component*> components_;
    // The transform lives inside its object: one allocation for the pair, and
    // side by side in memory; the world's slot table names it without owning it.
    Transform ownTransform_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, which empties owned.
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
}

// Shared by both child searches. An inactive object is pruned with its whole subtree unless
// includeInactive is set. With firstOnly, out must start empty, since a non-empty out is what
// stops the walk at the outer levels of the recursion.
template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (Component* c : components_) {
        if (c->destroyed_) continue;
        if (auto* t = detail::ComponentCast<T>(c)) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_->children()) {
        child->gameObject().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

// Starts at this object, then goes up to the root; inactive objects are searched too.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

// Defined here because it needs the complete GameObject.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
