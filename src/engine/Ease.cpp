/*
 * Maps a tween's progress onto eased progress, converts eases to and from their names, and
 * evaluates keyed curves. EvaluatePrecise pins the ends and passes the rest to Interior, whose
 * formulas may therefore assume 0 < t < 1; the float Evaluate wraps it. Names are looked up by
 * enumerator value, so the enum and the name table must share one order. AnimationCurve builds its
 * keys through AddKey, and its Evaluate relies on the strictly rising times this gives.
 */
#include "engine/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Four parabolas that meet at height 1: n equals d * d, so a piece is (d * distance from its
// centre) squared plus its lowest value. For t = 0.5 the second piece applies: 0.5 - 1.5 / 2.75 is
// about -0.04545, and 7.5625 times its square plus 0.75 gives 0.765625.
double OutBounce(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Power eases share one shape: in = t^p, out mirrors it, in-out joins halves.
// A multiply loop: std::pow is needlessly slow for these small exponents.
double IntPow(double t, int p) {
    double r = t;
    for (int i = 1; i < p; ++i) r *= t;
    return r;
}
double PowIn(double t, int p) { return IntPow(t, p); }
double PowOut(double t, int p) { return 1 - IntPow(1 - t, p); }
double PowInOut(double t, int p) {
    return t < 0.5 ? IntPow(2, p - 1) * IntPow(t, p) : 1 - IntPow(-2 * t + 2, p) / 2;
}

double Interior(Ease e, double t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPiD / 2);
        case Ease::OutSine: return std::sin(t * kPiD / 2);
        case Ease::InOutSine: return -(std::cos(kPiD * t) - 1) / 2;
        case Ease::InQuad: return PowIn(t, 2);
        case Ease::OutQuad: return PowOut(t, 2);
        case Ease::InOutQuad: return PowInOut(t, 2);
        case Ease::InCubic: return PowIn(t, 3);
        case Ease::OutCubic: return PowOut(t, 3);
        case Ease::InOutCubic: return PowInOut(t, 3);
        case Ease::InQuart: return PowIn(t, 4);
        case Ease::OutQuart: return PowOut(t, 4);
        case Ease::InOutQuart: return PowInOut(t, 4);
        case Ease::InQuint: return PowIn(t, 5);
        case Ease::OutQuint: return PowOut(t, 5);
        case Ease::InOutQuint: return PowInOut(t, 5);
        case Ease::InExpo: return std::pow(2, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                           : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            double u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr double c = kBackInOut;
            if (t < 0.5) return (4 * t * t * ((c + 1) * 2 * t - c)) / 2;
            double u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        // The phase offset puts the sine at -1 when t = 1, where the power is 1, so the negated
        // product ends on 1.
        case Ease::InElastic: {
            constexpr double c = 2 * kPiD / 3;
            return -std::pow(2, 10 * t - 10) * std::sin((10 * t - 10.75) * c);
        }
        case Ease::OutElastic: {
            constexpr double c = 2 * kPiD / 3;
            return std::pow(2, -10 * t) * std::sin((10 * t - 0.75) * c) + 1;
        }
        // At t = 0.5 the power is 1 and the sine -1, so both branches give 0.5 and join without a
        // jump.
        case Ease::InOutElastic: {
            constexpr double c = 2 * kPiD / 4.5;
            return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c)) / 2
                           : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c)) / 2 + 1;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

// Written as !(t > 0), the first test also sends NaN to 0.
double EvaluatePrecise(Ease ease, double t) {
    // The ends are pinned so a tween lands exactly on its start and end values
    // (the expo formulas, for one, are only close to 0 and 1 there).
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Interior(ease, t);
}

float Evaluate(Ease ease, float t) { return static_cast<float>(EvaluatePrecise(ease, t)); }

std::string_view EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

// ---------------------------------------------------------------- curves

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys_.insert(it, key);
    }
    return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // The negated test also sends NaN to the first value. With a single key, this line and the
    // next cover every time.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The time now lies strictly between the first and last keys, so hi is neither begin nor end.
    // A time equal to an inner key makes that key a, with s = 0, and its own value comes back.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    // Checked before the blend, where an infinite slope would turn the result into infinity or
    // NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    double dt = static_cast<double>(b.time) - a.time;
    double s = (time - a.time) / dt;
    double s2 = s * s;
    double s3 = s2 * s;
    // Cubic Hermite weights; slopes are scaled by dt because s runs from 0 to 1 over the segment.
    // With flat tangents and values 0 to 1, s = 0.25 gives h01 = -0.03125 + 0.1875 = 0.15625.
    double h00 = 2 * s3 - 3 * s2 + 1;
    double h10 = s3 - 2 * s2 + s;
    double h01 = -2 * s3 + 3 * s2;
    double h11 = s3 - s2;
    return static_cast<float>(h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; the second key then replaces the first, leaving a constant
    // v1.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

}  // namespace engine
