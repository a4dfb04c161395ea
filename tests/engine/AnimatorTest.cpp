// State-machine animation and the clip player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClips.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Steps a World by hand at 50 frames a second and checks the state machine and the clip player
// through the state names, normalized times, pose seconds and log counts they leave behind. The
// first fixture hangs an Animator with a two-layer controller on one object, the second prepares a
// clip player on an inactive object so that a test can set it up before activation. Pose callbacks
// append to vectors that the tests read back, and routines hosted on an empty component write down
// the frame in which a wait lets them go. The expected values are frame counts times 0.02 s, so
// changing a state length, a clip length or the frame rate shifts many of them at once.
class Host : public Component {};

// A chest: Idle -(Open, not Locked)-> Opening -(end)-> Opened -(Locked)-> Closing -(end)-> Idle;
// Hit from any state, back to Idle at its end; Burst has no way out; Blink is a flash.
std::shared_ptr<AnimatorController> ChestController(std::vector<float>* openingPoses = nullptr) {
    // A new controller is built on each call, so a parameter or state added in one test does not
    // reach another. A layer starts in the state added to it first, which is why Idle and Dim have
    // to stay at the top of their layers.
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Open").AddTrigger("Hit").AddTrigger("Wink").AddBool("Locked");
    auto& base = c->AddLayer("Base");
    base.AddState("Idle", 1, true);
    auto& opening = base.AddState("Opening", 0.5f);
    // The callback keeps only the pointer, so the vector must outlive every Play and step that can
    // reach Opening.
    if (openingPoses) opening.sample = [openingPoses](float s) { openingPoses->push_back(s); };
    base.AddState("Opened", 1, true);
    base.AddState("Closing", 0.2f);
    base.AddState("Hit", 0.1f);
    base.AddState("Burst", 0.3f);
    // Far shorter than one 0.02 s step, so the first step after entering it also ends it. The test
    // of a visit between two checks depends on that.
    base.AddState("Blink", 0.001f);
    // Both conditions must hold in the same step. If Locked is true the transition does not fire
    // and Open stays set.
    base.AddTransition("Idle", "Opening").Trigger("Open").When("Locked", false);
    base.AddTransition("Opening", "Opened").AtEnd();
    base.AddTransition("Opened", "Closing").When("Locked", true);
    base.AddTransition("Closing", "Idle").AtEnd();
    // canTransitionToSelf is left at its default here, which lets a second Hit restart the state
    // while it is already playing.
    base.AddTransition(AnimatorController::kAnyState, "Hit").Trigger("Hit");
    base.AddTransition("Hit", "Idle").AtEnd();
    base.AddTransition("Idle", "Blink").Trigger("Wink");
    base.AddTransition("Blink", "Idle").AtEnd();
    auto& overlay = c->AddLayer("Overlay");
    overlay.AddState("Dim", 1, true);
    overlay.AddState("Glow", 0.4f, true);
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Log::SetEcho(false);
        // With this step Opening takes 25 frames, Closing 10, Hit 5 and Burst 15, and the frame
        // counts in the tests are built on these.
        world.time().targetFrameRate = 50;  // steps of 0.02 s
        go = world.CreateObject("chest");
        animator = go->AddComponent<Animator>();
        animator->SetController(ChestController(&poses));
        host = go->AddComponent<Host>();
    }
    // The echo switch is not part of the fixture's world, so it has to be turned back on for
    // whatever runs next in the process.
    ~AnimatorTest() override { Log::SetEcho(true); }
    std::string State(int layer = 0) const { return animator->GetCurrentState(layer).name; }

    LogCapture quiet;  // warnings the tests cause on purpose stay off the output
    World world;
    std::vector<float> poses;
    // These three point at objects made by the world, and destroying the object through the world
    // ends the use of all of them.
    GameObject* go;
    Animator* animator;
    Host* host;
};

TEST_F(AnimatorTest, StartsInEachLayersFirstStateWithDefaults) {
    EXPECT_EQ(State(0), "Idle");
    EXPECT_EQ(State(1), "Dim");
    AnimatorStateInfo info = animator->GetCurrentState();
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_FALSE(info.IsName("Opening"));
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 1);
    EXPECT_FALSE(animator->GetBool("Locked"));
    // The index follows the order of the AddLayer calls, and -1 stands for a name no layer has.
    EXPECT_EQ(animator->GetLayerIndex("Overlay"), 1);
    EXPECT_EQ(animator->GetLayerIndex("Missing"), -1);
}

TEST_F(AnimatorTest, TriggerEntersAStateAndItsEndLeadsToTheNext) {
    animator->SetTrigger("Open");
    world.Step();
    EXPECT_EQ(State(), "Opening");
    // The step that takes a transition adds no time to the state it enters, so all 25 frames of
    // Opening are still to come.
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0);
    EXPECT_FALSE(animator->IsTriggerSet("Open"));  // consumed by the transition

    world.RunFrames(24);  // 0.48 of 0.5 s
    EXPECT_EQ(State(), "Opening");
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.96f, 1e-5f);
    // The 25th step brings the clock to 0.5 s, and the transition at the end is taken within that
    // same step, not one later.
    world.Step();
    EXPECT_EQ(State(), "Opened");
    EXPECT_EQ(State(1), "Dim");  // the other layer keeps to itself
}

TEST_F(AnimatorTest, BoolConditionsGateTransitionsAndAWaitingTriggerStaysSet) {
    animator->SetBool("Locked", true);
    animator->SetTrigger("Open");
    world.RunFrames(10);
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Open"));

    animator->SetBool("Locked", false);
    // The trigger was left unconsumed while Locked held it back, so unlocking is enough to fire it
    // without setting it again.
    world.Step();
    EXPECT_EQ(State(), "Opening");
    world.RunFrames(25);
    EXPECT_EQ(State(), "Opened");
    world.RunFrames(100);
    EXPECT_EQ(State(), "Opened");  // looping, nothing asks it to leave

    animator->SetBool("Locked", true);
    world.Step();
    EXPECT_EQ(State(), "Closing");
    // Ten steps of 0.02 s are exactly Closing's 0.2 s, and the tenth already moves on to Idle.
    world.RunFrames(10);
    EXPECT_EQ(State(), "Idle");
}

// Idle waits on a trigger only: its steps just count time, and they count it
// as every step does, whatever speed is set meanwhile; a change that lets a
// transition fire is taken on the next step, one that changes nothing is not
// a change.
TEST_F(AnimatorTest, AnAnimatorWithNothingToDoCountsTimeExactlyAndAnswersTheNextStep) {
    // The sum is built step by step in double because the comparison below is exact. A closed form
    // such as 150 x 0.02 + 150 x 0.04 would round differently.
    double expected = 0;
    for (int i = 0; i < 300; ++i) {
        if (i == 150) animator->speed = 2;
        world.Step();
        // Keeps the order of operations of the animator's step: delta time, animator speed, state
        // speed 1, then division by the length 1. The total comes to about 9, as the normalized
        // time of a looping state keeps growing instead of wrapping at 1.
        expected += static_cast<double>(world.time().deltaTime) * animator->speed * 1.0f / 1.0f;
    }
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(animator->GetCurrentState().normalizedTime, static_cast<float>(expected));

    animator->SetBool("Locked", true);
    animator->SetTrigger("Open");
    world.RunFrames(20);
    // Writes the value Locked already has. The waiting trigger must stay blocked, whether or not
    // the write is noticed.
    animator->SetBool("Locked", true);
    world.Step();
    EXPECT_EQ(State(), "Idle");
    animator->SetBool("Locked", false);
    world.Step();
    EXPECT_EQ(State(), "Opening");
}

TEST_F(AnimatorTest, TriggersWaitForAStateThatUsesThemUnlessReset) {
    animator->SetTrigger("Hit");
    world.Step();
    ASSERT_EQ(State(), "Hit");
    animator->SetTrigger("Open");  // Hit has no transition on Open
    world.RunFrames(5);             // Hit ends on its 5th frame, back to Idle
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Open"));
    // A layer takes one transition in a step here: frame five goes from Hit to Idle, and the
    // waiting Open is used only by the step after it.
    world.Step();
    EXPECT_EQ(State(), "Opening");

    animator->Play("Idle");
    animator->SetTrigger("Open");
    // The earlier Open was consumed on entering Opening, so this removes the only one pending and
    // five more steps find nothing to fire.
    animator->ResetTrigger("Open");
    world.RunFrames(5);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTriggerReentersTheCurrentState) {
    animator->SetTrigger("Hit");
    world.RunFrames(3);
    ASSERT_EQ(State(), "Hit");
    // The first step enters at 0 and two more add 0.02 / 0.1 each, giving 0.4. A clock clearly
    // above zero is needed first, or the zero checked below would not prove a restart.
    ASSERT_GT(animator->GetCurrentState().normalizedTime, 0.3f);
    animator->SetTrigger("Hit");
    world.Step();
    EXPECT_EQ(State(), "Hit");
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0);

    // Without self transitions the trigger waits instead.
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Hit");
    auto& base = c->AddLayer("Base");
    base.AddState("Hit", 1, true);
    base.AddTransition(AnimatorController::kAnyState, "Hit").Trigger("Hit").canTransitionToSelf = false;
    animator->SetController(c);
    world.Step();
    animator->SetTrigger("Hit");
    world.Step();
    // Two steps of 0.02 s in a state of 1 s. A restart on the second step would have left the
    // clock at 0.
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.04f, 1e-5f);
    EXPECT_TRUE(animator->IsTriggerSet("Hit"));
}

TEST_F(AnimatorTest, PlayRestartsAStateAndAppliesItsPoseAtOnce) {
    animator->Play("Opening");
    EXPECT_EQ(State(), "Opening");
    // Exactly one entry: Play applies the pose at once, without a step, and nothing had sampled
    // Opening before it.
    EXPECT_EQ(poses, (std::vector<float>{0}));
    world.RunFrames(10);
    EXPECT_NEAR(poses.back(), 0.2f, 1e-5f);  // seconds into the state
    animator->Play("Opening");
    EXPECT_FLOAT_EQ(animator->GetCurrentState().normalizedTime, 0);
    EXPECT_FLOAT_EQ(poses.back(), 0);
    // The third argument is a share of the length, while the callback gets seconds: 0.5 of 0.5 s
    // arrives as 0.25.
    animator->Play("Opening", 0, 0.5f);
    EXPECT_FLOAT_EQ(poses.back(), 0.25f);
    // Starts from 0.5 and adds 12 x 0.04, stopping at 0.98. One more step would pass the end and
    // move the layer on to Opened.
    world.RunFrames(12);
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.98f, 1e-5f);

    animator->Play("Glow", -1);  // -1: the first layer that has it
    EXPECT_EQ(State(1), "Glow");
    EXPECT_EQ(State(0), "Opening");
}

TEST_F(AnimatorTest, UnknownNamesAndWrongTypesAreIgnoredWithOneWarningEach) {
    // Warnings are once per name for the whole process: fresh names for every run.
    static int run = 0;
    const std::string n = std::to_string(++run);
    LogCapture log;
    animator->SetTrigger("NoSuchTrigger" + n);
    animator->SetTrigger("NoSuchTrigger" + n);
    animator->SetBool("NoSuchBool" + n, true);
    EXPECT_FALSE(animator->GetBool("NoSuchBool" + n));
    // Four calls but two names: the repeated trigger adds nothing, and reading the unknown bool
    // shares its warning with the write before it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("NoSuchTrigger" + n));

    auto c = ChestController();
    c->AddTrigger("Shine" + n);
    animator->SetController(c);
    animator->SetBool("Shine" + n, true);  // a trigger, not a bool
    animator->SetBool("Shine" + n, true);
    EXPECT_FALSE(animator->IsTriggerSet("Shine" + n));
    // A known name used as the wrong type warns too, once for both calls, and leaves the trigger
    // unset.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);

    animator->Play("NoSuchState" + n);
    animator->Play("NoSuchState" + n);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);

    EXPECT_TRUE(animator->HasParameter("Locked"));
    EXPECT_TRUE(animator->HasParameter("Locked", AnimatorParameterType::Bool));
    EXPECT_FALSE(animator->HasParameter("Locked", AnimatorParameterType::Trigger));
    EXPECT_FALSE(animator->HasParameter("NoSuchTrigger" + n));
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);  // asking is not a misuse
}

TEST_F(AnimatorTest, NumberConditions) {
    // Threshold and value are floats for both parameter types. The Int rows hold whole numbers, so
    // the casts to int lose nothing.
    struct Case {
        AnimatorParameterType type;
        AnimatorConditionMode mode;
        float threshold;
        float value;
        bool moves;
    };
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    // Each Greater and Less pair has a row where value and threshold are equal, which pins both
    // comparisons as strict.
    const Case cases[] = {
        {T::Int, M::Greater, 2, 3, true},     {T::Int, M::Greater, 2, 2, false},
        {T::Int, M::Less, 2, 1, true},        {T::Int, M::Less, 2, 2, false},
        {T::Int, M::Equals, 4, 4, true},      {T::Int, M::Equals, 4, 5, false},
        {T::Int, M::NotEqual, 4, 5, true},    {T::Int, M::NotEqual, 4, 4, false},
        {T::Float, M::Greater, 0.5f, 0.75f, true}, {T::Float, M::Greater, 0.5f, 0.5f, false},
        {T::Float, M::Less, 0.5f, 0.25f, true},    {T::Float, M::Less, 0.5f, 0.5f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(k.mode) << " threshold " << k.threshold
                                        << " value " << k.value);
        auto c = std::make_shared<AnimatorController>();
        auto& base = c->AddLayer("Base");
        base.AddState("A", 1, true);
        base.AddState("B", 1, true);
        if (k.type == T::Int) {
            c->AddInt("N", 0);
            base.AddTransition("A", "B").WhenInt("N", k.mode, static_cast<int>(k.threshold));
        } else {
            c->AddFloat("N", 0);
            base.AddTransition("A", "B").WhenFloat("N", k.mode, k.threshold);
        }
        // N starts at 0, which already satisfies Less than 2 and NotEqual 4. The value therefore
        // has to be set before any step runs, or the rows that expect no move would leave A early.
        animator->SetController(c);
        if (k.type == T::Int)
            animator->SetInteger("N", static_cast<int>(k.value));
        else
            animator->SetFloat("N", k.value);
        // Steps this animator alone by 0.02 s, without running a frame of the world.
        animator->Advance(0.02f);
        EXPECT_EQ(State(), k.moves ? "B" : "A");
    }
}

TEST_F(AnimatorTest, ExitTimeOnALoopingStateFiresWhenACyclePassesIt) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Halt");
    auto& base = c->AddLayer("Base");
    base.AddState("Spin", 0.2f, true);
    base.AddState("Rest", 1, false);
    // The mark at 0.5 recurs in each cycle, and the condition must hold in the step that crosses
    // it. Comparing the running clock with 0.5 alone would fire at 1.7, as soon as Halt is set.
    base.AddTransition("Spin", "Rest").AtEnd(0.5f).When("Halt");
    animator->SetController(c);
    world.RunFrames(17);  // 1.7: this cycle's 0.5 mark is behind, the next one's ahead
    animator->SetBool("Halt", true);
    // Seven steps of 0.02 / 0.2 lead from 1.7 to 2.4, just before the next mark.
    world.RunFrames(7);
    EXPECT_EQ(State(), "Spin");
    world.Step();  // 2.5
    EXPECT_EQ(State(), "Rest");
}

TEST_F(AnimatorTest, SpeedScalesTimeAndADisabledAnimatorIsFrozen) {
    animator->speed = 2;
    animator->Play("Opening");
    world.RunFrames(12);
    EXPECT_EQ(State(), "Opening");
    world.Step();  // 13 x 0.04 > 0.5
    EXPECT_EQ(State(), "Opened");

    animator->speed = 1;
    animator->Play("Burst");
    // Three steps of 0.02 s in a state of 0.3 s give 0.2, the value that has to survive the pause.
    world.RunFrames(3);
    animator->SetEnabled(false);
    // A full second, over three times the length of Burst, so a clock still running would show
    // clearly.
    world.RunFrames(50);
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.2f, 1e-5f);
    animator->SetEnabled(true);

    // Scaled delta time is now 0, so an enabled animator also stands still until it is switched to
    // unscaled time, when three frames add another 0.2.
    world.time().timeScale = 0;
    world.RunFrames(3);
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.2f, 1e-5f);
    animator->useUnscaledTime = true;
    world.RunFrames(3);
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.4f, 1e-5f);
}

// Inactivity resets both state and parameters unless keepStateOnDisable is set. Disabling only the
// component is different: the test above gets its clock back without that flag.
TEST_F(AnimatorTest, GoingInactiveReturnsToDefaultsUnlessKept) {
    animator->SetBool("Locked", true);
    animator->Play("Opened");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->GetBool("Locked"));

    animator->keepStateOnDisable = true;
    animator->Play("Opened");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(State(), "Opened");
}

// ---------------------------------------------------------------- waiting in routines

Routine WaitCurrent(Animator* a, int64_t* resumed, std::string* seen) {
    // Without a name the wait is for the state that is current as it begins, and it is over when
    // that state finishes or is left. The two pointers are written after the wait, so their
    // targets must outlive the routine.
    co_await a->WaitForStateEnd();
    *resumed = Time::FrameCount();
    *seen = a->GetCurrentState().name;
}

// The name is taken by value because a coroutine copies its parameters into its frame. A reference
// to the caller's temporary string would dangle after the first suspension.
Routine WaitNamed(Animator* a, std::string name, int64_t* resumed, std::string* seen) {
    co_await a->WaitForStateEnd(name);
    *resumed = Time::FrameCount();
    *seen = a->GetCurrentState().name;
}

Routine PlayNextFrame(Animator* a, std::string name) {
    co_await NextFrame();
    a->Play(name);
}

TEST_F(AnimatorTest, WaitForStateEndResumesOnTheFrameAfterTheStateFinished) {
    int64_t resumed = -1;
    std::string seen;
    animator->Play("Burst");  // 0.3 s, no way out: done at normalized time 1
    host->StartRoutine(WaitCurrent(animator, &resumed, &seen));
    // Burst reaches 1 in the step of frame 15. Routines get their turn before the animators in a
    // frame, so the wait can notice it no sooner than frame 16.
    world.RunFrames(15);
    EXPECT_EQ(resumed, -1);
    world.Step();
    EXPECT_EQ(resumed, 16);
    EXPECT_EQ(seen, "Burst");
}

TEST_F(AnimatorTest, WaitForStateEndEndsWhenTheStateIsLeft) {
    int64_t resumed = -1;
    std::string seen;
    host->StartRoutine(WaitCurrent(animator, &resumed, &seen));  // Idle loops: only leaving ends it
    // Idle completes two cycles in these 100 frames, and neither counts as an end.
    world.RunFrames(100);
    EXPECT_EQ(resumed, -1);
    animator->SetTrigger("Hit");
    // Frame 101 takes the trigger after the routines have run, and the check of frame 102 finds
    // Idle gone. Hit lasts five frames, so it is still current then.
    world.RunFrames(2);
    EXPECT_EQ(resumed, 102);
    EXPECT_EQ(seen, "Hit");
}

TEST_F(AnimatorTest, WaitForANamedStateCoversTheTriggerDelay) {
    int64_t resumed = -1;
    std::string seen;
    animator->SetTrigger("Open");
    // Opening is not current yet when the wait starts. The wait has to hold on until the state has
    // been entered, instead of taking its absence for its end.
    host->StartRoutine(WaitNamed(animator, "Opening", &resumed, &seen));
    // Entered in frame 1, done in frame 26, where it also moves on to Opened.
    world.RunFrames(26);
    EXPECT_EQ(resumed, -1);
    world.Step();
    EXPECT_EQ(resumed, 27);
    EXPECT_EQ(seen, "Opened");
}

TEST_F(AnimatorTest, WaitForANamedStateSeesAVisitBetweenTwoChecks) {
    int64_t resumed = -1;
    std::string seen;
    // This routine must start before the one below, as the order of starting decides which runs
    // first in a frame. At none of its checks is Blink the current state, so comparing names alone
    // would wait forever.
    host->StartRoutine(WaitNamed(animator, "Blink", &resumed, &seen));
    // Started after the waiter, so it plays Blink after the waiter's check of
    // frame 1; the step of frame 1 leaves Blink again.
    host->StartRoutine(PlayNextFrame(animator, "Blink"));
    world.Step();
    EXPECT_EQ(State(), "Idle");
    world.Step();
    EXPECT_EQ(resumed, 2);
}

TEST_F(AnimatorTest, WaitEndsWhenTheAnimatorGoes) {
    // The routine lives on a second object, so that destroying the first takes away the animator
    // but not the host of the wait.
    GameObject* other = world.CreateObject("waiter");
    Host* waiter = other->AddComponent<Host>();
    int64_t resumed = -1;
    std::string seen;
    // The lambda captures nothing and gets all it needs as parameters. Captures would stay in the
    // lambda object, while parameters are copied into the coroutine's own frame.
    auto wait = [](Ref<Animator> a, int64_t* r) -> Routine {
        co_await a->WaitForStateEnd();
        *r = Time::FrameCount();
    };
    waiter->StartRoutine(wait(Ref<Animator>(animator), &resumed));
    world.Destroy(go);
    world.RunFrames(2);
    EXPECT_EQ(resumed, 2);
}

// ---------------------------------------------------------------- clip player

class ClipPlayerTest : public ::testing::Test {
protected:
    ClipPlayerTest() {
        Log::SetEcho(false);
        world.time().targetFrameRate = 50;
        go = world.CreateObject("pop");
        // Deactivated before the component is added, so automatic playing cannot begin until a
        // test has chosen a clip or switched it off.
        go->SetActive(false);
        clips = go->AddComponent<ClipPlayer>();
        clips->AddClip("Pop", 0.1f, WrapMode::Once, [this](float s) { pop.push_back(s); });
        clips->AddClip("Spin", 0.1f, WrapMode::Loop, [this](float s) { spin.push_back(s); });
        clips->AddClip("Hold", 0.1f, WrapMode::ClampForever);
    }
    ~ClipPlayerTest() override { Log::SetEcho(true); }
    LogCapture quiet;
    World world;
    GameObject* go;
    ClipPlayer* clips;
    std::vector<float> pop, spin;
};

TEST(WrapClipTimeTest, EachModeMapsPlayedTimeToAPoseTime) {
    struct Case {
        WrapMode mode;
        double played;
        float pose;
    };
    // The clip is 1 s long, so played seconds and cycles are the same number. PingPong at 1.25 is
    // a quarter into the way back, hence 0.75, and Loop at -0.25 wraps up to 0.75 instead of going
    // negative.
    const Case cases[] = {
        {WrapMode::Once, 0.25, 0.25f},         {WrapMode::Once, 3, 1},
        {WrapMode::ClampForever, 3, 1},        {WrapMode::Loop, 2.25, 0.25f},
        {WrapMode::Loop, -0.25, 0.75f},        {WrapMode::PingPong, 1.25, 0.75f},
        {WrapMode::PingPong, 2.25, 0.25f},     {WrapMode::PingPong, 0.5, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.played);
        EXPECT_NEAR(WrapClipTime(AnimationClip{"c", 1, c.mode, nullptr}, c.played), c.pose, 1e-6f);
    }
    // With a length of 0 there is no cycle to wrap into, and the answer is 0 for whatever time was
    // played.
    EXPECT_EQ(WrapClipTime(AnimationClip{"empty", 0, WrapMode::Loop, nullptr}, 5), 0);
}

TEST_F(ClipPlayerTest, PlaysAutomaticallyOnActivationAndStopsWhenInactive) {
    clips->clip = "Spin";
    // Activation starts the chosen clip and applies its pose at 0 right away, before a frame has
    // run.
    go->SetActive(true);
    EXPECT_TRUE(clips->IsPlaying("Spin"));
    EXPECT_EQ(spin, (std::vector<float>{0}));
    world.RunFrames(6);  // 0.12 s of a 0.1 s loop
    EXPECT_NEAR(spin.back(), 0.02f, 1e-5f);
    go->SetActive(false);
    EXPECT_FALSE(clips->IsPlaying());
}

TEST_F(ClipPlayerTest, OnceEndsOnItsLastPoseAndPlayStartsOver) {
    clips->playAutomatically = false;
    go->SetActive(true);
    EXPECT_FALSE(clips->IsPlaying());
    ASSERT_TRUE(clips->Play("Pop"));
    world.RunFrames(4);
    EXPECT_TRUE(clips->IsPlaying("Pop"));
    // The fifth step reaches 0.1 s. The last pose is applied before the clip stops, so the object
    // is left at the end of the clip and not one step short of it.
    world.Step();
    EXPECT_FALSE(clips->IsPlaying("Pop"));
    EXPECT_FLOAT_EQ(pop.back(), 0.1f);
    // The count must not grow from here on, since a stopped clip is no longer sampled.
    size_t poses = pop.size();
    world.RunFrames(3);
    EXPECT_EQ(pop.size(), poses);

    clips->Play("Spin");
    world.RunFrames(2);
    clips->Play("Pop");  // stops the others
    EXPECT_FALSE(clips->IsPlaying("Spin"));
    EXPECT_FLOAT_EQ(clips->Time("Pop"), 0);
    EXPECT_FLOAT_EQ(clips->Length("Pop"), 0.1f);
    EXPECT_FLOAT_EQ(clips->Length("Missing"), 0);

    clips->Play("Hold");
    // 0.4 s, four times the clip's length. Once would have stopped long before.
    world.RunFrames(20);
    EXPECT_TRUE(clips->IsPlaying("Hold"));  // clamps and keeps playing
}

TEST_F(ClipPlayerTest, CrossFadeMovesTheWeightAndAppliesTheHeavierClipLast) {
    clips->playAutomatically = false;
    go->SetActive(true);
    clips->Play("Spin");
    std::vector<std::string> order;
    clips->AddClip("A", 1, WrapMode::Loop, [&order](float) { order.push_back("A"); });
    clips->AddClip("B", 1, WrapMode::Loop, [&order](float) { order.push_back("B"); });
    // Play stops Spin, which leaves the fade below to A and B alone.
    clips->Play("A");
    // A fade of 0.1 s takes five steps and moves 0.2 of the weight in each, while B begins at its
    // own time 0.
    ASSERT_TRUE(clips->CrossFade("B", 0.1f));
    EXPECT_FLOAT_EQ(clips->Time("B"), 0);
    world.Step();
    EXPECT_NEAR(clips->Weight("A"), 0.8f, 1e-5f);
    EXPECT_NEAR(clips->Weight("B"), 0.2f, 1e-5f);
    // Drops the poses applied by Play, CrossFade and the first step, so the list holds just the
    // next two steps.
    order.clear();
    world.RunFrames(2);  // 0.6 / 0.4 then 0.4 / 0.6: B becomes the heavier one
    // The clip applied last overwrites the other where both set the same thing, so the heavier one
    // has to come second. That is A in the first pair and B in the second.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "A", "B"}));
    world.RunFrames(2);
    EXPECT_FALSE(clips->IsPlaying("A"));
    EXPECT_TRUE(clips->IsPlaying("B"));
    EXPECT_FLOAT_EQ(clips->Weight("B"), 1);
}

TEST_F(ClipPlayerTest, SampleSetsAPoseWithoutPlayingAndUnknownClipsAreRefused) {
    clips->playAutomatically = false;
    go->SetActive(true);
    // The time is in seconds and goes through the clip's wrap mode: 0.25 in a loop of 0.1 s leaves
    // 0.05.
    clips->Sample("Spin", 0.25f);
    EXPECT_NEAR(spin.back(), 0.05f, 1e-5f);
    EXPECT_FALSE(clips->IsPlaying());
    LogCapture log;
    EXPECT_FALSE(clips->Play("Missing"));
    EXPECT_FALSE(clips->CrossFade("Missing", 1));
    // Both calls name the same clip and both warn, unlike the animator's single warning per name.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(ClipPlayerTest, WaitForEndResumesAfterTheClipStopped) {
    clips->playAutomatically = false;
    go->SetActive(true);
    Host* host = go->AddComponent<Host>();
    int64_t resumed = -1;
    clips->Play("Pop");
    auto wait = [](ClipPlayer* c, int64_t* r) -> Routine {
        co_await c->WaitForEnd("Pop");
        *r = Time::FrameCount();
    };
    host->StartRoutine(wait(clips, &resumed));
    // The end falls in the step of frame 5, after that frame's routines have run, so the wait
    // returns in frame 6.
    world.RunFrames(5);  // the clip ends in frame 5
    EXPECT_EQ(resumed, -1);
    world.Step();
    EXPECT_EQ(resumed, 6);
}

}  // namespace
