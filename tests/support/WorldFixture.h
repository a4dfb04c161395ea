/*
 * Gives each test its own world and data folder, and puts the shared engine settings back
 * afterwards. SetUp prepares the folder, preferences and random seed before it creates the world,
 * and notes the fault count that TearDown compares against. A derived fixture that overrides
 * either method must call this one's too.
 */
#pragma once
// A world with a fresh data folder, a fixed seed and a fixed frame rate.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace testsupport {

class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at once, the counter the tests within
        // one.
        dataDir = std::filesystem::temp_directory_path() /
                  ("match3-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Paths::SetDataDir(dataDir);
        engine::Prefs::Reset();
        engine::Random::Global().Seed(12345);
        engine::World::checkFrames = true;
        checkFaultsBefore = engine::World::CheckFaults();
        world = std::make_unique<engine::World>();
        world->time().targetFrameRate = 50;
    }
    void TearDown() override {
        // The world goes first, so faults counted while it is destroyed are still compared.
        world.reset();
        EXPECT_EQ(engine::World::CheckFaults(), checkFaultsBefore) << "a world's kept frame lists went wrong";
        engine::World::checkFrames = false;
        engine::Prefs::Reset();
        engine::Paths::SetDataDir({});
        std::error_code ec;
        // The error code keeps a failed removal from throwing.
        std::filesystem::remove_all(dataDir, ec);
    }

    void Step(int n = 1) { world->RunFrames(n); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 500) { return world->StepUntil(done, maxFrames); }

    std::filesystem::path dataDir;
    std::unique_ptr<engine::World> world;
    int checkFaultsBefore = 0;
};

}  // namespace testsupport
