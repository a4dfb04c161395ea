#pragma once
// A bare world in check mode: every kept frame list and kept answer is
// compared with its full computation each frame, and a test fails when any
// comparison counted a fault.
#include <gtest/gtest.h>

#include "engine/World.h"

namespace testsupport {

class CheckedWorldTest : public ::testing::Test {
protected:
    explicit CheckedWorldTest(int frameRate = 60) : frameRate_(frameRate) {}
    void SetUp() override {
        engine::World::checkFrames = true;
        faultsBefore = engine::World::CheckFaults();
        world.time().targetFrameRate = frameRate_;
    }
    void TearDown() override {
        EXPECT_EQ(engine::World::CheckFaults(), faultsBefore) << "a kept frame state differed from its full computation";
        engine::World::checkFrames = false;
    }

    engine::World world;
    int faultsBefore = 0;

private:
    int frameRate_;
};

}  // namespace testsupport
