/*
 * Provides the arithmetic for placing and turning things in space. A position, rotation and scale
 * are folded into an Affine by TRS, affines are chained by multiplication, and points or
 * directions are then sent through the result. The rotation enters as a quaternion whose turned
 * and scaled axes become the matrix columns. The types are plain values with no shared state.
 * Angles are degrees at the interface and become radians only for the trigonometry.
 */
#pragma once
// Small value types of the platform: vectors, rotations, colours, rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    float SqrMagnitude() const { return x * x + y * y; }
    // Gives a vector of length 1, or zero when the length is 1e-5 or less, so nothing is divided
    // by a tiny number. {3, 4} has length 5 and becomes {0.6, 0.8}. Callers must be ready for the
    // zero result.
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15. Pass t through Clamp01 first when
    // overshoot is unwanted.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed wherever a Vector3 is expected and lands on z = 0. The
    // way back is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Exact comparison: a piece is at rest only when it sits exactly on its cell.
    constexpr bool operator==(const Vector3&) const = default;
    constexpr explicit operator Vector2() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: x cross y is +z, and swapping the arguments flips the sign. Affine::Inverse
    // relies on this order for the sign of its determinant.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Rotation as a unit quaternion; Euler angles in degrees, applied z, then x, then y.
struct Quaternion {
    // The default is the identity rotation, not all zeros. Inverse and the rotation of vectors
    // hold only while the four parts have unit length.
    float x = 0, y = 0, z = 0, w = 1;
    // Compares components, not rotations: q and its negation turn a vector the same way but are
    // unequal here.
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion Euler(Vector3 deg);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    // The axis may have another length than 1, as it is normalized first. Half the angle goes into
    // the parts: 90 degrees about z gives z and w of about 0.7071.
    static Quaternion AngleAxis(float deg, Vector3 axis);
    // Angles can differ from those given to Euler: z = -90 comes back as 270. Close to x = 90 or
    // 270, y and z turn about the same line, so z is reported as 0 and y carries the whole turn.
    Vector3 EulerAngles() const;  // each in [0, 360)
    // Flipping the vector part undoes the rotation only for a unit quaternion; no division by the
    // length is made.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // In a * b the right-hand rotation acts first, which is why Euler multiplies qy * qx * qz to
    // apply z first.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
    bool IsIdentity() const { return x == 0 && y == 0 && z == 0 && w == 1; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Alpha takes part in the arithmetic like the other channels: white times 0.5 is also half
    // transparent. Nothing is clamped, so sums and differences can leave 0 to 1, and Lerp needs
    // the negative differences.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    // The low edges are inside and the high edges outside, so rectangles laid side by side do not
    // both claim a point on their shared edge. With x = 0 and width = 10, 0 is in and 10 is out; a
    // zero width or height contains nothing.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

// Affine transform: a 3x3 linear part (columns) and a translation.
struct Affine {
    // Each column is where that unit axis ends up, so the defaults form the identity.
    Vector3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}, t{0, 0, 0};
    static Affine TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    Vector3 Point(Vector3 p) const { return c0 * p.x + c1 * p.y + c2 * p.z + t; }
    // Leaves the translation out, as an offset or axis has no position to move.
    Vector3 Direction(Vector3 d) const { return c0 * d.x + c1 * d.y + c2 * d.z; }
    Affine operator*(const Affine& o) const;
    // When the determinant is under 1e-12 in size, the result is just the negated translation with
    // an identity linear part, so it does not undo the transform.
    Affine Inverse() const;
};

// Inline: transforms compose these for every object a change reaches.
inline Vector3 Quaternion::operator*(Vector3 v) const {
    // Same result as q * v * q.Inverse() for a unit q, with fewer multiplications. For 90 degrees
    // about z and v = {1, 0, 0}: t is {0, 1.414, 0}, t * w adds {0, 1, 0}, the last cross product
    // adds {-1, 0, 0}, and the sum is {0, 1, 0}.
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * w + Vector3::Cross(u, t);
}

// The result scales first, then rotates, then moves. The identity test is exact and only saves
// work, as the general branch gives the same columns for that rotation.
inline Affine Affine::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    Affine a;
    if (rot.IsIdentity()) {
        a.c0 = {scale.x, 0, 0};
        a.c1 = {0, scale.y, 0};
        a.c2 = {0, 0, scale.z};
    } else {
        a.c0 = rot * Vector3{1, 0, 0} * scale.x;
        a.c1 = rot * Vector3{0, 1, 0} * scale.y;
        a.c2 = rot * Vector3{0, 0, 1} * scale.z;
    }
    a.t = pos;
    return a;
}

// The product applies o first, then this. Columns are directions and skip the translation, while
// o.t is a point and takes it: with this scaling by 2 and moving by 10, an o.t of 3 ends at 2 * 3
// + 10 = 16.
inline Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.c0 = Direction(o.c0);
    r.c1 = Direction(o.c1);
    r.c2 = Direction(o.c2);
    r.t = Point(o.t);
    return r;
}

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

std::ostream& operator<<(std::ostream& os, Vector2 v);
std::ostream& operator<<(std::ostream& os, Vector3 v);
std::ostream& operator<<(std::ostream& os, Color c);

}  // namespace engine
