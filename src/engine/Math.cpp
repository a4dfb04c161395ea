#include "engine/Math.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 a = axis.Normalized();
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(Vector3 deg) {
    // z first, then x, then y (the usual order of 2D-first game engines).
    if (deg.x == 0 && deg.y == 0) {
        float h = deg.z * kDeg2Rad * 0.5f;
        return {0, 0, std::sin(h), std::cos(h)};
    }
    Quaternion qx = AngleAxis(deg.x, {1, 0, 0});
    Quaternion qy = AngleAxis(deg.y, {0, 1, 0});
    Quaternion qz = AngleAxis(deg.z, {0, 0, 1});
    return qy * qx * qz;
}

static float wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    if (r >= 360.f) r -= 360.f;
    return r;
}

Vector3 Quaternion::EulerAngles() const {
    if (x == 0 && y == 0) return {0, 0, wrap360(2.f * std::atan2(z, w) * kRad2Deg)};
    // Inverse of R = Ry * Rx * Rz.
    float sinx = 2.f * (w * x - y * z);
    sinx = std::clamp(sinx, -1.f, 1.f);
    float ex = std::asin(sinx);
    float ey, ez;
    if (std::fabs(sinx) < 0.9999f) {
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
    } else {
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
        ez = 0;
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Affine Affine::Inverse() const {
    // Rows of the inverse of the linear part are cross products of its columns.
    Vector3 r0 = Vector3::Cross(c1, c2);
    Vector3 r1 = Vector3::Cross(c2, c0);
    Vector3 r2 = Vector3::Cross(c0, c1);
    float det = Vector3::Dot(c0, r0);
    Affine inv;
    if (std::fabs(det) < 1e-12f) {
        // A zero scale has no inverse; keep translation-only so callers stay finite.
        inv.t = -t;
        return inv;
    }
    float id = 1.f / det;
    r0 *= id;
    r1 *= id;
    r2 *= id;
    inv.c0 = {r0.x, r1.x, r2.x};
    inv.c1 = {r0.y, r1.y, r2.y};
    inv.c2 = {r0.z, r1.z, r2.z};
    inv.t = -(inv.Direction(t));
    return inv;
}

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
