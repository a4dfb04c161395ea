#pragma once
// Signed distances to simple 2D shapes: negative inside, positive outside,
// in the units of the point (the art uses a box of -1..1 on its short side,
// y up). Unions take the minimum, a cut-out the maximum with the negation.
#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace window::sdf {

using engine::Vector2;

inline float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(Vector2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline float Sign(float v) { return v < 0 ? -1.f : 1.f; }

inline float Circle(Vector2 p, float r) { return Len(p) - r; }

// A box of half extents (hx, hy) with corners rounded by r.
inline float RoundBox(Vector2 p, float hx, float hy, float r) {
    r = std::min({r, hx, hy});
    float qx = std::fabs(p.x) - hx + r, qy = std::fabs(p.y) - hy + r;
    float outside = Len({std::max(qx, 0.f), std::max(qy, 0.f)});
    return outside + std::min(std::max(qx, qy), 0.f) - r;
}

inline float Diamond(Vector2 p, float r) { return (std::fabs(p.x) + std::fabs(p.y) - r) * 0.70710678f; }

// A hexagon with a flat top and bottom and corners left and right; r is the
// distance to the flat sides (the corners lie at r / cos 30 degrees).
inline float Hexagon(Vector2 p, float r) {
    const float kx = -0.866025404f, ky = 0.5f, kz = 0.577350269f;
    p = {std::fabs(p.x), std::fabs(p.y)};
    float d = 2 * std::min(kx * p.x + ky * p.y, 0.f);
    p = {p.x - d * kx, p.y - d * ky};
    Vector2 q{p.x - std::clamp(p.x, -kz * r, kz * r), p.y - r};
    return Len(q) * Sign(q.y);
}

// A five-pointed star, point up: r to the tips, rf the inner radius as a fraction of r.
inline float Star5(Vector2 p, float r, float rf) {
    const Vector2 k1{0.809016994f, -0.587785252f};
    const Vector2 k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    float d1 = 2 * std::max(Dot(k1, p), 0.f);
    p = {p.x - d1 * k1.x, p.y - d1 * k1.y};
    float d2 = 2 * std::max(Dot(k2, p), 0.f);
    p = {p.x - d2 * k2.x, p.y - d2 * k2.y};
    p.x = std::fabs(p.x);
    p.y -= r;
    Vector2 ba{rf * -k1.y, rf * k1.x - 1};
    float h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.f, r);
    Vector2 q{p.x - ba.x * h, p.y - ba.y * h};
    return Len(q) * Sign(p.y * ba.x - p.x * ba.y);
}

// An equilateral triangle, point up, its centroid at the origin; r is half a side.
inline float Triangle(Vector2 p, float r) {
    const float k = 1.7320508f;
    p.x = std::fabs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0) p = {(p.x - k * p.y) / 2, (-k * p.x - p.y) / 2};
    p.x -= std::clamp(p.x, -2 * r, 0.f);
    return -Len(p) * Sign(p.y);
}

// Distance to the segment a-b, minus a half thickness.
inline float Segment(Vector2 p, Vector2 a, Vector2 b, float halfThickness) {
    Vector2 pa = p - a, ba = b - a;
    float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f), 0.f, 1.f);
    return Len(pa - ba * h) - halfThickness;
}

// An ellipse of half axes a and b (an approximation that is exact enough for edges).
inline float Ellipse(Vector2 p, float a, float b) {
    float m = std::min(a, b);
    return (Len({p.x / a, p.y / b}) - 1) * m;
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Cut(float a, float b) { return std::max(a, -b); }

}  // namespace window::sdf
