#pragma once
// Shapes for 2D hit tests: what lies under a point (a tap on the board, a
// piece under the finger). There is no simulation; colliders only answer
// point queries, directly or through Physics2D.
//
// A collider takes part while its object is active in the hierarchy and the
// collider is enabled. Shapes follow the object's world position, its lossy
// scale (the product of the local scales up the hierarchy) and its rotation
// about z; tilts about x or y are ignored. The offset is in the object's local
// units, so it scales and turns with the object. Points on the edge count as
// inside. A zero scale makes an empty shape.
#include <cstddef>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Physics2DState;

class Collider2D : public Component {
public:
    Collider2D();

    Vector2 offset{};
    // Marks a zone rather than a solid; point queries see triggers unless
    // Physics2D::SetQueriesHitTriggers(false).
    bool isTrigger = false;

    virtual bool OverlapPoint(Vector2 worldPoint) const = 0;
    // The offset point in world space.
    Vector2 WorldCenter() const;
    // Creation sequence, the last tie-break of hit tests; a pool's reuse keeps it.
    uint64_t creationIndex() const { return creation_; }

protected:
    bool WantsUpdate() const override { return false; }
    // Registration with the world's query list; sealed so a subclass cannot skip it.
    void OnEnable() final;
    void OnDisable() final;
    // The object's lossy scale in x and y.
    Vector2 Scale2D() const;
    // worldPoint relative to the world center, in the unrotated frame of the object.
    Vector2 LocalDelta(Vector2 worldPoint) const;

private:
    friend class Physics2DState;
    uint64_t creation_;
    size_t queryIndex_ = static_cast<size_t>(-1);
};

// An axis-aligned box in the object's frame: size in local units, centered on offset.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    bool OverlapPoint(Vector2 worldPoint) const override;
};

// A circle centered on offset. Under a non-uniform scale it stays a circle,
// with the radius scaled by the larger of |scale.x| and |scale.y|.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    bool OverlapPoint(Vector2 worldPoint) const override;
};

}  // namespace engine
