// The late-update list: only components whose class has a late update stay
// on it, and they are called in the order a walk over every updatable
// component would call them, whatever is made, destroyed, switched off or
// pooled in the middle of a frame.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/Templates.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Every component of a test writes its calls here as "tag.call", so the order of the entries is
// the order of the calls. Most tests build a world, step it and compare this log, either with the
// log of the same scenario played without the late list or with a written-out list. It outlives
// each world, so it has to be cleared before a new recording.
std::vector<std::string> g_log;

// Acts once, at the given frame, from its own update or late update.
struct Action {
    // Compared with the world's frameCount, where the first Step is frame 1. The default 0
    // therefore matches no stepped frame.
    int64_t frame = 0;
    bool inLate = false;
    std::function<void(Component&)> fn;
};

class Plain : public Component {
public:
    // Set only after AddComponent returns, which is early enough because nothing is logged before
    // the first update.
    std::string tag;
    std::vector<Action> actions;

protected:
    void OnUpdate() override {
        g_log.push_back(tag + ".update");
        Run(false);
    }
    void Run(bool late) {
        // The function is copied out and its slot emptied before the call. The copy keeps the
        // captures alive while it runs, and the empty slot keeps it from acting a second time.
        for (auto& a : actions)
            if (a.fn && a.inLate == late && a.frame == world().time().frameCount) {
                auto fn = a.fn;
                a.fn = nullptr;
                fn(*this);
            }
    }
};

// Inherits the update of Plain, so one instance logs both ".update" and ".late". Actions marked
// inLate run only from here; on a Plain they would never fire.
class Late : public Plain {
protected:
    void OnLateUpdate() override {
        g_log.push_back(tag + ".late");
        Run(true);
    }
};

// No per-frame call of its own but an object on it has: stays off the list.
class Marker : public Component {};

// T must be Plain or derive from it, since tag and actions are filled in here.
template <class T>
T* Add(GameObject* g, std::string tag, std::vector<Action> actions = {}) {
    T* c = g->AddComponent<T>();
    c->tag = std::move(tag);
    c->actions = std::move(actions);
    return c;
}

// The object's name doubles as the component's tag, so an object named "a" logs "a.update" and
// "a.late".
GameObject* MakeLate(World& w, const std::string& name, std::vector<Action> actions = {}) {
    GameObject* g = w.CreateObject(name);
    Add<Late>(g, name, std::move(actions));
    return g;
}

GameObject* MakePlain(World& w, const std::string& name, std::vector<Action> actions = {}) {
    GameObject* g = w.CreateObject(name);
    Add<Plain>(g, name, std::move(actions));
    return g;
}

// build runs twice, each time on a fresh World, so it must set up the same scene both times and
// keep nothing from the first run.
struct Case {
    const char* name;
    std::function<void(World&)> build;
    int frames;
};

// Plays a case with and without the late list; both logs must be the same.
std::vector<std::string> Play(const Case& c, bool list) {
    g_log.clear();
    World w;
    // The mode is chosen before anything is built, so the whole run, creation included, uses the
    // same one.
    w.UseLateList(list);
    c.build(w);
    for (int i = 0; i < c.frames; ++i) {
        // The marker pins each call to its frame: a call that slipped into the next frame would
        // otherwise leave the same log.
        g_log.push_back("frame");
        w.Step();
    }
    // Returned as a copy, so the reference log survives the clear at the start of the second run.
    return g_log;
}

class LateUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // checkFrames and the fault count are static and outlast a world. The count is therefore
        // compared with its value before the test, and the switch is turned off again in TearDown.
        World::checkFrames = true;
        faultsBefore = World::CheckFaults();
        // Every instance starts with the tag "pooled", so a test that needs to tell instances
        // apart has to rename them after Spawn. The Marker puts a component without calls of its
        // own next to a Late one.
        Templates::Register("late-piece", [](GameObject& g) {
            Add<Late>(&g, "pooled");
            g.AddComponent<Marker>();
        });
    }
    void TearDown() override {
        EXPECT_EQ(World::CheckFaults(), faultsBefore);
        World::checkFrames = false;
        Templates::Unregister("late-piece");
    }
    int faultsBefore = 0;
};

TEST_F(LateUpdateTest, OrderMatchesTheWalkOverEveryComponent) {
    const std::vector<Case> cases = {
        {"interleaved kinds keep creation order",
         [](World& w) {
             MakeLate(w, "a");
             MakePlain(w, "p");
             MakeLate(w, "b");
             // One object carries both kinds here: "q" logs updates only, while "c" behind it also
             // gets a late call, after those of "a" and "b".
             GameObject* both = MakePlain(w, "q");
             Add<Late>(both, "c");
         },
         3},
        {"made during an update: late from its first started frame",
         [](World& w) {
             // Made in frame 1 after the starts of that frame, so "n" has frames 2 and 3 in which
             // to show its place behind "b".
             MakeLate(w, "a", {{1, false, [](Component& self) { MakeLate(self.world(), "n"); }}});
             MakeLate(w, "b");
         },
         3},
        {"made during a late update, between older ones",
         [](World& w) {
             // Both are made while "b" still waits for its late call of frame 2. They must neither
             // disturb that call nor get one of their own before they have started.
             MakeLate(w, "a", {{2, true, [](Component& self) {
                                    MakePlain(self.world(), "m");
                                    MakeLate(self.world(), "n");
                                }}});
             MakeLate(w, "b");
         },
         4},
        {"destroyed at the frame's end by an earlier late update: still called that frame",
         [](World& w) {
             GameObject* victim = MakeLate(w, "victim");
             Ref<GameObject> ref(victim);
             // Destroy takes effect at the end of the frame, so the log of frame 2 keeps all calls
             // of "victim" and frames 3 and 4 have none.
             MakeLate(w, "a", {{2, true, [ref](Component& self) { self.world().Destroy(ref.Get()); }}});
             MakeLate(w, "after");
         },
         4},
        {"destroyed at once by an earlier late update: not called",
         [](World& w) {
             MakeLate(w, "a");
             // The killer has to be created before its victim to come earlier in the order, so its
             // action is assigned afterwards, once there is a victim to refer to. In frame 2
             // "victim" logs an update but no late call.
             GameObject* killer = MakeLate(w, "killer");
             Ref<GameObject> ref(MakeLate(w, "victim"));
             killer->GetComponent<Late>()->actions = {
                 {2, true, [ref](Component& self) { self.world().DestroyImmediate(ref.Get()); }}};
             MakeLate(w, "after");
         },
         4},
        {"destroyed at once by its own late update",
         [](World& w) {
             // The entry being called vanishes under the walk, which must still go on to "b" in
             // the same frame.
             MakeLate(w, "a", {{2, true, [](Component& self) { self.world().DestroyImmediate(&self.gameObject()); }}});
             MakeLate(w, "b");
         },
         3},
        {"switched off by an earlier late update and back on: its old place",
         [](World& w) {
             GameObject* sleeper = MakeLate(w, "sleeper");
             Ref<GameObject> ref(sleeper);
             MakeLate(w, "a", {{2, true, [ref](Component&) { ref->SetActive(false); }}});
             // Frame 4's updates have already passed "sleeper" when it is switched on, so in that
             // frame it gets only a late call, ahead of the one of "a".
             MakePlain(w, "waker", {{4, false, [ref](Component&) { ref->SetActive(true); }}});
             MakeLate(w, "last");
         },
         6},
        {"component disabled, then enabled, and removed alone",
         [](World& w) {
             GameObject* g = MakePlain(w, "host");
             Late* late = Add<Late>(g, "late");
             Ref<Late> ref(late);
             // This component sits behind "late" on the same object, so "late" has had its update
             // by the time it is disabled in frame 2. The removal in frame 5 takes the component
             // alone; "host" and "plain2" go on through frames 6 and 7.
             Add<Plain>(g, "plain2", {{2, false, [ref](Component&) { ref->SetEnabled(false); }},
                                      {4, false, [ref](Component&) { ref->SetEnabled(true); }},
                                      {5, false, [ref](Component& self) { self.world().Destroy(ref.Get()); }}});
             MakeLate(w, "other");
         },
         7},
        {"an object of many components destroyed while plain ones drop off",
         [](World& w) {
             // Late and plain components alternate across parent and child, so destroying the tree
             // at the end of frame 3 takes out t0 to t3 together. "new" is made in frame 4, after
             // that gap has opened.
             GameObject* g = w.CreateObject("tree");
             Add<Plain>(g, "t0");
             Add<Late>(g, "t1");
             GameObject* child = w.CreateObject("child", &g->transform());
             Add<Late>(child, "t2");
             Add<Plain>(child, "t3");
             Ref<GameObject> ref(g);
             MakeLate(w, "z", {{3, false, [ref](Component& self) { self.world().Destroy(ref.Get()); }}});
             MakePlain(w, "y", {{4, false, [](Component& self) { MakeLate(self.world(), "new"); }}});
         },
         6},
    };
    // The walk over every component serves as the reference, so no case needs a written-out order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> reference = Play(c, false);
        EXPECT_EQ(Play(c, true), reference);
    }
}

// Behind a run of idle entries, an earlier late update switches a later
// component off, back on, or destroys it, at every distance.
TEST_F(LateUpdateTest, ChangesReachLaterEntriesAtAnyDistance) {
    enum Kind { Off, On, Gone };
    for (Kind kind : {Off, On, Gone})
        for (int d = 1; d <= 17; ++d) {
            SCOPED_TRACE(std::string(kind == Off ? "off" : kind == On ? "on" : "gone") + " at distance " +
                         std::to_string(d));
            const Case c{"", [kind, d](World& w) {
                             // Switched off before their first frame, these are never called. A
                             // late component that was never called stays on the list, so they
                             // form the idle run in front of the row.
                             for (int i = 0; i < 11; ++i) MakeLate(w, "idle")->SetActive(false);
                             std::vector<Late*> row;
                             for (int i = 0; i < 22; ++i)
                                 row.push_back(MakeLate(w, "e" + std::to_string(i))->GetComponent<Late>());
                             // The acting entry is row[2], so the target runs from row[3] to
                             // row[19]. With 22 entries, at least two live ones always follow it
                             // and show whether the walk continues correctly.
                             Ref<Late> target(row[static_cast<size_t>(2 + d)]);
                             // To be switched on in frame 3 the target must first be off, so it
                             // disables itself in its late update of frame 2. It then misses the
                             // update of frame 3, but its late turn is still to come when row[2]
                             // acts.
                             if (kind == On) target->actions = {{2, true, [](Component& self) { self.SetEnabled(false); }}};
                             row[2]->actions = {{3, true, [kind, target](Component& self) {
                                                     if (kind == Gone)
                                                         self.world().DestroyImmediate(&target->gameObject());
                                                     else
                                                         target->SetEnabled(kind == On);
                                                 }}};
                         },
                         4};
            const std::vector<std::string> reference = Play(c, false);
            EXPECT_EQ(Play(c, true), reference);
        }
}

// Compares with a written-out order, which would also catch a mistake that both modes share.
TEST_F(LateUpdateTest, ExpectedOrderAroundChangesInALateUpdate) {
    World w;
    g_log.clear();
    GameObject* victim = nullptr;
    // Captured by reference because "v" is made after "a"; the pointer is filled in before the
    // first Step.
    MakeLate(w, "a", {{2, true, [&victim](Component& self) {
                           self.world().DestroyImmediate(victim);
                           MakeLate(self.world(), "n");
                       }}});
    victim = MakeLate(w, "v");
    MakePlain(w, "p");
    MakeLate(w, "b");
    w.Step();
    g_log.clear();
    w.Step();
    w.Step();
    // In frame 2 "v" has its update but loses its late call, and "n", made in the late phase,
    // stays silent. In frame 3 "n" comes last in both phases.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.update", "v.update", "p.update", "b.update", "a.late", "b.late",
                                               "a.update", "p.update", "b.update", "n.update", "a.late", "b.late",
                                               "n.late"}));
}

// Switched off by an earlier update, back on by a later one: its update
// was passed by then, its late update comes after.
TEST_F(LateUpdateTest, SwitchedOffAndOnDuringTheUpdates) {
    World w;
    g_log.clear();
    Late* b = nullptr;
    // The creation order a, b, c matters: "a" switches "b" off before its update, and "c" switches
    // it on after that turn has passed.
    MakePlain(w, "a", {{2, false, [&b](Component&) { b->SetEnabled(false); }}});
    b = Add<Late>(w.CreateObject("b"), "b");
    MakePlain(w, "c", {{2, false, [&b](Component&) { b->SetEnabled(true); }}});
    w.Step();
    g_log.clear();
    w.Step();
    w.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.update", "c.update", "b.late",  // frame 2
                                               "a.update", "b.update", "c.update", "b.late"}));
}

TEST_F(LateUpdateTest, PooledInstancesKeepTheirPlaceAcrossUses) {
    for (bool list : {false, true}) {
        SCOPED_TRACE(list ? "late list" : "every component");
        g_log.clear();
        World w;
        w.UseLateList(list);
        Pool& pool = w.pools().Create("Pieces");
        GameObject* first = pool.Spawn("late-piece");
        first->GetComponent<Late>()->tag = "first";
        MakeLate(w, "mid");
        GameObject* second = pool.Spawn("late-piece");
        second->GetComponent<Late>()->tag = "second";
        w.Step();
        pool.Despawn(first);
        // A full frame passes with the first instance back in the pool, so the test covers a place
        // kept while unused and not just a quick swap.
        w.Step();
        GameObject* again = pool.Spawn("late-piece");  // the first instance, reused
        // The expected order holds only if the same object comes back, so the test stops here if
        // it does not.
        ASSERT_EQ(again, first);
        again->GetComponent<Late>()->tag = "again";
        g_log.clear();
        w.Step();
        EXPECT_EQ(g_log, (std::vector<std::string>{"again.update", "mid.update", "second.update", "again.late",
                                                   "mid.late", "second.late"}));
    }
}

TEST_F(LateUpdateTest, OnlyComponentsWithALateUpdateStayOnTheList) {
    World w;
    const size_t before = w.LateListCount();  // the world's own objects
    MakeLate(w, "a");
    MakePlain(w, "p");
    GameObject* off = MakePlain(w, "off");
    off->AddComponent<Late>()->SetEnabled(false);  // never called: stays until it is
    // The four are "a", "p" and the two components on "off". The first Step drops the two plain
    // ones, leaving "a" and the disabled Late.
    EXPECT_EQ(w.LateListCount(), before + 4);
    w.Step();
    EXPECT_EQ(w.LateListCount(), before + 2);
    w.Step();
    EXPECT_EQ(w.LateListCount(), before + 2);
    // Takes effect at the end of the next Step, which is why the count is read after it.
    w.Destroy(off);
    w.Step();
    EXPECT_EQ(w.LateListCount(), before + 1);
}

}  // namespace
