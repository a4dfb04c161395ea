// The shown part of a filled image.
#include <gtest/gtest.h>

#include <vector>

#include "window/ImageFill.h"

namespace {

using engine::FillMethod;
using engine::Vector2;

// Inside the fan (triangles from the first point).
bool Covers(const std::vector<Vector2>& fan, Vector2 p) {
    // The sign of cross tells on which side of the line from a to b the point c lies. A point is
    // inside a triangle when its three signs do not mix, whichever way the triangle winds; a zero
    // counts for neither sign, so a point on an edge is covered.
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    // Writing the bound as i + 1 keeps an empty fan from wrapping the unsigned size; fewer than
    // three points make no triangle and cover nothing.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        float d1 = cross(fan[0], fan[i], p), d2 = cross(fan[i], fan[i + 1], p), d3 = cross(fan[i + 1], fan[0], p);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST(ImageFill, ShowsThePartTheMethodOriginAndAmountName) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 shown, hidden;
    };
    for (const Case& c : {
             // Points lie in a unit square with y upwards. At 0.3 from the left the edge is at x
             // 0.3, between 0.2 and 0.4; from the right it is at 0.7, between 0.8 and 0.6.
             Case{FillMethod::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, {0.4f, 0.5f}},
             Case{FillMethod::Horizontal, 1, true, 0.3f, {0.8f, 0.5f}, {0.6f, 0.5f}},
             Case{FillMethod::Vertical, 0, true, 0.5f, {0.5f, 0.3f}, {0.5f, 0.7f}},
             Case{FillMethod::Vertical, 1, true, 0.5f, {0.5f, 0.7f}, {0.5f, 0.3f}},
             // From the top, clockwise: a quarter is the upper right.
             Case{FillMethod::Radial360, 2, true, 0.25f, {0.7f, 0.9f}, {0.3f, 0.9f}},
             Case{FillMethod::Radial360, 2, false, 0.25f, {0.3f, 0.9f}, {0.7f, 0.9f}},
             // Three quarters from the bottom clockwise leave the lower right out.
             Case{FillMethod::Radial360, 0, true, 0.75f, {0.9f, 0.9f}, {0.9f, 0.1f}},
             Case{FillMethod::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
             Case{FillMethod::Radial180, 0, true, 0.5f, {0.1f, 0.4f}, {0.9f, 0.4f}},
         }) {
        // Covers reads the region as a fan, so a region with a notch, such as three quarters of a
        // circle, must start at a point that sees all the others.
        std::vector<Vector2> fan = window::ImageFill::Region(c.method, c.origin, c.clockwise, c.amount);
        EXPECT_TRUE(Covers(fan, c.shown)) << static_cast<int>(c.method) << "/" << c.origin << "/" << c.amount;
        EXPECT_FALSE(Covers(fan, c.hidden)) << static_cast<int>(c.method) << "/" << c.origin << "/" << c.amount;
    }
    // Full shows every corner; nothing shows nothing.
    std::vector<Vector2> full = window::ImageFill::Region(FillMethod::Radial360, 0, true, 1);
    // The probes sit 0.02 inside the corners, so rounding at the border cannot decide the result.
    for (Vector2 corner : {Vector2{0.02f, 0.02f}, Vector2{0.98f, 0.02f}, Vector2{0.98f, 0.98f}, Vector2{0.02f, 0.98f}})
        EXPECT_TRUE(Covers(full, corner));
    EXPECT_TRUE(window::ImageFill::Region(FillMethod::Radial360, 0, true, 0).empty());
    // A negative amount has to act like zero and give no points.
    EXPECT_TRUE(window::ImageFill::Region(FillMethod::Horizontal, 0, true, -1).empty());
}

}  // namespace
