#pragma once
// Easing: how a tween's progress maps onto its change.
//
// Ease names the usual families (sine, quad, cubic, quart, quint, expo, circ,
// back, elastic, bounce), each as In, Out and InOut. Evaluate(ease, t) takes
// t in [0, 1] (clamped) and returns exactly 0 at 0 and exactly 1 at 1; Back
// and Elastic overshoot in between. Back overshoots with 1.70158, elastic
// eases use a period of 0.3 (0.45 for InOut) and an amplitude of 1.
//
// AnimationCurve is a free-form ease: Hermite keys (time, value, in and out
// tangents). A tween that uses one evaluates it over [0, time of the last key].
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

float Evaluate(Ease ease, float t);
// The same in double precision (tweens use it so long runs stay reproducible).
double EvaluatePrecise(Ease ease, double t);

// The enumerator's name ("OutQuad"), and back; data files name eases this way.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

// One key of a curve. Tangents are slopes (value per unit of time); an
// infinite tangent holds the value until the next key (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A curve through keys kept sorted by time. Before the first key it reads the
// first value, after the last key the last value; an empty curve reads 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Inserts in time order; a key at the time of an existing one replaces it. Returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    float Evaluate(float time) const;

    // A straight line between two keys.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both keys: a smooth start and stop.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
