// The frame's place in the window and the mapping of points through it.
#include <gtest/gtest.h>

#include "window/Letterbox.h"

namespace {

using engine::Vector2;
using window::Letterbox;

TEST(Letterbox, FitsTheFrameCentredWithBarsOnTheSpareSides) {
    struct Case {
        float windowW, windowH;
        float x, y, w, h;
    };
    for (Case c : {Case{360, 640, 0, 0, 360, 640},          // the game's own aspect: no bars
                   Case{400, 640, 20, 0, 360, 640},         // wider: bars left and right
                   Case{720, 2000, 0, 360, 720, 1280},      // taller: bars above and below
                   Case{1920, 1080, 656.25f, 0, 607.5f, 1080}}) {
        Letterbox box = Letterbox::Fit(720, 1280, c.windowW, c.windowH);
        EXPECT_FLOAT_EQ(box.x, c.x) << c.windowW << "x" << c.windowH;
        EXPECT_FLOAT_EQ(box.y, c.y) << c.windowW << "x" << c.windowH;
        EXPECT_FLOAT_EQ(box.width, c.w) << c.windowW << "x" << c.windowH;
        EXPECT_FLOAT_EQ(box.height, c.h) << c.windowW << "x" << c.windowH;
    }
}

TEST(Letterbox, WindowPointsMapToScreenPixelsWithTheOriginBottomLeft) {
    Letterbox box = Letterbox::Fit(720, 1280, 1920, 1080);  // frame at x 656.25, scale 0.84375
    const Vector2 topLeft = box.WindowToScreen({box.x, box.y});
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1280, 1e-3);
    const Vector2 bottomRight = box.WindowToScreen({box.x + box.width, box.y + box.height});
    EXPECT_NEAR(bottomRight.x, 720, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);
    const Vector2 middle = box.WindowToScreen({960, 540});
    EXPECT_NEAR(middle.x, 360, 1e-3);
    EXPECT_NEAR(middle.y, 640, 1e-3);
    for (Vector2 s : {Vector2{0, 0}, Vector2{123.5f, 987.25f}, Vector2{720, 1280}}) {
        Vector2 back = box.WindowToScreen(box.ScreenToWindow(s));
        EXPECT_NEAR(back.x, s.x, 1e-3);
        EXPECT_NEAR(back.y, s.y, 1e-3);
    }
    EXPECT_TRUE(box.Contains({960, 540}));
    EXPECT_FALSE(box.Contains({100, 540}));   // on the left bar
    EXPECT_FALSE(box.Contains({1800, 540}));  // on the right bar
}

TEST(Letterbox, DegenerateSizesStayUsable) {
    Letterbox box = Letterbox::Fit(0, 0, 0, 0);
    EXPECT_GT(box.scale(), 0);
    Vector2 p = box.WindowToScreen({0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

}  // namespace
