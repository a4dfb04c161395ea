/*
 * Tests whether a world point falls inside a box or a circle, reading the transform at each query,
 * so nothing needs refreshing when an object moves. Enabling a collider adds it to the world's
 * Physics2DState and disabling it takes it out again.
 */
#include "engine/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

namespace {
uint64_t NextColliderIndex() {
    static uint64_t next = 0;
    return ++next;
}
}  // namespace

Collider2D::Collider2D() : creation_(NextColliderIndex()) {}

void Collider2D::OnEnable() { world().Service<Physics2DState>().Add(this); }

void Collider2D::OnDisable() {
    if (auto* state = world().FindService<Physics2DState>()) state->Remove(this);
}

Vector2 Collider2D::Scale2D() const {
    Vector3 s = transform().lossyScale();
    return {s.x, s.y};
}

Vector2 Collider2D::WorldCenter() const {
    const Transform& t = transform();
    Vector2 s = Scale2D();
    Vector3 off{offset.x * s.x, offset.y * s.y, 0};
    Quaternion q = t.rotation();
    if (!q.IsIdentity()) off = q * off;
    Vector3 p = t.position();
    return {p.x + off.x, p.y + off.y};
}

// Undoes the rotation but not the scale: the result is still in world units, so it is compared
// with scaled sizes.
Vector2 Collider2D::LocalDelta(Vector2 worldPoint) const {
    Vector2 c = WorldCenter();
    Vector3 d{worldPoint.x - c.x, worldPoint.y - c.y, 0};
    Quaternion q = transform().rotation();
    if (!q.IsIdentity()) d = q.Inverse() * d;
    return {d.x, d.y};
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    Vector2 s = Scale2D();
    float hx = std::fabs(size.x * s.x) * 0.5f;
    float hy = std::fabs(size.y * s.y) * 0.5f;
    // Negated so that a NaN size fails along with zero.
    if (!(hx > 0 && hy > 0)) return false;
    Vector2 d = LocalDelta(worldPoint);
    return std::fabs(d.x) <= hx && std::fabs(d.y) <= hy;
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
    Vector2 s = Scale2D();
    // Radius 0.5 under scale (-2, 1) gives r = 1, as mirroring does not matter.
    float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    if (!(r > 0)) return false;
    Vector2 c = WorldCenter();
    return (worldPoint - c).SqrMagnitude() <= r * r;
}

}  // namespace engine
