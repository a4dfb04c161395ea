// Animators at rest sleep through the animation step and count the frames
// they slept when read or changed. Check mode steps a copy of each sleeper's
// clocks every frame and compares them bit for bit at every count, so each
// case also fails on a count that differs from stepping.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "support/CheckedWorld.h"

using namespace engine;

namespace {

// Idle (looping, 0.75 s at speed 1.5) waits on a trigger; Go plays once and
// ends in Done, which rests too.
std::shared_ptr<AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Go").AddFloat("Any");
    auto& base = c->AddLayer("Base");
    base.AddState("Idle", 0.75f, true).speed = 1.5f;
    base.AddState("Go", 0.1f);
    base.AddState("Done", 0.3f, true);
    base.AddTransition("Idle", "Go").Trigger("Go");
    base.AddTransition("Go", "Done").AtEnd();
    auto& second = c->AddLayer("Second");
    second.AddState("Hum", 0.4f, true);
    return c;
}

class AnimatorSleepTest : public testsupport::CheckedWorldTest {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        CheckedWorldTest::SetUp();
    }
    void TearDown() override {
        CheckedWorldTest::TearDown();
        Log::SetEcho(true);
    }
    Animator* Make(const std::string& name) {
        Animator* a = world.CreateObject(name)->AddComponent<Animator>();
        a->SetController(Controller());
        return a;
    }
    // What a step adds to Idle's clock: the step's own arithmetic.
    static double IdleStep(float dt, float speed) { return static_cast<double>(dt) * speed * 1.5f / 0.75f; }

};

TEST_F(AnimatorSleepTest, SleepCountsExactlyAcrossTimeScaleSpeedAndSourceChanges) {
    struct Change {
        int frame;
        std::function<void(World&, Animator&)> act;
    };
    struct Case {
        const char* name;
        int frames;
        std::vector<Change> changes;
        std::vector<int> reads;  // frames after which the clock is read
    };
    const std::vector<Case> cases = {
        {"a long sleep, past the record's renewal", 2500, {}, {2500}},
        {"read often", 300, {}, {1, 2, 3, 50, 51, 299, 300}},
        {"time scale moves while asleep",
         400,
         {{100, [](World& w, Animator&) { w.time().timeScale = 0.5f; }},
          {200, [](World& w, Animator&) { w.time().timeScale = 0; }},
          {300, [](World& w, Animator&) { w.time().timeScale = 1.25f; }}},
         {150, 400}},
        {"speed and time source change while asleep",
         600,
         {{50, [](World& w, Animator&) { w.time().timeScale = 0.3f; }},
          {120, [](World&, Animator& a) { a.speed = 2.5f; }},
          {200, [](World&, Animator& a) { a.useUnscaledTime = true; }},
          {350, [](World&, Animator& a) { a.speed = -0.f; }},
          {360, [](World&, Animator& a) { a.speed = 0.f; }},
          {400, [](World&, Animator& a) { a.useUnscaledTime = false; }}},
         {130, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.time().targetFrameRate = 60;
        Animator* a = w.CreateObject("a")->AddComponent<Animator>();
        a->SetController(Controller());
        double expected = 0, second = 0;
        for (int f = 1; f <= c.frames; ++f) {
            for (const auto& ch : c.changes)
                if (ch.frame == f) ch.act(w, *a);
            w.Step();
            const float dt = a->useUnscaledTime ? w.time().unscaledDeltaTime : w.time().deltaTime;
            expected += IdleStep(dt, a->speed);
            second += static_cast<double>(dt) * a->speed * 1.0f / 0.4f;
            for (int r : c.reads)
                if (r == f) {
                    EXPECT_EQ(a->GetCurrentState(0).normalizedTime, static_cast<float>(expected)) << "frame " << f;
                    EXPECT_EQ(a->GetCurrentState(1).normalizedTime, static_cast<float>(second)) << "frame " << f;
                }
        }
    }
}

TEST_F(AnimatorSleepTest, AChangeWakesItForTheNextStep) {
    Animator* a = Make("a");
    world.RunFrames(200);
    a->SetTrigger("Go");
    world.Step();
    EXPECT_EQ(a->GetCurrentState().name, "Go");
    world.RunFrames(8);  // Go lasts six frames
    EXPECT_EQ(a->GetCurrentState().name, "Done");
    world.RunFrames(100);  // asleep again in Done
    a->Play("Idle", 0, 0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentState().normalizedTime, 0.25f);
    world.Step();
    EXPECT_EQ(a->GetCurrentState().normalizedTime, static_cast<float>(0.25f + IdleStep(world.time().deltaTime, 1)));
    a->SetFloat("Any", 3);  // no transition needs it: wakes, steps once, sleeps again
    world.RunFrames(50);
    a->Advance(0.5f);  // a step by hand counts the sleep first
    world.RunFrames(10);
    EXPECT_EQ(a->GetCurrentState().name, "Idle");
}

TEST_F(AnimatorSleepTest, FrozenWhileDisabledOrInactive) {
    Animator* a = Make("a");
    a->keepStateOnDisable = true;
    world.RunFrames(100);
    const float before = a->GetCurrentState().normalizedTime;
    world.RunFrames(40);
    a->SetEnabled(false);
    const float atDisable = a->GetCurrentState().normalizedTime;
    EXPECT_GT(atDisable, before);
    world.RunFrames(300);
    EXPECT_EQ(a->GetCurrentState().normalizedTime, atDisable);
    a->SetEnabled(true);
    world.RunFrames(20);
    a->gameObject().SetActive(false);
    const float atInactive = a->GetCurrentState().normalizedTime;
    world.RunFrames(20);
    a->gameObject().SetActive(true);
    EXPECT_EQ(a->GetCurrentState().normalizedTime, atInactive);
}

// A pose callback of one animator reads sleepers before and after it in the
// step: the one before has had this frame's time, the one after not yet.
TEST_F(AnimatorSleepTest, ReadDuringTheStepSeesWhatTheStepDidSoFar) {
    Animator* early = Make("early");
    auto reader = std::make_shared<AnimatorController>();
    auto& layer = reader->AddLayer("Base");
    Animator* late = nullptr;
    std::vector<std::pair<float, float>> seen;
    layer.AddState("Watch", 1, true).sample = [&](float) {
        seen.push_back({early->GetCurrentState().normalizedTime, late->GetCurrentState().normalizedTime});
    };
    Animator* watcher = world.CreateObject("watcher")->AddComponent<Animator>();
    late = Make("late");
    watcher->SetController(reader);
    double clock = 0;
    for (int f = 0; f < 120; ++f) {
        const double before = clock;
        world.Step();
        clock += IdleStep(world.time().deltaTime, 1);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().first, static_cast<float>(clock)) << "frame " << f;
        EXPECT_EQ(seen.back().second, static_cast<float>(before)) << "frame " << f;
    }
}

}  // namespace
