/*
 * Keeps a polyline as a plain list of points and derives colour, width, length and box from it on
 * request. Length and bounds go through WorldPosition, so they are in world space however the
 * points are stored. Nothing is cached, so direct edits to the public fields count from the next
 * call.
 */
#include "engine/LineRenderer.h"

#include <string>

#include "engine/Log.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    // Taken by value before the resize changes the list.
    Vector3 fill = positions.empty() ? Vector3{} : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer: position index " + std::to_string(index) + " out of range on '" +
                   gameObject().name() + "'");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer: position index " + std::to_string(index) + " out of range on '" +
                   gameObject().name() + "'");
        return {};
    }
    return positions[static_cast<size_t>(index)];
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

Color LineRenderer::ColorAt(float t) const {
    t = Clamp01(t);
    return colorGradient.empty() ? Color::Lerp(startColor, endColor, t) : colorGradient.Evaluate(t);
}

// Widths 1 and 3 with multiplier 2 give 4 at t = 0.5.
float LineRenderer::WidthAt(float t) const { return Lerp(startWidth, endWidth, Clamp01(t)) * widthMultiplier; }

float LineRenderer::Length() const {
    float total = 0;
    int n = positionCount();
    for (int i = 1; i < n; ++i) total += Vector3::Distance(WorldPosition(i - 1), WorldPosition(i));
    // With two points the closing segment would count the same stretch twice.
    if (loop && n > 2) total += Vector3::Distance(WorldPosition(n - 1), WorldPosition(0));
    return total;
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Renderer::bounds();
    // Starts at the first point, so the origin is not drawn into the box.
    Bounds b{WorldPosition(0), {}};
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
    return b;
}

}  // namespace engine
