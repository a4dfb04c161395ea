#include "engine/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
// Bit for bit: the shortcuts must give the very floats of the full computation.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool SameLinear(const Affine& a, const Affine& b) {
    return SameBits(a.c0, b.c0) && SameBits(a.c1, b.c1) && SameBits(a.c2, b.c2);
}
}  // namespace

// Whether the two give their children the same linear part, rotation and scale.
bool Transform::SamePlacement(const Transform& a, const Transform& b) {
    return SameLinear(a.world_, b.world_) && SameBits(a.worldRot_, b.worldRot_) && SameBits(a.worldScale_, b.worldScale_);
}

void Transform::RecomputeSelf() {
    // The local rotation and scale part is kept: a parent's change recomputes
    // every child, whose own values mostly stay.
    if (!localValid_) {
        local_ = Affine::TRS(localPos_, localRot_, localScale_);
        localValid_ = true;
    } else {
        if (World::checkFrames) CheckLocal();
        local_.t = localPos_;
    }
    if (parent_) {
        world_ = parent_->world_ * local_;
        worldRot_ = parent_->worldRot_ * localRot_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        world_ = local_;
        worldRot_ = localRot_;
        worldScale_ = localScale_;
    }
    inverseValid_ = false;
}

void Transform::Recompute() {
    RecomputeSelf();
    RecomputeChildren();
}

void Transform::RecomputeChildren() {
    for (Transform* c : children_) c->Recompute();
}

// The full computation would give the same linear part, rotation and scale
// (each change of those recomputes the children), and its translation is
// the parent's matrix applied to localPos_, as here.
void Transform::RecomputeTranslation() {
    if (World::checkFrames) CheckLinear();
    world_.t = parent_ ? parent_->world_.Point(localPos_) : localPos_;
    inverseValid_ = false;
    MoveChildren();
}

void Transform::MoveChildren() {
    for (Transform* c : children_) c->RecomputeTranslation();
}

void Transform::CheckLocal() const {
    if (!SameLinear(Affine::TRS(localPos_, localRot_, localScale_), local_))
        World::ReportCheckFault("the kept local matrix of '" + gameObject().name() + "' is stale");
}

void Transform::CheckLinear() const {
    Affine local = Affine::TRS(localPos_, localRot_, localScale_);
    Affine full = parent_ ? parent_->world_ * local : local;
    Quaternion rot = parent_ ? parent_->worldRot_ * localRot_ : localRot_;
    Vector3 scale = parent_ ? Vector3::Scale(parent_->worldScale_, localScale_) : localScale_;
    if (!SameLinear(full, world_) || !SameBits(rot, worldRot_) || !SameBits(scale, worldScale_))
        World::ReportCheckFault("the world matrix of '" + gameObject().name() + "' is not what its values give");
}

const Affine& Transform::worldToLocal() const {
    if (!inverseValid_) {
        inverse_ = world_.Inverse();
        inverseValid_ = true;
    } else if (World::checkFrames) {
        Affine fresh = world_.Inverse();
        if (!SameLinear(fresh, inverse_) || !SameBits(fresh.t, inverse_.t))
            World::ReportCheckFault("the kept inverse of '" + gameObject().name() + "' is stale");
    }
    return inverse_;
}

void Transform::SetPosition(Vector3 p) {
    if (world_.t == p) return;
    localPos_ = parent_ ? parent_->worldToLocal().Point(p) : p;
    world_.t = p;  // exactly what was asked for
    inverseValid_ = false;
    MoveChildren();
}

void Transform::SetLocalPosition(Vector3 p) {
    if (localPos_ == p) return;
    localPos_ = p;
    RecomputeTranslation();
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? parent_->worldRot_.Inverse() * q : q);
}

void Transform::SetLocalRotation(Quaternion q) {
    if (localRot_ == q) return;
    localRot_ = q;
    localValid_ = false;
    Vector3 keep = world_.t;  // turning in place must not move the object by a rounding step
    Recompute();  // drops the kept inverse
    world_.t = keep;
}

void Transform::SetLocalScale(Vector3 s) {
    if (localScale_ == s) return;
    localScale_ = s;
    localValid_ = false;
    Vector3 keep = world_.t;
    Recompute();  // drops the kept inverse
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
    if (auto it = std::find(list.begin(), list.end(), this); it != list.end()) list.erase(it);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '" + gameObject().name() + "' cannot go under its own descendant");
        return;
    }
    GameObject& go = gameObject();
    Transform* oldParent = parent_;
    Vector3 pos = world_.t;
    Quaternion rot = worldRot_;
    Vector3 scale = worldScale_;
    int scene = newParent ? 0 : go.sceneId();
    Detach();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    } else {
        go.sceneId_ = scene;  // an object keeps its scene when it becomes a root
    }
    if (worldPositionStays) {
        const Quaternion oldLocalRot = localRot_;
        const Vector3 oldLocalScale = localScale_;
        if (parent_) {
            localRot_ = parent_->worldRot_.Inverse() * rot;
            Vector3 ps = parent_->worldScale_;
            localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                           ps.z != 0 ? scale.z / ps.z : scale.z};
        } else {
            localRot_ = rot;
            localScale_ = scale;
            localPos_ = pos;
        }
        // A move between parents placed alike, keeping the local rotation and
        // scale (a piece going from cell to cell), keeps the linear part.
        const bool keepsLinear = oldParent && parent_ && SamePlacement(*oldParent, *parent_) &&
                                 SameBits(oldLocalRot, localRot_) && SameBits(oldLocalScale, localScale_);
        if (keepsLinear) {
            // The matrix stays as it was, and with it the kept inverse.
            if (World::checkFrames) CheckLinear();
        } else {
            localValid_ = false;
            RecomputeSelf();
        }
        if (parent_) localPos_ = parent_->worldToLocal().Point(pos);
        world_.t = pos;
        // The children are placed once, from the final matrix.
        if (keepsLinear)
            MoveChildren();
        else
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
