// Routines that do not end the normal way: scoped claims released however a
// routine stops, and an exception escaping one.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ScopedClaim.h"
#include "engine/World.h"

using namespace engine;

namespace {

// A busy counter that also reports every change, so a test can see it after its world is gone.
struct Tally {
    int value = 0;
    // Not owned, and null when nobody listens. The vector must outlive the tally, so tests declare
    // it before the World.
    std::vector<int>* changes = nullptr;
    // Returns itself and records +1 after the change; together with the decrement this lets the
    // order of claims and releases be read back from the vector.
    Tally& operator++() {
        ++value;
        if (changes) changes->push_back(+1);
        return *this;
    }
    Tally& operator--() {
        --value;
        if (changes) changes->push_back(-1);
        return *this;
    }
};

class Level : public Component {
public:
    Tally animate;
};

class Host : public Component {};

// The claim is a local of the coroutine, so it lives in the coroutine's frame. Destroying the
// frame while it is suspended at the wait runs the claim's destructor, which lowers the counter
// without the last line being reached. `ended` therefore tells a finished wait from a stopped one.
Routine HoldAcrossWait(Ref<Level> level, bool* ended) {
    ScopedClaim busy(*level, &Level::animate);
    co_await WaitSeconds(10);
    *ended = true;
}

// Here the claim sits in the inner routine's frame, so stopping the outer routine must also
// destroy the inner one.
Routine HoldInNested(Ref<Level> level, bool* ended) {
    co_await HoldAcrossWait(level, ended);
}

struct Ending {
    const char* name;
    // How the routine started on `host` (or the scheduler, when onScheduler) is stopped mid-wait.
    std::function<void(World&, Host*, RoutineHandle)> stop;
    // Selects who runs the routine: the global Scheduler when true, otherwise the host component.
    bool onScheduler = false;
    bool nested = false;
};

// gtest uses this to print the parameter; without it the struct would appear as raw bytes.
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class ClaimEndingTest : public ::testing::TestWithParam<Ending> {
protected:
    // At 50 frames a second the four frames a test runs cover 0.08 s, far short of the 10 s wait,
    // so the routine can end only by being stopped.
    ClaimEndingTest() {
        world.time().targetFrameRate = 50;
        level = world.CreateObject("level")->AddComponent<Level>();
        host = world.CreateObject("host")->AddComponent<Host>();
    }
    World world;
    Level* level;
    Host* host;
};

TEST_P(ClaimEndingTest, AStoppedRoutineReleasesItsClaim) {
    const Ending& e = GetParam();
    bool ended = false;
    Routine r = e.nested ? HoldInNested(level, &ended) : HoldAcrossWait(level, &ended);
    RoutineHandle h = e.onScheduler ? Scheduler::Start(std::move(r)) : host->StartRoutine(std::move(r));
    world.RunFrames(2);
    // Proves the claim was held and the routine was waiting; without this, the zero checked at the
    // end would also pass if nothing had ever started.
    ASSERT_EQ(level->animate.value, 1);
    ASSERT_TRUE(h.IsRunning());

    e.stop(world, host, h);
    // Gives endings that are carried out later than the call, such as Destroy, time to take
    // effect.
    world.RunFrames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(ended);
    EXPECT_EQ(level->animate.value, 0);
}

// The trailing flags are onScheduler and then nested, so the nested case has to spell out false
// before its true.
const Ending kEndings[] = {
    {"StopRoutine", [](World&, Host* h, RoutineHandle r) { h->StopRoutine(r); }},
    {"StopAllRoutines", [](World&, Host* h, RoutineHandle) { h->StopAllRoutines(); }},
    {"OwnerDestroyed", [](World& w, Host* h, RoutineHandle) { w.Destroy(&h->gameObject()); }},
    {"OwnerComponentDestroyed", [](World& w, Host* h, RoutineHandle) { w.Destroy(h); }},
    {"OwnerDeactivated", [](World&, Host* h, RoutineHandle) { h->gameObject().SetActive(false); }},
    {"NestedParentStopped", [](World&, Host* h, RoutineHandle r) { h->StopRoutine(r); }, false, true},
    {"SchedulerStopAll", [](World&, Host*, RoutineHandle) { Scheduler::StopAll(); }, true},
    {"SchedulerStop", [](World&, Host*, RoutineHandle r) { Scheduler::Stop(r); }, true},
};

// The names become part of the test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(EveryEnding, ClaimEndingTest, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& i) { return std::string(i.param.name); });

TEST(ScopedClaim, ACompletedRoutineAndAnEarlyReleaseLowerOnce) {
    World world;
    world.time().targetFrameRate = 50;
    Level* level = world.CreateObject("level")->AddComponent<Level>();
    bool ended = false;
    level->StartRoutine(HoldAcrossWait(level, &ended));
    EXPECT_EQ(level->animate.value, 1);
    // Eleven seconds pass the 10 s wait, so this time the claim is lowered by the routine running
    // to its end.
    world.StepSeconds(11);
    world.Step();
    EXPECT_TRUE(ended);
    EXPECT_EQ(level->animate.value, 0);

    {
        ScopedClaim claim(*level, &Level::animate);
        claim.Release();
        EXPECT_FALSE(claim.held());
        // A second Release must do nothing, and neither may the destructor afterwards; a repeat
        // would take the counter to -1.
        claim.Release();
        EXPECT_EQ(level->animate.value, 0);
        ScopedClaim moved(std::move(claim));  // a released claim moves nothing
    }
    EXPECT_EQ(level->animate.value, 0);
    {
        ScopedClaim claim(*level, &Level::animate);
        // The move hands the claim over without changing the counter, and only the new holder
        // lowers it. If both destructors did, the value after the block would be -1.
        ScopedClaim moved(std::move(claim));
        EXPECT_EQ(level->animate.value, 1);
    }
    EXPECT_EQ(level->animate.value, 0);
}

// One routine belongs to a host and one to the Scheduler, so both runners are covered. The two -1
// entries can appear only if the world destroys the routines' frames while the level still exists.
// They are read from the vector because the tally is gone with the world.
TEST(ScopedClaim, AWorldEndingMidWaitReleasesWhileTheOwnerIsStillThere) {
    std::vector<int> changes;
    {
        World world;
        Level* level = world.CreateObject("level")->AddComponent<Level>();
        level->animate.changes = &changes;
        bool ended = false;
        Host* host = world.CreateObject("host")->AddComponent<Host>();
        host->StartRoutine(HoldAcrossWait(level, &ended));
        Scheduler::Start(HoldAcrossWait(level, &ended));
        world.RunFrames(2);
    }
    EXPECT_EQ(changes, (std::vector<int>{+1, +1, -1, -1}));
}

TEST(ScopedClaim, AnOwnerGoneFirstIsNotTouched) {
    std::vector<int> changes;
    World world;
    GameObject* levelObject = world.CreateObject("level");
    Level* level = levelObject->AddComponent<Level>();
    level->animate.changes = &changes;
    Host* host = world.CreateObject("host")->AddComponent<Host>();
    bool ended = false;
    RoutineHandle h = host->StartRoutine(HoldAcrossWait(level, &ended));
    // The step after Destroy lets it take effect, so the level is gone before the routine that
    // holds its claim is stopped.
    world.Destroy(levelObject);
    world.Step();
    host->StopRoutine(h);  // the claim's owner is gone: nothing to lower, nothing freed touched
    world.Step();
    EXPECT_EQ(changes, (std::vector<int>{+1}));
}

// ---------------------------------------------------------------- exceptions

Routine ThrowsAfterAWait(bool standard) {
    // Waiting first makes the throw happen while a later frame resumes the routine, not inside the
    // call that starts it.
    co_await NextFrame();
    if (standard) throw std::runtime_error("the board lost a piece");
    // An int has no what(), so the report has to fall back to a general text.
    throw 42;
}

#if !defined(NDEBUG) && GTEST_HAS_DEATH_TEST
// EXPECT_DEATH runs its block in a child process and matches the error output, so each block
// builds its own World. The message names the owning object when there is one and leaves the name
// out for a Scheduler routine.
TEST(RoutineDeathTest, AnExceptionStopsATestBuildNamingTheRoutine) {
    EXPECT_DEATH(
        {
            World world;
            Host* host = world.CreateObject("board")->AddComponent<Host>();
            host->StartRoutine(ThrowsAfterAWait(true));
            world.RunFrames(3);
        },
        "Routine of 'board' ended by an exception: the board lost a piece");
    EXPECT_DEATH(
        {
            World world;
            Scheduler::Start(ThrowsAfterAWait(false));
            world.RunFrames(3);
        },
        "Routine ended by an exception: an unknown exception");
}

TEST(RoutineDeathTest, AnExceptionBeforeTheFirstWaitStopsAtTheStart) {
    // The co_return is never reached, but it makes the lambda a coroutine. Without it the
    // exception would leave the lambda call itself, before StartRoutine had a routine to report
    // on.
    auto throwsAtOnce = []() -> Routine {
        throw std::logic_error("bad start");
        co_return;
    };
    // No frame is run here: StartRoutine itself executes the body up to its first wait, so the
    // exception surfaces there.
    EXPECT_DEATH(
        {
            World world;
            world.CreateObject("spawner")->AddComponent<Host>()->StartRoutine(throwsAtOnce());
        },
        "Routine of 'spawner' ended by an exception: bad start");
}
#endif

}  // namespace
