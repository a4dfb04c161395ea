// The routine walks visit only the routines that may resume, in start order.
// In check mode every walk also looks at each routine it left out and counts
// a fault if the walk over every routine would have resumed or stopped it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/Routine.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "support/CheckedWorld.h"

using namespace engine;

namespace {

class Host : public Component {};

// "tag@frame" and f or e for the frame's routine phase or its end.
std::string Stamp(const std::string& tag) {
    World& w = *World::Current();
    const bool end = w.routines().InEndOfFramePhase() || w.scheduler().InEndOfFramePhase();
    return tag + "@" + std::to_string(w.time().frameCount) + (end ? "e" : "f");
}

class RoutineWalkTest : public testsupport::CheckedWorldTest {
protected:
    RoutineWalkTest() : CheckedWorldTest(50) {}
    Host* MakeHost(const std::string& name) { return world.CreateObject(name)->AddComponent<Host>(); }
public:
    void Mark(const std::string& s) { log.push_back(Stamp(s)); }
    void Note(const std::string& s) { Mark(s); }

protected:

    std::vector<std::string> log;
};

// Each kind of wait, all over in frame 5 (0.02 s a frame): whatever list a
// wait is kept on, the routines resume in the order they were started.
TEST_F(RoutineWalkTest, WaitsOverInTheSameFrameResumeInStartOrder) {
    bool flag = false;
    auto waiter = [](RoutineWalkTest* t, int kind, bool* flag, std::string tag) -> Routine {
        switch (kind) {
            case 0: co_await WaitSeconds(0.1f); break;
            case 1: co_await WaitSeconds(0.09f); break;  // due first, started later
            case 2: co_await WaitUnscaled(0.1f); break;
            case 3: co_await WaitUntil([flag] { return *flag; }); break;
            case 4:
                while (Time::FrameCount() < 5) co_await NextFrame();
                break;
            case 5: co_await WaitWhile([flag] { return !*flag; }); break;
        }
        t->Mark(tag);
        co_await EndOfFrame();
        t->Mark(tag);
    };
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {1, 3, 0, 5, 2, 4}};
    for (const auto& order : orders) {
        World w;
        w.time().targetFrameRate = 50;
        std::vector<std::string> expected;
        log.clear();
        flag = false;
        for (size_t i = 0; i < order.size(); ++i) {
            std::string tag = std::to_string(order[i]);
            // Owned and global routines alternate; each runner keeps its own order.
            if (i % 2 == 0)
                w.CreateObject("h" + tag)->AddComponent<Host>()->StartRoutine(waiter(this, order[i], &flag, tag));
            else
                Scheduler::Start(waiter(this, order[i], &flag, tag));
        }
        std::vector<std::string> owned, global;
        for (size_t i = 0; i < order.size(); ++i)
            (i % 2 == 0 ? owned : global).push_back(std::to_string(order[i]));
        for (const auto* list : {&owned, &global})
            for (const auto& tag : *list) expected.push_back(tag + "@5f");
        for (const auto* list : {&owned, &global})
            for (const auto& tag : *list) expected.push_back(tag + "@5e");
        for (int f = 1; f <= 6; ++f) {
            if (f == 5) flag = true;
            w.Step();
        }
        EXPECT_EQ(log, expected);
    }
}

// Notes when its frame goes, which is when the routine is stopped.
struct Goodbye {
    RoutineWalkTest* t;
    std::string tag;
    ~Goodbye();
};

Routine LongWait(RoutineWalkTest* t, std::string tag, float seconds) {
    Goodbye g{t, tag};
    co_await WaitSeconds(seconds);
    t->Note(tag + ".woke");
}

// What one routine does in the middle of the routine phase to the routines
// started after it: none of them may then resume in that phase.
TEST_F(RoutineWalkTest, WorkDoneMidWalkReachesTheRoutinesAfterIt) {
    Host* a = MakeHost("a");
    Host* b = MakeHost("b");
    RoutineHandle stopped, started;
    auto actor = [](RoutineWalkTest* t, Host* b, RoutineHandle* stopped, RoutineHandle* started) -> Routine {
        co_await WaitSeconds(0.04f);
        t->Note("actor");
        b->StopRoutine(*stopped);
        *started = b->StartRoutine(LongWait(t, "new", 0.f));
        b->gameObject().SetActive(false);
        t->Note("actor.end");
    };
    a->StartRoutine(actor(this, b, &stopped, &started));
    stopped = b->StartRoutine(LongWait(this, "stopped", 0.04f));
    b->StartRoutine(LongWait(this, "deactivated", 0.04f));
    world.RunFrames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"actor@2f", "stopped.gone@2f", "deactivated.gone@2f", "new.gone@2f",
                                             "actor.end@2f"}));
    EXPECT_FALSE(started.IsRunning());
}

// A nested routine stopped on its own lets its parent go on from the next
// frame, however long the parent's child would have waited.
TEST_F(RoutineWalkTest, AParentWhoseNestedRoutineIsStoppedGoesOnNextFrame) {
    Host* h = MakeHost("h");
    auto parent = [](RoutineWalkTest* t) -> Routine {
        co_await LongWait(t, "child", 100.f);
        t->Note("parent");
        co_await NextFrame();
        t->Note("parent.again");
    };
    RoutineHandle p = h->StartRoutine(parent(this));
    // The nested routine is the next one started after its parent.
    RoutineHandle child{p.runner, p.id + 1};
    ASSERT_TRUE(child.IsRunning());
    world.RunFrames(2);
    child.runner->Stop(child.id);
    EXPECT_EQ(log, (std::vector<std::string>{"child.gone@2f"}));
    world.RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"child.gone@2f", "parent@3f", "parent.again@4f"}));
}

// A routine that switches its own object off (or despawns it) before its
// first wait outlives that call; the next walk that reaches it ends it,
// unless the object is back on, the same use of it, by then.
TEST_F(RoutineWalkTest, AnOwnerGoneDuringTheFirstStepEndsTheRoutineAtTheNextWalk) {
    Templates::Register("walk-host", [](GameObject& root) { root.AddComponent<Host>(); });
    struct Case {
        const char* name;
        int what;  // 0 off, 1 off and on again, 2 despawned and spawned again
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"switched off", 0, {"first@0f", "first.gone@1f"}},
        {"off and on again", 1, {"first@0f", "first.woke@3f", "nested.woke@5f", "nested.gone@5f", "first.gone@5f"}},
        {"spawned again", 2, {"first@0f", "first.gone@1f"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        World w;
        w.time().targetFrameRate = 50;
        Pool& pool = w.pools().Create("walk");
        GameObject* obj = pool.Spawn("walk-host");
        Host* h = obj->GetComponent<Host>();
        auto first = [](RoutineWalkTest* t, Pool* pool, GameObject* obj, int what) -> Routine {
            Goodbye g{t, "first"};
            t->Note("first");
            if (what == 2) {
                pool->Despawn(obj);
                pool->Spawn("walk-host");
            } else {
                obj->SetActive(false);
                if (what == 1) obj->SetActive(true);
            }
            co_await WaitSeconds(0.05f);
            t->Note("first.woke");
            co_await LongWait(t, "nested", 0.04f);
        };
        RoutineHandle r = h->StartRoutine(first(this, &pool, obj, c.what));
        EXPECT_TRUE(r.IsRunning());
        w.RunFrames(6);
        EXPECT_EQ(log, c.expected);
    }
}

// Awaiting a handle polls it: a waiter after the awaited routine resumes in
// the frame it ended, one before it on the next, each in its place.
TEST_F(RoutineWalkTest, AWaitOnAHandleResumesInStartOrder) {
    Host* h = MakeHost("h");
    auto waiter = [](RoutineWalkTest* t, const RoutineHandle* other, std::string tag) -> Routine {
        co_await NextFrame();
        co_await *other;
        t->Note(tag);
    };
    auto ticker = [](RoutineWalkTest* t) -> Routine {
        for (;;) {
            co_await NextFrame();
            if (Time::FrameCount() == 3) t->Note("tick");
        }
    };
    RoutineHandle target;
    h->StartRoutine(waiter(this, &target, "early"));
    target = h->StartRoutine(LongWait(this, "target", 0.05f));
    h->StartRoutine(waiter(this, &target, "first"));
    h->StartRoutine(ticker(this));
    h->StartRoutine(waiter(this, &target, "second"));
    world.RunFrames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"target.woke@3f", "target.gone@3f", "first@3f", "tick@3f", "second@3f",
                                             "early@4f"}));
}

// A seeded mix of every wait, nested routines, waits on handles, and
// routines started, stopped, and their owners switched off, despawned and
// spawned again, from routines (before their first wait too), updates and
// late updates, under a changing time scale.
struct Mix {
    explicit Mix(uint32_t seed) : rng(seed) {}
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    void Act();
    void StartOne();

    std::mt19937 rng;
    std::vector<std::string> trace;
    Pool* pool = nullptr;
    std::vector<GameObject*> spawned;
    std::vector<RoutineHandle> handles;
    bool flags[3] = {};
    int nextTag = 0;
};

Routine Actor(Mix* m, int tag, int depth) {
    m->Act();
    for (int k = 0; k < 6; ++k) {
        switch (m->Pick(depth < 2 ? 9 : 8)) {
            case 0: co_await NextFrame(); break;
            case 1: co_await EndOfFrame(); break;
            case 2: co_await WaitSeconds(0.01f * static_cast<float>(m->Pick(6))); break;
            case 3: co_await WaitUnscaled(0.01f * static_cast<float>(m->Pick(6))); break;
            case 4: {
                const int f = m->Pick(3);
                co_await WaitUntil([m, f] { return m->flags[f]; });
                break;
            }
            case 5: {
                const int f = m->Pick(3);
                co_await WaitWhile([m, f] { return m->flags[f]; });
                break;
            }
            case 6: {
                if (m->handles.empty()) break;
                RoutineHandle other = m->handles[static_cast<size_t>(m->Pick(static_cast<int>(m->handles.size())))];
                co_await other;
                break;
            }
            case 7: co_await Actor(m, m->nextTag++, depth + 1); break;
            case 8: co_await Actor(m, m->nextTag++, depth + 1); break;
        }
        m->trace.push_back(Stamp(std::to_string(tag) + "." + std::to_string(k)));
        m->Act();
    }
}

void Mix::StartOne() {
    const int tag = nextTag++;
    RoutineHandle h;
    if (spawned.empty() || Pick(3) == 0) {
        h = Scheduler::Start(Actor(this, tag, 0));
    } else {
        GameObject* obj = spawned[static_cast<size_t>(Pick(static_cast<int>(spawned.size())))];
        if (!obj->activeInHierarchy()) return;
        h = obj->GetComponent<Host>()->StartRoutine(Actor(this, tag, 0));
    }
    handles.push_back(h);
}

void Mix::Act() {
    switch (Pick(12)) {
        case 0:
        case 1: flags[Pick(3)] ^= true; break;
        case 2: StartOne(); break;
        case 3:
            if (!handles.empty()) Scheduler::Stop(handles[static_cast<size_t>(Pick(static_cast<int>(handles.size())))]);
            break;
        case 4:
        case 5:
            if (!spawned.empty()) {
                GameObject* obj = spawned[static_cast<size_t>(Pick(static_cast<int>(spawned.size())))];
                obj->SetActive(!obj->activeSelf());
            }
            break;
        case 6:
            if (!spawned.empty()) {
                const size_t i = static_cast<size_t>(Pick(static_cast<int>(spawned.size())));
                GameObject* obj = spawned[i];
                spawned.erase(spawned.begin() + static_cast<std::ptrdiff_t>(i));
                pool->Despawn(obj);
            }
            break;
        case 7:
            if (spawned.size() < 8) spawned.push_back(pool->Spawn("mix-host"));
            break;
        default: break;
    }
}

class MixDriver : public Component {
public:
    Mix* m = nullptr;

protected:
    void OnUpdate() override {
        if (m->Pick(4) == 0) m->Act();
        if (m->Pick(20) == 0) world().time().timeScale = 0.5f * static_cast<float>(m->Pick(5));
        if (m->Pick(6) == 0) m->StartOne();
    }
    void OnLateUpdate() override {
        if (m->Pick(4) == 0) m->Act();
    }
};

std::vector<std::string> PlayMix(uint32_t seed, bool check) {
    World::checkFrames = check;
    Templates::Register("mix-host", [](GameObject& root) { root.AddComponent<Host>(); });
    Mix m(seed);
    World w;
    w.time().targetFrameRate = 50;
    m.pool = &w.pools().Create("mix");
    for (int i = 0; i < 5; ++i) m.spawned.push_back(m.pool->Spawn("mix-host"));
    w.CreateObject("driver")->AddComponent<MixDriver>()->m = &m;
    for (int i = 0; i < 10; ++i) m.StartOne();
    w.RunFrames(200);
    return m.trace;  // the world goes first, and the routines' frames with it

}

TEST_F(RoutineWalkTest, ASeededMixPlaysAsTheWalkOverEveryRoutine) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        const std::vector<std::string> checked = PlayMix(seed, true);
        const std::vector<std::string> plain = PlayMix(seed, false);
        EXPECT_EQ(plain, checked);
        // The mix resumes routines in both phases through the whole run.
        auto resumed = [&](bool end, int64_t from) {
            return std::any_of(checked.begin(), checked.end(), [&](const std::string& s) {
                const size_t at = s.find('@');
                return (s.back() == 'e') == end && std::stoll(s.substr(at + 1)) >= from;
            });
        };
        EXPECT_TRUE(resumed(false, 180) && resumed(true, 180));
    }
    World::checkFrames = true;
}

}  // namespace

namespace {
Goodbye::~Goodbye() { t->Note(tag + ".gone"); }
}  // namespace
