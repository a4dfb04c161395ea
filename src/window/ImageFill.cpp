/*
 * Turns a fill amount into a polygon over the unit square. Region answers straight fills with a
 * rectangle and gives Fan a centre, a start angle and a signed sweep for radial ones. Fan lists
 * the angles to visit in sweep order, and Exit projects each onto the square's border.
 */
#include "window/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace window {
namespace {

using engine::Vector2;

// Where a ray from c (inside the unit square) at angle a (radians) leaves the square.
Vector2 Exit(Vector2 c, float a) {
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e9f;
    // Components near zero are left out: from corner (0,0) at 90 degrees the cosine can come out
    // slightly negative, and dividing by it would give t = 0, pinning the point to the corner
    // instead of reaching (0,1).
    if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0;
    return {std::clamp(c.x + dx * t, 0.f, 1.f), std::clamp(c.y + dy * t, 0.f, 1.f)};
}

// A fan about c from angle `from` (degrees) turning by `sweep` (negative: clockwise).
std::vector<Vector2> Fan(Vector2 c, float from, float sweep) {
    std::vector<float> angles{0.f, sweep};
    for (float k = 5; k < std::fabs(sweep); k += 5) angles.push_back(sweep < 0 ? -k : k);
    // The corners, so the edge of the fan follows the square exactly.
    for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
        Vector2 d = corner - c;
        if (d.SqrMagnitude() < 1e-9f) continue;
        float deg = std::atan2(d.y, d.x) * engine::kRad2Deg - from;
        // The difference of two angles can lie whole turns away from the sweep: with from = -90
        // and sweep = -180, corner (0,1) comes out at 225, and only 225 - 360 = -135 falls inside.
        for (float turn : {-720.f, -360.f, 0.f, 360.f, 720.f}) {
            float rel = deg + turn;
            if ((sweep >= 0 && rel > 0 && rel < sweep) || (sweep < 0 && rel < 0 && rel > sweep)) angles.push_back(rel);
        }
    }
    std::sort(angles.begin(), angles.end(), [sweep](float a, float b) { return sweep >= 0 ? a < b : a > b; });
    std::vector<Vector2> out{c};
    for (float rel : angles) out.push_back(Exit(c, (from + rel) * engine::kDeg2Rad));
    return out;
}

}  // namespace

std::vector<Vector2> ImageFill::Region(engine::FillMethod method, int origin, bool clockwise, float amount) {
    amount = engine::Clamp01(amount);
    if (!(amount > 0)) return {};
    using F = engine::FillMethod;
    // Wrapped into 0..3 so the table lookups stay in range, negatives included: -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    const float turn = clockwise ? -1.f : 1.f;
    switch (method) {
        case F::Horizontal: {
            float x0 = origin == 1 ? 1 - amount : 0, x1 = origin == 1 ? 1 : amount;
            return {{x0, 0}, {x1, 0}, {x1, 1}, {x0, 1}};
        }
        case F::Vertical: {
            float y0 = origin == 1 ? 1 - amount : 0, y1 = origin == 1 ? 1 : amount;
            return {{0, y0}, {1, y0}, {1, y1}, {0, y1}};
        }
        case F::Radial90: {
            static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            // Clockwise, each corner's sweep starts on the edge its origin names first.
            static const float startCw[4] = {90, 0, -90, 180};
            // Counterclockwise starts where the clockwise sweep would end, so amount 1 covers the
            // same quarter either way.
            float from = clockwise ? startCw[origin] : startCw[origin] - 90;
            return Fan(corners[origin], from, turn * 90 * amount);
        }
        case F::Radial180: {
            static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static const float startCw[4] = {180, 90, 0, -90};
            float from = clockwise ? startCw[origin] : startCw[origin] - 180;
            return Fan(centres[origin], from, turn * 180 * amount);
        }
        case F::Radial360: {
            static const float start[4] = {-90, 0, 90, 180};
            return Fan({0.5f, 0.5f}, start[origin], turn * 360 * amount);
        }
    }
    return {};
}

}  // namespace window
