#pragma once
// A trail behind a moving object: the world positions it passed in the last
// `time` seconds (scaled game time).
//
// Once per frame, after late updates have moved things (its own late update),
// it first drops the points older than `time`, then, while emitting, records
// the object's world position when it is at least minVertexDistance from the
// newest point (or there is none). Points are kept oldest first. Along the
// trail, t runs from the head at the object (0) to the tail (1), the way
// the start and end colour and width are meant. Despawned and respawned
// objects should Clear() so the trail does not jump across the board.
#include <deque>

#include "engine/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    struct Point {
        Vector3 position;
        double time;  // scaled game time when recorded
    };

    float time = 5;  // seconds a point lives
    bool emitting = true;
    float minVertexDistance = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    Gradient colorGradient;  // overrides start/end colour when it has keys
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;

    void Clear() { points_.clear(); }
    // Records a point now, whatever the distance rule says.
    void AddPosition(Vector3 worldPosition);

    int positionCount() const { return static_cast<int>(points_.size()); }
    // 0 is the oldest point; out of range reads the origin.
    Vector3 GetPosition(int index) const;
    const std::deque<Point>& points() const { return points_; }
    // Seconds since point index was recorded.
    float AgeOf(int index) const;

    Color ColorAt(float t) const;
    float WidthAt(float t) const;
    Bounds bounds() const override;

protected:
    bool WantsUpdate() const override { return true; }
    void OnLateUpdate() override;

private:
    double Now() const;
    std::deque<Point> points_;
};

}  // namespace engine
