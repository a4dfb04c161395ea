// Shakes: the position jumps through random offsets that fade back to where it was.
#include "engine/TweenCore.h"

#include "engine/Random.h"
#include "engine/Transform.h"

namespace engine {
namespace detail {

// Offsets through a row of random points, strongest first, back to zero.
class ShakeCore : public TweenCore {
public:
    Transform* transform = nullptr;  // alive whenever the target is
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    Vector3 origin;
    std::vector<Vector3> points;

    // The points are drawn at startup around the position of that moment, so a delayed shake
    // begins from wherever the transform is by then.
    void Startup() override {
        origin = transform->position();
        // Vibrato acts as shakes per second: 0.5 seconds at 10 gives 5. A very short tween still
        // gets one.
        int shakes = std::max(1, static_cast<int>(std::lround(duration * vibrato)));
        // A spread of 0 flips the direction exactly each time, while 180 allows any direction.
        float spread = std::clamp(randomness, 0.f, 180.f);
        Random& rng = Random::Looks();
        points.assign(1, Vector3{});
        // One angle drives x and y together, the other drives z.
        float a = rng.Range(0.f, 360.f);
        float b = rng.Range(0.f, 360.f);
        for (int i = 0; i < shakes; ++i) {
            if (i > 0) {
                // Roughly the opposite way each time, so it shakes instead of drifting.
                a += 180.f + rng.Range(-spread, spread);
                b += 180.f + rng.Range(-spread, spread);
            }
            // With 5 shakes the strength falls 1, 0.8, 0.6, 0.4, 0.2.
            float f = fadeOut ? static_cast<float>(shakes - i) / shakes : 1.f;
            points.push_back({std::cos(a * kDeg2Rad) * strength.x * f, std::sin(a * kDeg2Rad) * strength.y * f,
                              std::cos(b * kDeg2Rad) * strength.z * f});
        }
        // The row starts and ends at zero offset, so 5 shakes make 7 points and 6 segments.
        points.push_back(Vector3{});
    }
    void Render(int loop, double u, bool) override {
        double e = Eased(loop, u);
        Vector3 p = origin;
        // Both ends use the origin itself, which also keeps i + 1 inside the row. With 7 points, e
        // = 0.25 gives x = 1.5, halfway between points 1 and 2.
        if (e > 0 && e < 1) {
            double x = e * static_cast<double>(points.size() - 1);
            size_t i = static_cast<size_t>(x);
            float f = static_cast<float>(x - static_cast<double>(i));
            p = origin + Vector3::Lerp(points[i], points[i + 1], f);
            // The ends are not snapped, so the transform returns to its exact old position.
            if (snapping) p = Snap(p);
        }
        transform->SetPosition(p);
    }
};

}  // namespace detail

using namespace detail;

namespace {

Tween ShakeImpl(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                bool fadeOut) {
    auto c = std::make_shared<detail::ShakeCore>();
    c->transform = t;
    c->strength = strength;
    c->vibrato = std::max(1, vibrato);
    c->randomness = randomness;
    c->fadeOut = fadeOut;
    c->snapping = snapping;
    Tween tw = RegisterTween(std::move(c), duration, t);
    // The ease is set through the handle, as c has been moved away, and only if registration gave
    // a tween. Linear passes the points at an even pace.
    if (tw) tw.core()->ease = Ease::Linear;
    return tw;
}

}  // namespace

namespace tween {

Tween Shake(Arg<Transform> t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
    if (MissingTarget(t, "Shake")) return {};
    return ShakeImpl(t.ptr, duration, strength, vibrato, randomness, snapping, fadeOut);
}

Tween Shake(Arg<Transform> t, float duration, float strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
    if (MissingTarget(t, "Shake")) return {};
    // A single strength shakes x and y equally and leaves z still.
    return ShakeImpl(t.ptr, duration, {strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}

}  // namespace tween
}  // namespace engine
