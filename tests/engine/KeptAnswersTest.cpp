// Answers the engine keeps between frames instead of working them out again:
// a selectable's canvas-group answer, the animation step passing over
// sleepers, and an animator waiting for an exit time moving only its clocks.
// Each case runs in check mode, which works every kept answer out afresh
// and counts a difference as a fault, and the results must match a run
// without it, where the kept answers are used.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/UIInput.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Runs the same scenes with World::checkFrames on and off and compares what can be read from them.
// The fixture notes the fault count before each test and requires it unchanged afterwards, so a
// wrong kept answer in any checked step fails the test even if the final state looks right.
// checkFrames is static and shared by all worlds, so tests set it before they build a world. The
// selectable cases change a small UI tree; the animator cases play timed cues and compare traces,
// or count how many animators the step would visit.
class KeptAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The echo setting is global too; TearDown turns it back on.
        Log::SetEcho(false);
        // The count may already be above zero from earlier tests, so what matters is the
        // difference.
        faultsBefore = World::CheckFaults();
    }
    void TearDown() override {
        EXPECT_EQ(World::CheckFaults(), faultsBefore);
        // Left on, the flag would carry over into whatever test runs next in this process.
        World::checkFrames = false;
        Log::SetEcho(true);
    }
    int faultsBefore = 0;
};

// ---------------------------------------------------------------- selectables

// outer (group) > panel (group) > button, and a spare branch with a closed group.
struct Rig {
    // Plain pointers into the world given to Build, valid while that world lives. One case
    // destroys `group`, so nothing may read it after the change.
    GameObject* outer;
    CanvasGroup* outerGroup;
    GameObject* panel;
    CanvasGroup* group;
    GameObject* obj;
    Button* button;
    GameObject* closed;  // its group is not interactable
};

Rig Build(World& w) {
    Rig r;
    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    r.outer = w.CreateObject("outer", &canvas->transform());
    r.outerGroup = r.outer->AddComponent<CanvasGroup>();
    r.panel = w.CreateObject("panel", &r.outer->transform());
    r.group = r.panel->AddComponent<CanvasGroup>();
    r.obj = w.CreateObject("button", &r.panel->transform());
    r.obj->AddComponent<Image>();
    r.button = r.obj->AddComponent<Button>();
    r.button->colors.fadeDuration = 0;  // the tint shows the state at once
    // Sits beside outer, not below it, so a change to outerGroup can't reach it and this branch
    // stays closed by its own group.
    r.closed = w.CreateObject("closed", &canvas->transform());
    r.closed->AddComponent<CanvasGroup>()->interactable = false;
    return r;
}

TEST_F(KeptAnswersTest, SelectableSeesEveryChangeOfItsGroups) {
    struct Case {
        const char* name;
        // May be empty, so it is tested before the call.
        std::function<void(World&, Rig&)> before;  // before the answer is kept
        std::function<void(World&, Rig&)> change;
        bool interactable;
    };
    // The rule behind the expected values: going up from the button, each enabled group must be
    // interactable, and the walk ends at a group that ignores its parents. A group that is
    // disabled or destroyed no longer counts. So with outerGroup closed, setting
    // ignoreParentGroups on the panel's group gives true, and clearing it gives false again.
    const std::vector<Case> cases = {
        {"nothing changes", nullptr, [](World&, Rig&) {}, true},
        {"its group closes", nullptr, [](World&, Rig& r) { r.group->interactable = false; }, false},
        {"an outer group closes", nullptr, [](World&, Rig& r) { r.outerGroup->interactable = false; }, false},
        {"a closed group opens", [](World&, Rig& r) { r.group->interactable = false; },
         [](World&, Rig& r) { r.group->interactable = true; }, true},
        {"its group stops listening to the closed outer one",
         [](World&, Rig& r) { r.outerGroup->interactable = false; },
         [](World&, Rig& r) { r.group->ignoreParentGroups = true; }, true},
        {"its group listens again",
         [](World&, Rig& r) {
             // Starts with an answer of true that holds only because the outer group is ignored;
             // listening again must overturn it.
             r.outerGroup->interactable = false;
             r.group->ignoreParentGroups = true;
         },
         [](World&, Rig& r) { r.group->ignoreParentGroups = false; }, false},
        {"a closed group is switched on",
         [](World&, Rig& r) {
             // A disabled group doesn't block although it is closed, so the first answer is true
             // and only SetEnabled changes it.
             r.group->interactable = false;
             r.group->SetEnabled(false);
         },
         [](World&, Rig& r) { r.group->SetEnabled(true); }, false},
        {"a closed group is switched off",
         [](World&, Rig& r) { r.group->interactable = false; },
         [](World&, Rig& r) { r.group->SetEnabled(false); }, true},
        {"a closed group is destroyed",
         [](World&, Rig& r) { r.group->interactable = false; },
         [](World& w, Rig& r) { w.Destroy(r.group); }, true},
        {"the button moves under the closed group",
         nullptr, [](World&, Rig& r) { r.obj->transform().SetParent(&r.closed->transform()); }, false},
        {"its panel moves under the closed group",
         nullptr, [](World&, Rig& r) { r.panel->transform().SetParent(&r.closed->transform()); }, false},
        {"the button leaves its closed group",
         [](World&, Rig& r) { r.group->interactable = false; },
         [](World&, Rig& r) { r.obj->transform().SetParent(&r.outer->transform()); }, true},
        {"the button becomes a root",
         [](World&, Rig& r) { r.outerGroup->interactable = false; },
         [](World&, Rig& r) { r.obj->transform().SetParent(nullptr); }, true},
    };
    for (bool check : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (check ? ", check mode" : ""));
            // Set before the world is made, so the whole life of the world runs in one mode.
            World::checkFrames = check;
            World w;
            Rig r = Build(w);
            if (c.before) c.before(w, r);
            // These frames let the answer be worked out and kept. Without them the change would
            // come before there was anything stale to catch.
            w.RunFrames(3);
            c.change(w, r);
            // The steps must notice the change by themselves, since the state and tint below are
            // read as the steps left them.
            w.RunFrames(2);
            EXPECT_EQ(r.button->IsInteractable(), c.interactable);
            const SelectionState want = c.interactable ? SelectionState::Normal : SelectionState::Disabled;
            EXPECT_EQ(r.button->currentSelectionState(), want);
            EXPECT_EQ(r.obj->GetComponent<Image>()->tint, r.button->colors.ForState(want));
            // Comes last, so that the press can't affect the state and tint checks. A disabled
            // button must not take it.
            EXPECT_EQ(UIInput::Press(*r.obj), c.interactable);
        }
    }
}

TEST_F(KeptAnswersTest, AReusedSlotHasItsOwnParts) {
    World w;
    GameObject* old = w.CreateObject("old");
    old->AddComponent<Image>();
    old->AddComponent<Button>();
    // Makes sure the slot really holds parts of the old object, or the empty lists below would
    // prove nothing.
    ASSERT_EQ(UiParts::Of(*old).handlers.size(), 1u);
    const uint32_t slot = old->slot();
    // Frees the slot at once, without waiting for a step, so the next object can take it.
    w.DestroyImmediate(old);
    GameObject* now = w.CreateObject("new");
    ASSERT_EQ(now->slot(), slot);  // freed slots are handed out again, last freed first
    now->AddComponent<CanvasGroup>();
    const UiParts& parts = UiParts::Of(*now);
    // The handler came from the button and the graphic from the image of the old object. Neither
    // may show up under the new owner of the slot.
    EXPECT_TRUE(parts.handlers.empty());
    EXPECT_TRUE(parts.graphics.empty());
    EXPECT_EQ(parts.groups.size(), 1u);
}

// ---------------------------------------------------------------- animators

// Idle rests; Pop (0.25 s) ends in Idle at its end, unless Cut, waited on
// while Pop plays, sends it to Held at once; Held loops until Release.
std::shared_ptr<AnimatorController> PopController() {
    auto c = std::make_shared<AnimatorController>();
    // Cut is a bool, so it stays set until cleared. One case relies on this: it sets Cut two
    // frames before Pop begins.
    c->AddTrigger("Pop").AddBool("Cut").AddTrigger("Release");
    auto& base = c->AddLayer("Base");
    base.AddState("Idle", 1, true);
    base.AddState("Pop", 0.25f);
    base.AddState("Held", 0.5f, true);
    base.AddTransition(AnimatorController::kAnyState, "Pop").Trigger("Pop");
    // Has no exit time, so it must be able to fire in the middle of Pop, even while the animator
    // otherwise just waits for the end.
    base.AddTransition("Pop", "Held").When("Cut");
    // This is the wait in which a step may move the clocks alone. Arriving too late or too early
    // in Idle would show in the traces.
    base.AddTransition("Pop", "Idle").AtEnd();
    base.AddTransition("Held", "Idle").Trigger("Release");
    auto& second = c->AddLayer("Second");
    // A second layer that loops and has no transitions. Its clock must run on whatever the base
    // layer does.
    second.AddState("Hum", 0.4f, true);
    return c;
}

struct Scene {
    World world;
    // Handles rather than pointers, because cues destroy objects. An animator keeps its index
    // after others are gone, so cues can go on naming it by number.
    std::vector<Ref<Animator>> animators;
    std::vector<std::string> seen;  // what was read, frame by frame

    Animator* Add(const std::string& name) {
        auto* a = world.CreateObject(name)->AddComponent<Animator>();
        // Each animator gets a controller of its own, so none shares it with another.
        a->SetController(PopController());
        animators.emplace_back(a);
        return a;
    }
    void Read(int frame) {
        for (size_t i = 0; i < animators.size(); ++i) {
            Animator* a = animators[i].Get();
            // A destroyed animator leaves no line. If it went in a different frame in one of the
            // runs, the traces would differ.
            if (!a) continue;
            const AnimatorStateInfo s = a->GetCurrentState(0);
            // The times are written as their raw bits. std::to_string on a float gives six
            // decimals and could hide a small drift between moving a clock step by step and
            // catching it up later.
            seen.push_back(std::to_string(frame) + " " + std::to_string(i) + " " + s.name + " " +
                           std::to_string(std::bit_cast<uint32_t>(s.normalizedTime)) + " " +
                           std::to_string(std::bit_cast<uint32_t>(a->GetCurrentState(1).normalizedTime)));
        }
    }
};

using Act = std::function<void(Scene&)>;
// Frames count from 1, and the act runs before that frame's step.
struct Cue {
    int frame;
    Act act;
};

// Plays the cues over 40 animators for the frames and reads them at every
// cue and every 25 frames.
std::vector<std::string> Play(const std::vector<Cue>& cues, int frames, bool check) {
    World::checkFrames = check;
    Scene s;
    // At this rate the 0.25 s Pop lasts about 15 frames, which the cue times below are chosen
    // around.
    s.world.time().targetFrameRate = 60;
    for (int i = 0; i < 40; ++i) s.Add("a" + std::to_string(i));
    for (int f = 1; f <= frames; ++f) {
        bool read = f % 25 == 0;
        for (const Cue& c : cues)
            if (c.frame == f) {
                c.act(s);
                read = true;
            }
        // Comes after the cues and before the reading, so a line shows how the cue's own frame
        // answered it.
        s.world.Step();
        if (read) s.Read(f);
    }
    // A last reading without another step. The label frames + 1 sets it apart from one taken in
    // the loop's last frame.
    s.Read(frames + 1);
    return s.seen;
}

// Wraps an act on one animator. The index and function are captured by value because the cue runs
// long after this call; if the animator is gone by then, nothing happens.
Act On(int index, std::function<void(Animator&)> fn) {
    return [index, fn](Scene& s) {
        if (Animator* a = s.animators[static_cast<size_t>(index)].Get()) fn(*a);
    };
}

TEST_F(KeptAnswersTest, PassingOverSleepersAndQuietStepsChangeNothing) {
    struct Case {
        const char* name;
        std::vector<Cue> cues;
        int frames;
    };
    // The cues fall where a shortcut could go wrong. A Pop at frame 5 ends near frame 20, so Cut
    // at frame 9 lands inside the wait. Animators 0 and 39 are the first and last of the 40. In
    // the case where animators go and come, the one added at frame 10 gets index 40, which the cue
    // at frame 31 addresses, although number 10 is already destroyed.
    const std::vector<Case> cases = {
        {"pops end on time",
         {{5, On(3, [](Animator& a) { a.SetTrigger("Pop"); })},
          {6, On(39, [](Animator& a) { a.SetTrigger("Pop"); })},
          {7, On(0, [](Animator& a) { a.SetTrigger("Pop"); })},
          {40, On(3, [](Animator& a) { a.SetTrigger("Pop"); })}},
         120},
        {"a condition met while waiting for the end",
         {{5, On(7, [](Animator& a) { a.SetTrigger("Pop"); })},
          {9, On(7, [](Animator& a) { a.SetBool("Cut", true); })},
          {60, On(7, [](Animator& a) { a.SetTrigger("Release"); })}},
         100},
        {"the waited-on condition was met before the pop",
         {{3, On(8, [](Animator& a) { a.SetBool("Cut", true); })},
          {5, On(8, [](Animator& a) { a.SetTrigger("Pop"); })},
          {30, On(8, [](Animator& a) { a.SetTrigger("Release"); })}},
         60},
        {"clocks change while asleep and while popping",
         {{10, On(5, [](Animator& a) { a.speed = 2.5f; })},
          {12, On(6, [](Animator& a) { a.SetTrigger("Pop"); })},
          {13, On(6, [](Animator& a) { a.speed = 0.5f; })},
          {20, On(9, [](Animator& a) { a.useUnscaledTime = true; })},
          {30, [](Scene& s) { s.world.time().timeScale = 0.25f; }},
          {50, On(5, [](Animator& a) { a.speed = 1; })},
          {60, On(9, [](Animator& a) { a.useUnscaledTime = false; })}},
         90},
        {"animators go and come among sleepers",
         {{5, On(12, [](Animator& a) { a.SetTrigger("Pop"); })},
          {8, [](Scene& s) { s.world.Destroy(&s.animators[10]->gameObject()); }},
          {9, [](Scene& s) { s.animators[2]->gameObject().SetActive(false); }},
          {10, [](Scene& s) { s.Add("late")->SetTrigger("Pop"); }},
          {11, On(30, [](Animator& a) { a.SetTrigger("Pop"); })},
          {20, [](Scene& s) { s.animators[2]->gameObject().SetActive(true); }},
          {21, On(11, [](Animator& a) { a.SetEnabled(false); })},
          {30, On(11, [](Animator& a) { a.SetEnabled(true); })},
          {31, On(40, [](Animator& a) { a.SetTrigger("Pop"); })}},
         80},
        {"stepped by hand while asleep and while popping",
         {{10, On(4, [](Animator& a) { a.Advance(0.3f); })},
          {12, On(4, [](Animator& a) { a.SetTrigger("Pop"); })},
          {14, On(4, [](Animator& a) { a.Advance(0.05f); })}},
         40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> checked = Play(c.cues, c.frames, true);
        const std::vector<std::string> kept = Play(c.cues, c.frames, false);
        // Exact text equality: the same lines in the same order, with the same bits.
        EXPECT_EQ(kept, checked);
    }
}

TEST_F(KeptAnswersTest, TheStepVisitsOnlyTheAwake) {
    World w;
    std::vector<Animator*> all;
    for (int i = 0; i < 100; ++i) {
        all.push_back(w.CreateObject("a" + std::to_string(i))->AddComponent<Animator>());
        all.back()->SetController(PopController());
    }
    AnimationSystem& system = w.Service<AnimationSystem>();
    // New animators start awake; after one step they all rest in Idle and none needs a visit.
    EXPECT_EQ(system.VisitCount(), 100u);
    w.Step();
    EXPECT_EQ(system.VisitCount(), 0u);
    all[70]->SetTrigger("Pop");
    // speed is a plain field, so writing it wakes nobody: the count below is 1, for the trigger
    // alone. The step itself has to notice the new clock.
    all[3]->speed = 2;
    EXPECT_EQ(system.VisitCount(), 1u);
    w.Step();  // the new clock is seen; both step, the pop goes on
    EXPECT_EQ(system.VisitCount(), 1u);
    EXPECT_EQ(all[70]->GetCurrentState().name, "Pop");
    // 20 frames outlast the 0.25 s Pop, after which the animator rests again.
    w.RunFrames(20);
    EXPECT_EQ(all[70]->GetCurrentState().name, "Idle");
    EXPECT_EQ(system.VisitCount(), 0u);
    all[50]->SetTrigger("Pop");
    all[51]->SetTrigger("Pop");
    EXPECT_EQ(system.VisitCount(), 2u);
    // Disabling takes an awake animator out of the count at once, without a step in between.
    all[50]->SetEnabled(false);
    EXPECT_EQ(system.VisitCount(), 1u);
}

// A pose callback changes the clock of a sleeper later in the same step, and
// of one earlier: the later one takes the new clock in this step, the
// earlier one in the next, as when every sleeper was looked at.
TEST_F(KeptAnswersTest, AClockChangedDuringTheStepIsSeen) {
    auto run = [](bool check) {
        World::checkFrames = check;
        World w;
        w.time().targetFrameRate = 60;
        auto make = [&w](const std::string& name) {
            auto* a = w.CreateObject(name)->AddComponent<Animator>();
            a->SetController(PopController());
            return a;
        };
        // The order of creation matters: the watcher has to be stepped after early and before
        // late, so that its callback finds one already done and the other still to come.
        Animator* early = make("early");
        Animator* watcher = w.CreateObject("watcher")->AddComponent<Animator>();
        Animator* late = make("late");
        auto c = std::make_shared<AnimatorController>();
        int frame = 0;
        // The callback runs inside World::Step while the watcher's state is sampled. It reads
        // frame by reference, so it sees the loop's current value.
        c->AddLayer("Base").AddState("Watch", 1, true).sample = [&frame, early, late](float) {
            if (frame == 10) late->speed = 3;
            if (frame == 20) early->speed = 0.5f;
            if (frame == 30) late->useUnscaledTime = true;
        };
        watcher->SetController(c);
        std::vector<float> seen;
        for (frame = 0; frame < 40; ++frame) {
            // Scaled and unscaled time would be equal at scale 1. Halving the scale here makes the
            // switch to unscaled time at frame 30 show in the clock of late.
            if (frame == 25) w.time().timeScale = 0.5f;
            w.Step();
            // Reads at 1, 6, 11 and so on, which is one frame after each change at 10, 20, 25 and
            // 30. A change taken up one step late would therefore show.
            if (frame % 5 == 1) seen.insert(seen.end(), {early->GetCurrentState().normalizedTime,
                                                         late->GetCurrentState().normalizedTime});
        }
        return seen;
    };
    const std::vector<float> checked = run(true);
    // Compares the floats exactly, with no tolerance.
    EXPECT_EQ(run(false), checked);
}

}  // namespace
