/*
 * Stores timed world positions in one deque: new points go on at the back, expired ones leave at
 * the front, and age, bounds, colour and width are worked out on demand. Times come from the
 * world's scaled clock, so a trail stops ageing while that clock stands still.
 */
#include "engine/TrailRenderer.h"

namespace engine {

double TrailRenderer::Now() const { return world().time().time; }

void TrailRenderer::AddPosition(Vector3 worldPosition) { points_.push_back({worldPosition, Now()}); }

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<size_t>(index)].position;
}

float TrailRenderer::AgeOf(int index) const {
    if (index < 0 || index >= positionCount()) return 0;
    return static_cast<float>(Now() - points_[static_cast<size_t>(index)].time);
}

void TrailRenderer::OnLateUpdate() {
    // A hair of slack so a point recorded exactly `time` ago (in float steps) survives this frame.
    constexpr double kSlack = 1e-6;
    const double now = Now();
    while (!points_.empty() && now - points_.front().time > time + kSlack) points_.pop_front();
    // With emitting off the expiry above still runs, so the trail dies away from its tail.
    if (!emitting) return;
    Vector3 here = transform().position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, now});
}

Color TrailRenderer::ColorAt(float t) const {
    t = Clamp01(t);
    return colorGradient.empty() ? Color::Lerp(startColor, endColor, t) : colorGradient.Evaluate(t);
}

float TrailRenderer::WidthAt(float t) const { return Lerp(startWidth, endWidth, Clamp01(t)) * widthMultiplier; }

Bounds TrailRenderer::bounds() const {
    // There is no point to start the box from, so the base class answers.
    if (points_.empty()) return Renderer::bounds();
    Bounds b{points_.front().position, {}};
    for (const Point& p : points_) b.Encapsulate(p.position);
    return b;
}

}  // namespace engine
