/*
 * Stateless helpers that read one vector from a transform, change it and write the whole vector
 * back. The one-axis Set methods pass the current vector through WithX, WithY or WithZ, while the
 * one-axis Add methods call the three-axis Add of their group with 0 for the other two axes. The
 * groups differ just in the getter and setter they pair, and the two must match, or world values
 * would be written as local ones.
 */
#pragma once
// Per-axis writes of a transform's position, local position, local scale,
// Euler angles and local Euler angles. A Set of one axis writes that axis
// and keeps the other two; an Add adds to the current values.
#include "engine/Math.h"
#include "engine/Transform.h"

namespace game {

class TransformExtension {
public:
    static void SetPosition(engine::Transform& t, float x, float y, float z) { t.SetPosition({x, y, z}); }
    // Reads the position at the moment of the call and writes all three components back. Setting
    // two axes this way takes two reads and two writes, where SetPosition needs a single write.
    static void SetPositionX(engine::Transform& t, float x) { t.SetPosition(WithX(t.position(), x)); }
    static void SetPositionY(engine::Transform& t, float y) { t.SetPosition(WithY(t.position(), y)); }
    static void SetPositionZ(engine::Transform& t, float z) { t.SetPosition(WithZ(t.position(), z)); }
    // The sum is taken per component: from (1, 2, 3), adding (0.5, 0, -1) writes (1.5, 2, 2).
    static void AddPosition(engine::Transform& t, float x, float y, float z) {
        t.SetPosition(t.position() + engine::Vector3{x, y, z});
    }
    static void AddPositionX(engine::Transform& t, float x) { AddPosition(t, x, 0, 0); }
    static void AddPositionY(engine::Transform& t, float y) { AddPosition(t, 0, y, 0); }
    static void AddPositionZ(engine::Transform& t, float z) { AddPosition(t, 0, 0, z); }

    static void SetLocalPosition(engine::Transform& t, float x, float y, float z) { t.SetLocalPosition({x, y, z}); }
    static void SetLocalPositionX(engine::Transform& t, float x) { t.SetLocalPosition(WithX(t.localPosition(), x)); }
    static void SetLocalPositionY(engine::Transform& t, float y) { t.SetLocalPosition(WithY(t.localPosition(), y)); }
    static void SetLocalPositionZ(engine::Transform& t, float z) { t.SetLocalPosition(WithZ(t.localPosition(), z)); }
    static void AddLocalPosition(engine::Transform& t, float x, float y, float z) {
        t.SetLocalPosition(t.localPosition() + engine::Vector3{x, y, z});
    }
    static void AddLocalPositionX(engine::Transform& t, float x) { AddLocalPosition(t, x, 0, 0); }
    static void AddLocalPositionY(engine::Transform& t, float y) { AddLocalPosition(t, 0, y, 0); }
    static void AddLocalPositionZ(engine::Transform& t, float z) { AddLocalPosition(t, 0, 0, z); }

    static void SetLocalScale(engine::Transform& t, float x, float y, float z) { t.SetLocalScale({x, y, z}); }
    static void SetLocalScaleX(engine::Transform& t, float x) { t.SetLocalScale(WithX(t.localScale(), x)); }
    static void SetLocalScaleY(engine::Transform& t, float y) { t.SetLocalScale(WithY(t.localScale(), y)); }
    static void SetLocalScaleZ(engine::Transform& t, float z) { t.SetLocalScale(WithZ(t.localScale(), z)); }
    // Adds to the scale and does not multiply it: (2, 2, 2) plus (1, 0, 0) gives (3, 2, 2).
    // Nothing here clamps the sum, so a negative amount can take an axis to 0 or below.
    static void AddLocalScale(engine::Transform& t, float x, float y, float z) {
        t.SetLocalScale(t.localScale() + engine::Vector3{x, y, z});
    }
    static void AddLocalScaleX(engine::Transform& t, float x) { AddLocalScale(t, x, 0, 0); }
    static void AddLocalScaleY(engine::Transform& t, float y) { AddLocalScale(t, 0, y, 0); }
    static void AddLocalScaleZ(engine::Transform& t, float z) { AddLocalScale(t, 0, 0, z); }

    static void SetEulerAngles(engine::Transform& t, float x, float y, float z) { t.SetEulerAngles({x, y, z}); }
    // The y and z that are kept are whatever eulerAngles() returns now, which need not be the
    // numbers last passed to a setter.
    static void SetEulerAnglesX(engine::Transform& t, float x) { t.SetEulerAngles(WithX(t.eulerAngles(), x)); }
    static void SetEulerAnglesY(engine::Transform& t, float y) { t.SetEulerAngles(WithY(t.eulerAngles(), y)); }
    static void SetEulerAnglesZ(engine::Transform& t, float z) { t.SetEulerAngles(WithZ(t.eulerAngles(), z)); }
    // Adds angle by angle, which in general is not the same as applying a second rotation on top
    // of the first. The sum is not wrapped here: 350 plus 20 is handed over as 370.
    static void AddEulerAngles(engine::Transform& t, float x, float y, float z) {
        t.SetEulerAngles(t.eulerAngles() + engine::Vector3{x, y, z});
    }
    static void AddEulerAnglesX(engine::Transform& t, float x) { AddEulerAngles(t, x, 0, 0); }
    static void AddEulerAnglesY(engine::Transform& t, float y) { AddEulerAngles(t, 0, y, 0); }
    static void AddEulerAnglesZ(engine::Transform& t, float z) { AddEulerAngles(t, 0, 0, z); }

    static void SetLocalEulerAngles(engine::Transform& t, float x, float y, float z) {
        t.SetLocalEulerAngles({x, y, z});
    }
    static void SetLocalEulerAnglesX(engine::Transform& t, float x) {
        t.SetLocalEulerAngles(WithX(t.localEulerAngles(), x));
    }
    static void SetLocalEulerAnglesY(engine::Transform& t, float y) {
        t.SetLocalEulerAngles(WithY(t.localEulerAngles(), y));
    }
    static void SetLocalEulerAnglesZ(engine::Transform& t, float z) {
        t.SetLocalEulerAngles(WithZ(t.localEulerAngles(), z));
    }
    static void AddLocalEulerAngles(engine::Transform& t, float x, float y, float z) {
        t.SetLocalEulerAngles(t.localEulerAngles() + engine::Vector3{x, y, z});
    }
    static void AddLocalEulerAnglesX(engine::Transform& t, float x) { AddLocalEulerAngles(t, x, 0, 0); }
    static void AddLocalEulerAnglesY(engine::Transform& t, float y) { AddLocalEulerAngles(t, 0, y, 0); }
    static void AddLocalEulerAnglesZ(engine::Transform& t, float z) { AddLocalEulerAngles(t, 0, 0, z); }

private:
    // The vector comes in by value, so the transform stays unchanged until the caller passes the
    // result to a setter.
    static engine::Vector3 WithX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vector3 WithY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vector3 WithZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
};

}  // namespace game
