#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void Transform::Recompute() {
    Affine local = Affine::TRS(localPos_, localRot_, localScale_);
    if (parent_) {
        world_ = parent_->world_ * local;
        worldRot_ = parent_->worldRot_ * localRot_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        world_ = local;
        worldRot_ = localRot_;
        worldScale_ = localScale_;
    }
    RecomputeChildren();
}

void Transform::RecomputeChildren() {
    for (Transform* c : children_) c->Recompute();
}

void Transform::SetPosition(Vector3 p) {
    if (world_.t == p) return;
    localPos_ = parent_ ? parent_->world_.Inverse().Point(p) : p;
    world_.t = p;  // exactly what was asked for
    RecomputeChildren();
}

void Transform::SetLocalPosition(Vector3 p) {
    if (localPos_ == p) return;
    localPos_ = p;
    Recompute();
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->worldRot_.Inverse() * q : q);
}

void Transform::SetLocalRotation(Quaternion q) {
    if (localRot_ == q) return;
    localRot_ = q;
    Vector3 keep = world_.t;  // turning in place must not move the object by a rounding step
    Recompute();
    world_.t = keep;
}

void Transform::SetLocalScale(Vector3 s) {
    if (localScale_ == s) return;
    localScale_ = s;
    Vector3 keep = world_.t;
    Recompute();
    world_.t = keep;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::Detach() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + gameObject().name() + "' cannot go under its own descendant");
        return;
    }
    GameObject& go = gameObject();
    Vector3 pos = world_.t;
    Quaternion rot = worldRot_;
    Vector3 scale = worldScale_;
    int scene = go.sceneId();
    Detach();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    } else {
        go.sceneId_ = scene;  // an object keeps its scene when it becomes a root
    }
    if (worldPositionStays) {
        if (parent_) {
            localRot_ = parent_->worldRot_.Inverse() * rot;
            Vector3 ps = parent_->worldScale_;
            localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                           ps.z != 0 ? scale.z / ps.z : scale.z};
            Recompute();
            localPos_ = parent_->world_.Inverse().Point(pos);
        } else {
            localRot_ = rot;
            localScale_ = scale;
            localPos_ = pos;
            Recompute();
        }
        world_.t = pos;
        RecomputeChildren();
    } else {
        Recompute();
    }
    bool parentActive = parent_ ? parent_->gameObject().activeInHierarchy() : true;
    go.world().RefreshActive(&go, parentActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t cut = path.find('/');
        std::string_view name = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

}  // namespace engine
