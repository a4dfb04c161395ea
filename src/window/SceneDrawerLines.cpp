// SceneDrawer: lines and trails as strips of triangles.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/LineRenderer.h"
#include "engine/TrailRenderer.h"
#include "window/SceneDrawer.h"

namespace window {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// The clamp comes before the cast, so a channel above 1 or below 0 stops at 255 or 0 and does not
// wrap round in the byte.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(engine::Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

Vector2 Perp(Vector2 d) { return {-d.y, d.x}; }

}  // namespace

void SceneDrawer::DrawLine(const engine::Camera& camera, const engine::LineRenderer& line) {
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(line.positionCount()) + 1);
    for (int i = 0; i < line.positionCount(); ++i) points.push_back(line.WorldPosition(i));
    // With two points the closing segment would only run back over the first, so a loop needs at
    // least three.
    bool loop = line.loop && points.size() > 2;
    DrawPath(camera, points, loop, [&](float t) { return line.ColorAt(t); }, [&](float t) { return line.WidthAt(t); });
}

void SceneDrawer::DrawTrail(const engine::Camera& camera, const engine::TrailRenderer& trail) {
    // Head first: the object, then the points from the newest to the oldest.
    std::vector<Vector3> points;
    Vector3 head = trail.transform().position();
    const auto& recorded = trail.points();
    // The newest recorded point can already sit at the head; adding the head as well would only
    // make a segment of no length.
    if (recorded.empty() || recorded.back().position != head) points.push_back(head);
    for (auto it = recorded.rbegin(); it != recorded.rend(); ++it) points.push_back(it->position);
    DrawPath(camera, points, false, [&](float t) { return trail.ColorAt(t); }, [&](float t) { return trail.WidthAt(t); });
}

void SceneDrawer::DrawPath(const engine::Camera& camera, const std::vector<Vector3>& points, bool loop,
                           const std::function<Color(float)>& colorAt, const std::function<float(float)>& widthAt) {
    if (points.size() < 2) return;
    std::vector<Vector3> path = points;
    if (loop) path.push_back(points.front());  // the closing segment, at the end of the gradient
    std::vector<float> along(path.size(), 0.f);
    for (size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + Vector3::Distance(path[i - 1], path[i]);
    const float total = along.back();
    bool anyVisible = false;
    std::vector<Strip> strip;
    strip.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        // Points at 0, 3 and 4 units along the path get t = 0, 0.75 and 1. If the points all
        // coincide the total is 0, and t falls back to the share by index.
        float t = total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(path.size() - 1);
        Vector3 view = camera.WorldToViewportPoint(path[i]);
        anyVisible = anyVisible || (view.z >= camera.nearClipPlane && view.z <= camera.farClipPlane);
        // One world unit along the camera's right axis is projected to find the pixels per unit at
        // this point. If the two projections lie 48 pixels apart, a width of 0.5 gives a half
        // width of 12 pixels.
        Vector3 right = camera.transform().rotation() * Vector3{1, 0, 0};
        Vector3 a = camera.WorldToScreenPoint(path[i]), b = camera.WorldToScreenPoint(path[i] + right);
        float ppu = Vector2::Distance({a.x, a.y}, {b.x, b.y});
        strip.push_back({ToTarget(a), std::max(0.f, widthAt(t)) * ppu * 0.5f, colorAt(t)});
    }
    if (anyVisible) DrawStrip(strip, loop);
}

void SceneDrawer::DrawStrip(const std::vector<Strip>& input, bool loop) {
    // Points on top of each other give no direction: keep one of them.
    std::vector<Strip> s;
    // The negated test below also catches NaN, for which the comparisons are false.
    for (const Strip& p : input) {
        // A broken or far-off point spoils the whole line.
        if (!(std::fabs(p.at.x) < 1e6f && std::fabs(p.at.y) < 1e6f && p.halfWidth < 1e5f)) return;
        if (s.empty() || Vector2::Distance(s.back().at, p.at) > 0.01f) s.push_back(p);
    }
    const size_t n = s.size();
    if (n < 2) return;
    std::vector<Vector2> dir(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) dir[i] = (s[i + 1].at - s[i].at).Normalized();
    std::vector<SDL_Vertex> v;
    v.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        Vector2 in = i > 0 ? dir[i - 1] : dir[0];
        Vector2 out = i + 1 < n ? dir[i] : dir[n - 2];
        // A loop starts and ends in the same place, so both ends take the mean direction of the
        // first and last segments and the edges meet at the seam.
        if (loop && (i == 0 || i + 1 == n)) in = out = (dir[0] + dir[n - 2]).Normalized();
        Vector2 normal = Perp((in + out).Normalized());
        // On a straight turn back, in + out is about zero and gives no normal; the outgoing
        // segment's is used.
        if (normal.SqrMagnitude() < 1e-6f) normal = Perp(out);
        // Mitre the joint, but never more than three times the width (sharp turns).
        float cosHalf = std::max(0.33f, std::fabs(normal.x * Perp(out).x + normal.y * Perp(out).y));
        // At a right angle cosHalf is about 0.71, so a half width of 10 is stretched to about 14,
        // which keeps the sides at full width.
        Vector2 offset = normal * (s[i].halfWidth / cosHalf);
        SDL_Color c = ToSdl(s[i].color);
        v.push_back({{s[i].at.x + offset.x, s[i].at.y + offset.y}, c, {0, 0}});
        v.push_back({{s[i].at.x - offset.x, s[i].at.y - offset.y}, c, {0, 0}});
    }
    std::vector<int> idx;
    idx.reserve((n - 1) * 6);
    // Point i owns vertices 2i and 2i + 1; two triangles sharing the edge b-c join them to the
    // next point's pair.
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        idx.insert(idx.end(), {a, b, c, b, d, c});
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace window
