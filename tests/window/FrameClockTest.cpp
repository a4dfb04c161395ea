// Frame steps follow real time, capped; frames come on the target beat.
#include <gtest/gtest.h>

#include "window/FrameClock.h"

namespace {

using window::FrameClock;

TEST(FrameClock, StepsAreTheRealTimeBetweenFramesCappedAtATenth) {
    FrameClock clock;
    struct Tick {
        double now;
        int fps;
        double step;
    };
    // The first frame steps one interval; a stall is cut to 0.1 s; the
    // clock going backwards (a changed system time) steps nothing.
    for (Tick t : {Tick{5.0, 50, 0.02}, Tick{5.02, 50, 0.02}, Tick{5.05, 50, 0.03}, Tick{7.0, 50, 0.1},
                   Tick{7.0333, 30, 0.0333}, Tick{7.0, 30, 0.0}})
        EXPECT_NEAR(clock.BeginFrame(t.now, t.fps), t.step, 1e-9) << "at " << t.now;
}

TEST(FrameClock, WaitsUntilTheNextFrameIsDueAtTheCurrentRate) {
    FrameClock clock;
    EXPECT_DOUBLE_EQ(clock.WaitAfter(1.0), 0.0);  // nothing started yet
    clock.BeginFrame(1.0, 50);
    EXPECT_NEAR(clock.WaitAfter(1.005), 0.015, 1e-9);
    EXPECT_DOUBLE_EQ(clock.WaitAfter(1.03), 0.0);  // late: no wait
    // On the beat: after a frame that started a little late, or a little
    // early (a sleep wakes when it likes), the next is due on the steady beat.
    clock.BeginFrame(1.021, 50);
    EXPECT_NEAR(clock.WaitAfter(1.025), 0.015, 1e-9);
    clock.BeginFrame(1.0395, 50);
    EXPECT_NEAR(clock.WaitAfter(1.0395), 0.0205, 1e-9);
    // The game switches to 30 frames per second.
    clock.BeginFrame(1.06, 30);
    EXPECT_NEAR(clock.WaitAfter(1.06), 1.0 / 30, 1e-9);
    // Far behind: the beat starts over from now instead of racing to catch up.
    clock.BeginFrame(3.0, 30);
    EXPECT_NEAR(clock.WaitAfter(3.0), 1.0 / 30, 1e-9);
}

}  // namespace
