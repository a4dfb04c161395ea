// Frame order and component lifecycle.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Every Recorder appends its lifecycle calls here, and the tests compare the whole sequence or the
// position of single entries. It is shared by all worlds, so events from building a scene are
// cleared wherever only the frames matter.
std::vector<std::string> g_events;

// Records every lifecycle call as "<tag>.<call>"; hooks let a scenario act inside a call.
class Recorder : public Component {
public:
    std::string tag = "r";
    // On an active object OnCreate and OnEnable run inside AddComponent, before a caller can set
    // their hooks. onStart and onUpdate can still be set afterwards, because both wait for a
    // frame.
    std::function<void(Recorder&)> onCreate, onStart, onUpdate, onEnable;

protected:
    void OnCreate() override {
        g_events.push_back(tag + ".create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override {
        g_events.push_back(tag + ".enable");
        if (onEnable) onEnable(*this);
    }
    void OnStart() override {
        g_events.push_back(tag + ".start");
        if (onStart) onStart(*this);
    }
    void OnUpdate() override {
        g_events.push_back(tag + ".update");
        if (onUpdate) {
            // Called through a copy, because emptying onUpdate would otherwise destroy the
            // function and its captures before the call.
            auto fn = onUpdate;
            onUpdate = nullptr;  // act once
            fn(*this);
        }
    }
    void OnLateUpdate() override { g_events.push_back(tag + ".late"); }
    void OnDisable() override { g_events.push_back(tag + ".disable"); }
    void OnDestroy() override { g_events.push_back(tag + ".destroy"); }
    void OnPause(bool p) override { g_events.push_back(tag + (p ? ".pause" : ".resume")); }
    void OnQuit() override { g_events.push_back(tag + ".quit"); }
};

// On an inactive object creation waits for activation, so there even the create event carries the
// given tag.
Recorder* AddRecorder(GameObject* go, std::string tag) {
    auto* r = go->AddComponent<Recorder>();
    // The tag is set after OnCreate ran, so creation events of a fresh object read "r".
    r->tag = std::move(tag);
    return r;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    // Each test gets a new fixture and with it a new world, whose first Step is frame 1.
    World world;
};

TEST_F(LifecycleTest, CreateAndEnableAtOnceStartDeferredToFirstFrame) {
    GameObject* go = world.CreateObject("a");
    auto* r = go->AddComponent<Recorder>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.create", "r.enable"}));
    // Renaming between the two phases shows which events came at once ("r.") and which waited for
    // the frame ("a.").
    r->tag = "a";
    world.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.create", "r.enable", "a.start", "a.update", "a.late"}));
    EXPECT_TRUE(r->started());
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    GameObject* go = world.CreateObject("a");
    go->SetActive(false);
    auto* r = AddRecorder(go, "a");
    world.Step();
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(r->created());
    go->SetActive(true);
    // Both calls happen inside SetActive, before the next Step.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable"}));
    world.Step();
    EXPECT_EQ(g_events.back(), "a.late");
    // Index 2 follows the create and enable events, so the start is the first thing the frame
    // adds.
    EXPECT_EQ(g_events[2], "a.start");
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderThenLateUpdates) {
    auto* a = AddRecorder(world.CreateObject("a"), "a");
    auto* b = AddRecorder(world.CreateObject("b"), "b");
    (void)a;
    (void)b;
    // The first frame also logs the starts; clearing after it leaves a plain frame to compare.
    world.Step();
    g_events.clear();
    world.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.update", "b.update", "a.late", "b.late"}));
}

// Scenarios that act in the middle of a lifecycle call; the events of two frames are compared.
struct Scenario {
    const char* name;
    std::function<void(World&)> build;
    // The events of exactly two Steps. What build itself causes, such as creates and enables, is
    // cleared first and does not belong here.
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, ActionsDuringCallbacks) {
    std::vector<Scenario> cases = {
        {"component added during an update starts and updates from the next frame",
         [](World& w) {
             auto* a = AddRecorder(w.CreateObject("a"), "a");
             // The new component is created and enabled at once, still as "r" because its tag
             // comes later, but it starts in frame 2, before that frame's updates. onUpdate acts
             // once, so frame 2 adds no further one.
             a->onUpdate = [](Recorder& self) { AddRecorder(&self.gameObject(), "n"); };
         },
         {"a.start", "a.update", "r.create", "r.enable", "a.late",  // frame 1
          "n.start", "a.update", "n.update", "a.late", "n.late"}},
        {"object activated during a start is started and updated in the same frame",
         [](World& w) {
             // "b" is made before "a", so its update comes first although it starts last. The
             // starts pick it up right after "a.start", before any update runs.
             GameObject* other = w.CreateObject("b");
             other->SetActive(false);
             AddRecorder(other, "b");
             auto* a = AddRecorder(w.CreateObject("a"), "a");
             Ref<GameObject> ref(other);
             a->onStart = [ref](Recorder&) { ref->SetActive(true); };
         },
         {"a.start", "b.create", "b.enable", "b.start", "b.update", "a.update", "b.late", "a.late",
          "b.update", "a.update", "b.late", "a.late"}},
        {"object destroyed during an update ends with its frame",
         [](World& w) {
             auto* a = AddRecorder(w.CreateObject("a"), "a");
             auto* b = AddRecorder(w.CreateObject("b"), "b");
             Ref<GameObject> victim(&b->gameObject());
             // "b" still gets its update and late update in frame 1; disable and destroy follow
             // after all late updates.
             a->onUpdate = [victim](Recorder& self) { self.world().Destroy(victim.Get()); };
         },
         {"a.start", "b.start", "a.update", "b.update", "a.late", "b.late", "b.disable", "b.destroy",
          "a.update", "a.late"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own World, so nothing left by one case can log into the next.
        World w;
        c.build(w);
        g_events.clear();
        w.Step();
        w.Step();
        EXPECT_EQ(g_events, c.events);
    }
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefReadsEmpty) {
    auto* a = AddRecorder(world.CreateObject("a"), "a");
    // The child goes down with its parent, though only the parent is passed to Destroy.
    GameObject* child = world.CreateObject("child", &a->transform());
    AddRecorder(child, "c");
    Ref<GameObject> ref(&a->gameObject());
    Ref<Recorder> compRef(a);
    Ref<GameObject> childRef(child);
    world.Step();
    // Set after the first Step, so the destruction falls into the second, whose events are the
    // ones recorded.
    a->onUpdate = [](Recorder& self) {
        self.world().Destroy(&self.gameObject());
        g_events.push_back("after-destroy-call");
    };
    g_events.clear();
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(childRef);
    // Gives the position of the first match, or the size of the log if there is none. The chain of
    // comparisons ends in a check against the size, so it also proves that each of its events is
    // present.
    auto at = [&](const std::string& e) {
        return std::find(g_events.begin(), g_events.end(), e) - g_events.begin();
    };
    EXPECT_LT(at("after-destroy-call"), at("a.late"));  // still alive for the rest of the frame
    EXPECT_LT(at("a.late"), at("a.disable"));
    EXPECT_LT(at("a.disable"), at("a.destroy"));
    EXPECT_LT(at("a.destroy"), static_cast<long>(g_events.size()));
    EXPECT_LT(at("c.destroy"), static_cast<long>(g_events.size()));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForItsTime) {
    world.time().targetFrameRate = 50;
    GameObject* go = world.CreateObject("a");
    Ref<GameObject> ref(go);
    world.Destroy(go, 0.1f);
    // At 50 frames per second a frame lasts 0.02 s: after four frames 0.08 s have passed, and the
    // fifth reaches the 0.1 s delay.
    world.RunFrames(4);
    EXPECT_TRUE(ref);
    world.Step();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DisableAndEnableComponent) {
    auto* a = AddRecorder(world.CreateObject("a"), "a");
    world.Step();
    g_events.clear();
    a->SetEnabled(false);
    world.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.disable"}));
    a->SetEnabled(true);
    world.Step();
    // Enabling again brings no second start; the component goes straight back to its updates.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.disable", "a.enable", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, DisabledFromTheStartGetsStartOnlyWhenEnabled) {
    GameObject* go = world.CreateObject("a");
    // While the object is inactive the component is not yet created, so it can be disabled before
    // any call reaches it. Activation then brings the create alone, and enable and start wait for
    // SetEnabled(true).
    go->SetActive(false);
    auto* r = AddRecorder(go, "a");
    r->SetEnabled(false);
    go->SetActive(true);
    world.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create"}));
    r->SetEnabled(true);
    world.Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildren) {
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c", &parent->transform());
    AddRecorder(child, "c");
    world.Step();
    g_events.clear();
    parent->SetActive(false);
    // The child keeps its own flag and is only inactive through its parent. That is why switching
    // the parent back on is enough to enable the child's component again.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.disable"}));
    world.Step();
    // Still just the disable: a frame brings no calls to a component under an inactive parent.
    EXPECT_EQ(g_events.size(), 1u);
    parent->SetActive(true);
    EXPECT_EQ(g_events.back(), "c.enable");
}

TEST_F(LifecycleTest, PauseAndQuitReachEveryLiveComponent) {
    AddRecorder(world.CreateObject("a"), "a");
    bool hook = false;
    world.AddQuitHook([&] { hook = true; });
    // Drops the create and enable events, so the comparison also shows that the second Quit adds
    // nothing.
    g_events.clear();
    world.Pause(true);
    world.Pause(false);
    world.Quit();
    world.Quit();  // once only
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.pause", "a.resume", "a.quit"}));
    EXPECT_TRUE(hook);
    EXPECT_TRUE(world.quitRequested());
}

TEST_F(LifecycleTest, FindActiveOrIncludingInactive) {
    auto* a = AddRecorder(world.CreateObject("a"), "a");
    GameObject* hidden = world.CreateObject("h");
    auto* h = AddRecorder(hidden, "h");
    hidden->SetActive(false);
    EXPECT_EQ(world.FindFirst<Recorder>(), a);
    EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
    EXPECT_EQ(world.FindAll<Recorder>(true).size(), 2u);
    EXPECT_EQ(world.FindObject("h"), nullptr);
    EXPECT_EQ(world.FindObject("h", true), hidden);
    // The kid is active itself but hidden through its parent, so a search that skips inactive
    // objects must pass over it too.
    GameObject* kid = world.CreateObject("kid", &hidden->transform());
    auto* k = AddRecorder(kid, "k");
    EXPECT_EQ(hidden->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(hidden->GetComponentsInChildren<Recorder>(true), (std::vector<Recorder*>{h, k}));
    // The search begins at the object itself, so it returns "k" and not the parent's "h".
    EXPECT_EQ(kid->GetComponentInParent<Recorder>(), k);
}

TEST_F(LifecycleTest, RemoveComponentAtRunTime) {
    GameObject* go = world.CreateObject("a");
    auto* r = AddRecorder(go, "a");
    Ref<Recorder> ref(r);
    world.Step();
    world.Destroy(r);
    // Removing a component is deferred like destroying an object: the reference stays valid until
    // the frame ends. Only the Recorder goes; the object and its Transform remain.
    EXPECT_TRUE(ref);
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->GetComponent<Transform>(), nullptr);
}

TEST_F(LifecycleTest, MessagesAndInvokesByName) {
    GameObject* go = world.CreateObject("a");
    auto* r = AddRecorder(go, "a");
    int hits = 0;
    r->RegisterMessage("Ping", [&] { ++hits; });
    // The result tells whether anything handled the message, so a name without a receiver gives
    // false.
    EXPECT_TRUE(go->SendMessage("Ping"));
    EXPECT_FALSE(go->SendMessage("Nobody"));
    EXPECT_EQ(hits, 1);

    world.time().targetFrameRate = 50;
    r->Invoke("Ping", 0.5f);
    // Adds 100, so a call that came despite the cancellation could not be mistaken for a "Ping".
    r->Invoke("Later", 0.1f, [&] { hits += 100; });
    EXPECT_TRUE(r->IsInvoking("Later"));
    r->CancelInvoke("Later");
    EXPECT_FALSE(r->IsInvoking("Later"));
    // At 0.02 s a frame, 24 frames make 0.48 s, just short of the 0.5 s delay; the next Step
    // reaches it.
    world.RunFrames(24);
    EXPECT_EQ(hits, 1);
    world.Step();
    EXPECT_EQ(hits, 2);

    LogCapture log;
    // The message is expected, so it is kept out of the test output. The setting is static and has
    // to be restored for later tests.
    Log::SetEcho(false);
    // Nothing is registered under this name and no function is given, so the call ends as a log
    // entry with the name in it.
    r->Invoke("Missing", 0);
    world.Step();
    Log::SetEcho(true);
    EXPECT_TRUE(log.Contains("Missing"));
}

TEST_F(LifecycleTest, HooksAddedOrRemovedWhileHooksRun) {
    std::vector<std::string> log;
    // A hook added by another of its phase runs in the same pass.
    bool added = false;
    world.AddHook(FrameHook::Input, [&] { log.push_back("a"); });
    world.AddHook(FrameHook::Input, [&] {
        log.push_back("adder");
        // exchange returns the old value, so only the first pass adds the hook. Otherwise every
        // frame would add one more "new".
        if (!std::exchange(added, true)) world.AddHook(FrameHook::Input, [&] { log.push_back("new"); });
    });
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "adder", "new"}));

    // One that removes itself still has its captures until it returns; a
    // removed one never runs again.
    log.clear();
    // Captured by reference, because neither id is known when the hook that uses them is created.
    int selfId = 0, laterId = 0;
    world.AddHook(FrameHook::Render, [&] { log.push_back("first"); });
    selfId = world.AddHook(FrameHook::Render, [&, tail = std::string(100, 't')] {
        log.push_back("self");
        world.RemoveHook(selfId);
        world.RemoveHook(laterId);
        world.AddHook(FrameHook::Render, [&] { log.push_back("next frame"); });
        // Reads a capture after the hook has removed itself. At 100 characters the text is too
        // long to sit inside the string object in common libraries, so it depends on memory that
        // the capture owns.
        log.push_back(tail);
    });
    laterId = world.AddHook(FrameHook::Render, [&] { log.push_back("removed"); });
    world.Step();
    // The first three entries are "a", "adder" and "new" from the Input hooks, which run before
    // Render in the same frame.
    EXPECT_EQ(std::vector<std::string>(log.begin() + 3, log.begin() + 6),
              (std::vector<std::string>{"first", "self", std::string(100, 't')}));
    log.clear();
    world.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "adder", "new", "first", "next frame"}));
}

TEST_F(LifecycleTest, TimeAdvancesByTargetFrameRateAndScale) {
    world.time().targetFrameRate = 50;
    world.time().timeScale = 0.5f;
    world.RunFrames(10);
    EXPECT_EQ(world.time().frameCount, 10);
    // Ten frames of 0.02 s give 0.2 s unscaled. The scale of 0.5 halves that to 0.1 s of game time
    // and each step to 0.01 s.
    EXPECT_NEAR(world.time().unscaledTime, 0.2, 1e-9);
    EXPECT_NEAR(world.time().time, 0.1, 1e-9);
    EXPECT_FLOAT_EQ(world.time().deltaTime, 0.01f);
    // An explicit step length replaces the one derived from the target frame rate.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.25f);
}

}  // namespace
