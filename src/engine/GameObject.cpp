// GameObject methods; creation, activity changes and destruction go through the world (World.cpp).
#include "engine/GameObject.h"

#include "engine/World.h"

namespace engine {

// Ownership moves to the world; components_ keeps plain pointers. The back pointers are set before
// Register and the list entry before ComponentAdded, so by then the component can reach its object
// and be found on it.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->transform_ = transform_;
    world_->Register(std::move(c));
    components_.push_back(raw);
    world_->ComponentAdded(raw);
    return raw;
}

GameObject* GameObject::CreateChild(std::string name) { return world_->CreateObject(std::move(name), transform_); }

int GameObject::sceneId() const {
    // Only the root's sceneId_ counts; a child's own copy is not consulted.
    const Transform* t = transform_;
    while (t->parent_) t = t->parent_;
    return t->gameObject().sceneId_;
}

// ---------------------------------------------------------------- activity

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    activeSelf_ = on;
    const Transform* p = transform_->parent_;
    // A root counts as having an active parent.
    world_->RefreshActive(this, p ? p->gameObject().activeInHierarchy_ : true);
}

// ---------------------------------------------------------------- messages

bool GameObject::SendMessage(std::string_view name, const std::any& arg) {
    bool handled = false;
    // Iterates a copy because a handler may add or remove components.
    std::vector<Component*> list = components_;
    for (Component* c : list)
        if (!c->destroyed_ && c->HandleMessage(name, arg)) handled = true;
    return handled;
}

bool GameObject::BroadcastMessage(std::string_view name, const std::any& arg) {
    bool handled = SendMessage(name, arg);
    // Copied after this object's handlers ran, so children they added are included; an inactive
    // child is skipped with its whole subtree.
    std::vector<Transform*> kids = transform_->children_;
    for (Transform* t : kids)
        if (t->gameObject().activeInHierarchy_ && t->gameObject().BroadcastMessage(name, arg)) handled = true;
    return handled;
}

}  // namespace engine
