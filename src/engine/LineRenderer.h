#pragma once
// A polyline through a list of points, drawn with a width and colour that
// run from the start values to the end values along its length.
//
// Points are world positions when useWorldSpace is set, else local to the
// object's transform; WorldPosition(i) gives them in world space either way.
// The colour at a place along the line is colorGradient when it has keys,
// else startColor blended to endColor. `t` below is the fraction of the
// line's length (0 = first point, 1 = last point).
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    Color startColor = Color::White();
    Color endColor = Color::White();
    Gradient colorGradient;
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with copies of the last point (zeros when empty) or cuts the list.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (read as zero) with an error line.
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    Vector3 WorldPosition(int index) const;

    Color ColorAt(float t) const;
    float WidthAt(float t) const;
    // Total length in world units, the closing segment included when looping.
    float Length() const;

    // The box around the world points; the width is not included.
    Bounds bounds() const override;
};

}  // namespace engine
