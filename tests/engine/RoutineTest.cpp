// Routines: when each wait resumes, ownership and stopping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/World.h"

using namespace engine;

namespace {

class Host : public Component {};

// The two vectors grow together, so frames[i] is the frame in which steps[i] was marked. A test
// that clears only steps can no longer pair them by index.
struct Trace {
    std::vector<std::string> steps;
    std::vector<int64_t> frames;
    void Mark(const std::string& s) {
        steps.push_back(s);
        frames.push_back(Time::FrameCount());
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // 50 frames a second makes each frame 0.02 s, the figure behind the frame numbers expected in
    // these tests.
    RoutineTest() {
        world.time().targetFrameRate = 50;
        host = world.CreateObject("host")->AddComponent<Host>();
    }
    World world;
    Host* host;
    Trace trace;
};

// Takes the function that makes the wait, not a ready one, so the wait is created inside the
// routine after "begin".
Routine Marks(Trace* t, detail::WaitAwaiter (*wait)()) {
    t->Mark("begin");
    co_await wait();
    t->Mark("after");
}

TEST_F(RoutineTest, RunsAtOnceToFirstWait) {
    host->StartRoutine(Marks(&trace, &NextFrame));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin"}));
    // The body runs inside StartRoutine up to its first wait, so "begin" carries frame 0 before
    // any step has been taken; the first step is frame 1.
    EXPECT_EQ(trace.frames[0], 0);
    world.Step();
    EXPECT_EQ(trace.steps.size(), 2u);
    EXPECT_EQ(trace.frames[1], 1);
}

// The conditions capture the flag's pointer and read it on each check, so the flag must stay alive
// until the routine has resumed.
Routine WaitKindRoutine(Trace* t, int kind, bool* flag) {
    t->Mark("begin");
    switch (kind) {
        case 0: co_await NextFrame(); break;
        case 1: co_await WaitSeconds(0.1f); break;
        case 2: co_await WaitUnscaled(0.1f); break;
        case 3: co_await WaitUntil([flag] { return *flag; }); break;
        case 4: co_await WaitWhile([flag] { return !*flag; }); break;
        case 5: co_await EndOfFrame(); break;
        case 6: co_await WaitSeconds(0.f); break;
    }
    t->Mark("after");
}

TEST_F(RoutineTest, EachWaitResumesOnTheRightFrame) {
    // Started in frame 2 (during nothing else); time scale 0.5 doubles scaled waits.
    struct Case {
        const char* name;
        int kind;
        int64_t resumeFrame;
    };
    // A frame is 0.02 s, or 0.01 s of scaled time at half speed. The scaled 0.1 s wait started in
    // frame 2 thus needs 10 frames and resumes in frame 12; the unscaled one needs 5 and resumes
    // in frame 7.
    const Case cases[] = {
        {"next frame", 0, 3},      {"scaled 0.1 s at half speed", 1, 12}, {"unscaled 0.1 s", 2, 7},
        {"until flag (set before frame 5)", 3, 5}, {"while not flag (set before frame 5)", 4, 5}, {"end of frame", 5, 3},
        {"zero seconds still waits a frame", 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.time().targetFrameRate = 50;
        w.time().timeScale = 0.5f;
        auto* h = w.CreateObject("h")->AddComponent<Host>();
        w.RunFrames(2);
        Trace t;
        bool flag = false;
        h->StartRoutine(WaitKindRoutine(&t, c.kind, &flag));
        // The limit of 20 steps turns a wait that never ends into a failed assertion instead of a
        // hang.
        for (int i = 0; i < 20 && t.steps.size() < 2; ++i) {
            // Checked before the step, so the flag changes between frames 4 and 5, and frame 5 is
            // the first that can see it.
            if (w.time().frameCount == 4) flag = true;
            w.Step();
        }
        ASSERT_EQ(t.steps.size(), 2u);
        EXPECT_EQ(t.frames[1], c.resumeFrame);
    }
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
    struct Late : Component {
        Trace* t;
        void OnLateUpdate() override { t->Mark("late"); }
    };
    auto* late = world.CreateObject("l")->AddComponent<Late>();
    // Must be set before the first step, because OnLateUpdate uses the pointer without checking
    // it.
    late->t = &trace;
    world.Step();
    // Drops what the component marked in the first frame, leaving only the frame under test.
    // "begin" then comes from StartRoutine itself, ahead of the step.
    trace.steps.clear();
    host->StartRoutine(Marks(&trace, &EndOfFrame));
    world.Step();
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin", "late", "after"}));
}

Routine Child(Trace* t) {
    t->Mark("child-begin");
    co_await NextFrame();
    t->Mark("child-end");
}
// Ends without ever waiting, so awaiting it must not cost the parent a frame.
Routine Instant(Trace* t) {
    t->Mark("instant");
    co_return;
}
Routine Parent(Trace* t) {
    t->Mark("parent-begin");
    co_await Instant(t);
    t->Mark("after-instant");
    co_await Child(t);
    t->Mark("parent-end");
}

// One call to StartRoutine runs the parent, all of Instant, and Child up to its wait. In frame 1
// the child finishes and the parent goes on in the same step, so "parent-end" is marked in frame 1
// and not in frame 2.
TEST_F(RoutineTest, AwaitingARoutineRunsItNestedAndResumesInItsLastStep) {
    host->StartRoutine(Parent(&trace));
    EXPECT_EQ(trace.steps,
              (std::vector<std::string>{"parent-begin", "instant", "after-instant", "child-begin"}));
    world.Step();
    EXPECT_EQ(trace.steps.back(), "parent-end");
    EXPECT_EQ(trace.frames.back(), 1);
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
    RoutineHandle other = world.CreateObject("o")->AddComponent<Host>()->StartRoutine(Child(&trace));
    // The trace and handle are parameters, which are copied into the coroutine's frame. Captures
    // would stay in the lambda object, and the routine would then depend on that object's
    // lifetime.
    auto waiter = [](Trace* t, RoutineHandle h) -> Routine {
        co_await h;
        t->Mark("other-done");
    };
    host->StartRoutine(waiter(&trace, other));
    world.Step();
    EXPECT_FALSE(other.IsRunning());
    world.Step();
    EXPECT_EQ(trace.steps.back(), "other-done");
}

// Counts before each wait, so the counter is 1 right after the start and grows by one per resume:
// after k resumed frames it is k + 1.
Routine Forever(Trace* t, int* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame();
        t->Mark("tick");
    }
}

TEST_F(RoutineTest, StopOneAndStopAll) {
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(Forever(&trace, &a));
    host->StartRoutine(Forever(&trace, &b));
    world.Step();
    host->StopRoutine(ha);
    EXPECT_FALSE(ha.IsRunning());
    world.RunFrames(2);
    // Routine a counted once at its start and once in the first step, then was stopped. Routine b
    // went on for two more frames: 1 + 1 + 2 = 4.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    host->StopAllRoutines();
    world.RunFrames(2);
    EXPECT_EQ(b, 4);
}

Routine DeactivateSelfThenContinue(Trace* t, Host* self) {
    t->Mark("start");
    co_await NextFrame();
    // The routine is running its own code here, so its frame cannot be destroyed yet; the stop
    // takes effect once it reaches the next wait.
    self->gameObject().SetActive(false);
    t->Mark("same-step-goes-on");
    co_await NextFrame();
    t->Mark("never");
}

TEST_F(RoutineTest, OwnerDeactivatedStopsAfterTheCurrentStep) {
    host->StartRoutine(DeactivateSelfThenContinue(&trace, host));
    world.RunFrames(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"start", "same-step-goes-on"}));
}

// Unlike switching the object off, disabling the component does not end its routines: one count at
// the start and two resumed frames give 3.
TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutines) {
    int n = 0;
    host->StartRoutine(Forever(&trace, &n));
    host->SetEnabled(false);
    world.RunFrames(2);
    EXPECT_EQ(n, 3);
}

TEST_F(RoutineTest, DestroyedOwnerStopsItsRoutines) {
    int n = 0;
    host->StartRoutine(Forever(&trace, &n));
    world.Destroy(&host->gameObject());
    world.RunFrames(3);
    EXPECT_EQ(n, 2);  // the first step and the one in the frame of the destroy call
}

TEST_F(RoutineTest, DespawnedOwnerStopsAndRespawnStartsClean) {
    Templates::Register("routine-host", [](GameObject& root) { root.AddComponent<Host>(); });
    Pool& pool = world.pools().Create("p");
    GameObject* obj = pool.Spawn("routine-host");
    int n = 0;
    obj->GetComponent<Host>()->StartRoutine(Forever(&trace, &n));
    world.Step();
    pool.Despawn(obj);
    world.RunFrames(2);
    EXPECT_EQ(n, 2);
    GameObject* again = pool.Spawn("routine-host");
    // The pool hands back the very same object, which is what makes the next check meaningful:
    // reactivating it must not revive the routine from its earlier use, so n stays at 2.
    EXPECT_EQ(again, obj);
    world.RunFrames(2);
    EXPECT_EQ(n, 2);
}

// The start is refused before the body runs at all: n stays 0, and the handle returned is already
// not running.
TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    host->gameObject().SetActive(false);
    int n = 0;
    RoutineHandle h = host->StartRoutine(Forever(&trace, &n));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(n, 0);
}

TEST_F(RoutineTest, SchedulerRunsAfterComponentRoutinesAndStopsAll) {
    Trace order;
    // The tag is taken by value so that the coroutine's frame owns a copy. A reference would point
    // at the temporary string made for the call, which is gone by the first resume.
    auto tagged = [](Trace* t, std::string tag) -> Routine {
        for (;;) {
            co_await NextFrame();
            t->Mark(tag);
        }
    };
    Scheduler::Start(tagged(&order, "global"));
    host->StartRoutine(tagged(&order, "owned"));
    Scheduler::Start(tagged(&order, "global2"));
    // Only the two routines started on the Scheduler are counted; the host's own routine is kept
    // elsewhere, which is also why it survives StopAll below.
    EXPECT_EQ(Scheduler::Count(), 2u);
    world.Step();
    EXPECT_EQ(order.steps, (std::vector<std::string>{"owned", "global", "global2"}));
    Scheduler::StopAll();
    EXPECT_EQ(Scheduler::Count(), 0u);
    order.steps.clear();
    world.Step();
    EXPECT_EQ(order.steps, (std::vector<std::string>{"owned"}));
}

TEST_F(RoutineTest, StopAllFromInsideAScheduledRoutineEndsItAfterItsStep) {
    Trace t;
    auto stopper = [](Trace* tr) -> Routine {
        co_await NextFrame();
        // This stops the calling routine too, yet it may finish its current step, so "still-here"
        // is marked once and the wait after it never returns.
        Scheduler::StopAll();
        tr->Mark("still-here");
        co_await NextFrame();
        tr->Mark("never");
    };
    int n = 0;
    Scheduler::Start(Forever(&t, &n));
    Scheduler::Start(stopper(&t));
    world.RunFrames(3);
    EXPECT_EQ(std::count(t.steps.begin(), t.steps.end(), "still-here"), 1);
    EXPECT_EQ(std::count(t.steps.begin(), t.steps.end(), "never"), 0);
    EXPECT_EQ(Scheduler::Count(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsItsNestedRoutine) {
    RoutineHandle h = host->StartRoutine(Parent(&trace));
    host->StopRoutine(h);
    world.RunFrames(2);
    EXPECT_EQ(std::count(trace.steps.begin(), trace.steps.end(), "child-end"), 0);
    // The parent and the child it awaited must both be gone from the component runner; a child
    // left behind would show up here even if it never marked anything.
    EXPECT_EQ(world.routines().Count(), 0u);
}

}  // namespace
