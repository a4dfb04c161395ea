#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// The world position is kept exactly as it was last set: writing a world
// position and reading it back gives the same floats, whatever the parents.
// Game code relies on this (a piece is at rest when its position equals its
// cell's). Local values are derived from it, and a parent's move recomputes
// the children from their local values.
//
// The linear part of the world matrix (and the world rotation and scale) is
// always what the parent's and the local values give, so a move that leaves
// them alone recomputes only translations down the tree. The matrix of the
// local rotation and scale, and the world-to-local matrix, are kept until
// what they come from changes. In check mode (World::checkFrames) each
// shortcut is compared with the full computation.
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Transform final : public Component {
public:
    Vector3 position() const { return world_.t; }
    void SetPosition(Vector3 p);
    Vector3 localPosition() const { return localPos_; }
    void SetLocalPosition(Vector3 p);

    Quaternion rotation() const { return worldRot_; }
    void SetRotation(Quaternion q);
    Quaternion localRotation() const { return localRot_; }
    void SetLocalRotation(Quaternion q);
    Vector3 eulerAngles() const { return worldRot_.EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 localEulerAngles() const { return localRot_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 lossyScale() const { return worldScale_; }

    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world placement; otherwise the local values stay.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    bool IsChildOf(const Transform* other) const;  // true for itself too

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    Vector3 TransformPoint(Vector3 local) const { return world_.Point(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocal().Point(world); }
    Vector3 TransformDirection(Vector3 local) const { return worldRot_ * local; }
    const Affine& localToWorld() const { return world_; }
    const Affine& worldToLocal() const;  // the inverse of localToWorld

protected:
    bool WantsUpdate() const override { return false; }

private:
    friend class World;
    friend class GameObject;
    void Recompute();           // world from local, then the children
    void RecomputeChildren();
    void RecomputeSelf();         // world from local for this transform alone
    void RecomputeTranslation();  // only the parent's translation, or localPos_, changed
    void MoveChildren();          // only this translation changed
    void CheckLinear() const;     // check mode: the linear part is what the full computation gives
    void CheckLocal() const;      // check mode: the kept local matrix is what the local values give
    static bool SamePlacement(const Transform& a, const Transform& b);
    void Detach();

    Vector3 localPos_{};
    Quaternion localRot_{};
    Vector3 localScale_{1, 1, 1};
    Affine world_{};
    Quaternion worldRot_{};
    Vector3 worldScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Affine local_{};                     // from localRot_ and localScale_; its t is set at each use
    bool localValid_ = false;            // cleared at every change of localRot_ or localScale_
    mutable Affine inverse_{};
    mutable bool inverseValid_ = false;  // cleared at every change of world_
};

}  // namespace engine
