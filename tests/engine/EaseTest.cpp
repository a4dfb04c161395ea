// Ease formulas and free-form curves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Ease.h"

using namespace engine;

namespace {

// One point on a curve. The expected value is a double so the table can hold more digits than a
// float, and it may lie outside 0 to 1: InBack at 0.5 is 0.25 * (2.70158 * 0.5 - 1.70158) =
// -0.0876975.
struct Sample {
    float t;
    double expected;
};
// All samples of one ease. Rows can differ in length, since curves that overshoot or bounce need
// points beyond the three quarter marks.
struct EaseRow {
    Ease ease;
    std::vector<Sample> samples;
};

// Worked out from the classic easing formulas (overshoot 1.70158,
// elastic period 0.3 / 0.45), outside this code; the extra samples catch the
// overshoot of Back and Elastic and the bounces.
const std::vector<EaseRow> kReference = {
    {Ease::Linear, {{0.25f, 0.25}, {0.5f, 0.5}, {0.75f, 0.75}}},
    {Ease::InSine, {{0.25f, 0.0761204675}, {0.5f, 0.292893219}, {0.75f, 0.617316568}}},
    {Ease::OutSine, {{0.25f, 0.382683432}, {0.5f, 0.707106781}, {0.75f, 0.923879533}}},
    {Ease::InOutSine, {{0.25f, 0.146446609}, {0.5f, 0.5}, {0.75f, 0.853553391}}},
    {Ease::InQuad, {{0.25f, 0.0625}, {0.5f, 0.25}, {0.75f, 0.5625}}},
    {Ease::OutQuad, {{0.25f, 0.4375}, {0.5f, 0.75}, {0.75f, 0.9375}}},
    {Ease::InOutQuad, {{0.25f, 0.125}, {0.5f, 0.5}, {0.75f, 0.875}}},
    {Ease::InCubic, {{0.25f, 0.015625}, {0.5f, 0.125}, {0.75f, 0.421875}}},
    {Ease::OutCubic, {{0.25f, 0.578125}, {0.5f, 0.875}, {0.75f, 0.984375}}},
    {Ease::InOutCubic, {{0.25f, 0.0625}, {0.5f, 0.5}, {0.75f, 0.9375}}},
    {Ease::InQuart, {{0.25f, 0.00390625}, {0.5f, 0.0625}, {0.75f, 0.31640625}}},
    {Ease::OutQuart, {{0.25f, 0.68359375}, {0.5f, 0.9375}, {0.75f, 0.99609375}}},
    {Ease::InOutQuart, {{0.25f, 0.03125}, {0.5f, 0.5}, {0.75f, 0.96875}}},
    {Ease::InQuint, {{0.25f, 0.0009765625}, {0.5f, 0.03125}, {0.75f, 0.237304688}}},
    {Ease::OutQuint, {{0.25f, 0.762695312}, {0.5f, 0.96875}, {0.75f, 0.999023438}}},
    {Ease::InOutQuint, {{0.25f, 0.015625}, {0.5f, 0.5}, {0.75f, 0.984375}}},
    {Ease::InExpo, {{0.25f, 0.00552427173}, {0.5f, 0.03125}, {0.75f, 0.176776695}}},
    {Ease::OutExpo, {{0.25f, 0.823223305}, {0.5f, 0.96875}, {0.75f, 0.994475728}}},
    {Ease::InOutExpo, {{0.25f, 0.015625}, {0.5f, 0.5}, {0.75f, 0.984375}}},
    {Ease::InCirc, {{0.25f, 0.0317541634}, {0.5f, 0.133974596}, {0.75f, 0.338562172}}},
    {Ease::OutCirc, {{0.25f, 0.661437828}, {0.5f, 0.866025404}, {0.75f, 0.968245837}}},
    {Ease::InOutCirc, {{0.25f, 0.0669872981}, {0.5f, 0.5}, {0.75f, 0.933012702}}},
    {Ease::InBack, {{0.25f, -0.0641365625}, {0.5f, -0.0876975}, {0.75f, 0.182590312}, {0.1f, -0.01431422}}},
    {Ease::OutBack, {{0.25f, 0.817409688}, {0.5f, 1.0876975}, {0.75f, 1.06413656}, {0.9f, 1.01431422}}},
    {Ease::InOutBack, {{0.25f, -0.0996818437}, {0.5f, 0.5}, {0.75f, 1.09968184}, {0.1f, -0.037518552}, {0.9f, 1.03751855}}},
    {Ease::InElastic, {{0.25f, -0.00552427173}, {0.5f, -0.015625}, {0.75f, 0.0883883476}, {0.9f, -0.25}}},
    {Ease::OutElastic, {{0.25f, 0.911611652}, {0.5f, 1.015625}, {0.75f, 1.00552427}, {0.1f, 1.25}}},
    {Ease::InOutElastic, {{0.25f, 0.0119694444}, {0.5f, 0.5}, {0.75f, 0.988030556}, {0.4f, -0.117461578}, {0.6f, 1.11746158}}},
    {Ease::InBounce, {{0.25f, 0.02734375}, {0.5f, 0.234375}, {0.75f, 0.52734375}}},
    {Ease::OutBounce, {{0.25f, 0.47265625}, {0.5f, 0.765625}, {0.75f, 0.97265625}, {0.3f, 0.680625}, {0.6f, 0.7725}}},
    {Ease::InOutBounce, {{0.25f, 0.1171875}, {0.5f, 0.5}, {0.75f, 0.8828125}}},
};

TEST(EaseTest, MatchesReferenceValues) {
    // Makes a new ease without a row here fail the test. It compares counts only, so each ease
    // must be listed once.
    ASSERT_EQ(kReference.size(), static_cast<size_t>(kEaseCount));
    // Evaluate is compared as a float. Near 1 neighbouring floats are about 1.2e-7 apart, so the
    // tolerance leaves room for several rounding steps.
    for (const EaseRow& row : kReference)
        for (const Sample& s : row.samples)
            EXPECT_NEAR(Evaluate(row.ease, s.t), s.expected, 2e-6) << EaseName(row.ease) << " at " << s.t;
}

TEST(EaseTest, EveryEaseIsPinnedToZeroAndOneAndClampsOutside) {
    // The cast relies on the enumerators running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        // The ends are compared exactly because the bare formulas can miss them: 2^(10(t - 1)) for
        // InExpo still gives about 0.00098 at t = 0.
        EXPECT_EQ(Evaluate(e, 0.f), 0.f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.f), 1.f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 2.f), 1.f) << EaseName(e);
        // NaN fails every ordered comparison, so an ordinary range check can let it through. The
        // rule is that it counts as the start of the curve.
        EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.f) << EaseName(e);
    }
}

TEST(EaseTest, InAndOutMirrorEachOtherAndInOutIsPointSymmetric) {
    // Each family from InSine on is laid out In, Out, InOut.
    for (int i = static_cast<int>(Ease::InSine); i < kEaseCount; i += 3) {
        // The step of 3 needs complete triples up to kEaseCount. A single ease appended at the end
        // would shift nothing before it, but would make i + 2 run past the last enumerator.
        Ease in = static_cast<Ease>(i), out = static_cast<Ease>(i + 1), inOut = static_cast<Ease>(i + 2);
        // Uses double and EvaluatePrecise, since float results could not meet a tolerance of 1e-9.
        // The two ends are left to the test above.
        for (double t = 0.01; t < 1; t += 0.01) {
            // In is Out turned by half a circle: InQuad at 0.25 is 0.0625, and 1 - OutQuad(0.75) =
            // 1 - 0.9375 gives the same.
            EXPECT_NEAR(EvaluatePrecise(in, t), 1 - EvaluatePrecise(out, 1 - t), 1e-9) << EaseName(in) << " " << t;
            // InOut maps onto itself about (0.5, 0.5): InOutQuad gives 0.125 at 0.25 and 0.875 at
            // 0.75, which add up to 1.
            EXPECT_NEAR(EvaluatePrecise(inOut, 1 - t), 1 - EvaluatePrecise(inOut, t), 1e-9) << EaseName(inOut) << " " << t;
        }
    }
}

TEST(EaseTest, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        ASSERT_FALSE(EaseName(e).empty());
        // Also catches two eases sharing a name, because the lookup could return only one of them.
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
    // Lookup is case-sensitive, and an unknown or empty name gives no value instead of a default
    // ease.
    EXPECT_FALSE(EaseFromName("outquad").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndClampedOutside) {
    // Flat tangents: the smoothstep 3s^2 - 2s^3 over [1, 3] from 2 to 6.
    AnimationCurve smooth = AnimationCurve::EaseInOut(1, 2, 3, 6);
    // t = 1.5 is s = 0.25 of the span, and 3 * 0.0625 - 2 * 0.015625 = 0.15625. Scaled by the rise
    // of 4 and added to 2, that is 2.625.
    EXPECT_FLOAT_EQ(smooth.Evaluate(1.5f), 2 + 4 * 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(2.f), 4.f);
    // Outside the keys the curve holds its first or last value and does not extrapolate.
    EXPECT_EQ(smooth.Evaluate(0.f), 2.f);
    EXPECT_EQ(smooth.Evaluate(9.f), 6.f);
    EXPECT_EQ(smooth.Evaluate(3.f), 6.f);

    AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 1);
    // With both tangents equal to the slope, 1/2 here, the cubic reduces to a straight line, apart
    // from rounding.
    for (float t : {0.2f, 0.5f, 1.3f, 1.9f}) EXPECT_NEAR(line.Evaluate(t), t / 2, 1e-6f) << t;

    // Tangents steer the shape: s = 0.5 of a unit span with slopes 2 (out) and -1 (in):
    // h00*0 + h10*2 + h01*1 + h11*(-1) = 0.125*2 + 0.5 - (-0.125) = 0.875.
    AnimationCurve bent{{0, 0, 0, 2}, {1, 1, -1, 0}};
    // A key lists time, value, in tangent and out tangent. Only the first key's out and the second
    // key's in tangent act on this span, so the two zeros have no effect.
    EXPECT_FLOAT_EQ(bent.Evaluate(0.5f), 0.875f);
}

TEST(AnimationCurveTest, KeysStaySortedAndReplaceAtTheSameTime) {
    AnimationCurve c;
    EXPECT_EQ(c.Evaluate(0.3f), 0.f);  // empty
    c.AddKey({1, 10});
    EXPECT_EQ(c.Evaluate(-4.f), 10.f);  // a single key is a constant
    // AddKey returns the index where the key ended up. Time 0 goes before the existing key at 1,
    // which moves to index 1.
    EXPECT_EQ(c.AddKey({0, 0}), 0);
    EXPECT_EQ(c.AddKey({2, 20}), 2);
    EXPECT_EQ(c.AddKey({1, 5}), 1);  // replaces the key at t = 1
    // Four keys were added but one took the place of another, so three remain.
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[1].value, 5.f);
    EXPECT_EQ(c.Evaluate(1.f), 5.f);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheValueUntilTheNextKey) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite out tangent marks a step. It has to bypass the cubic, where infinity times a
    // weight would give infinity or NaN.
    AnimationCurve step{{0, 1, 0, inf}, {1, 3, 0, 0}};
    EXPECT_EQ(step.Evaluate(0.99f), 1.f);
    // At exactly the next key's time the new value already applies.
    EXPECT_EQ(step.Evaluate(1.f), 3.f);
}

}  // namespace
