// Pools and templates.
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/Templates.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Checks how pools hand out, take back and reuse objects built from named templates. Counter is
// the probe: it counts the lifecycle calls that reach it, and tests compare those counts after
// spawning and despawning. The fixture registers a "piece" template that carries a Counter and
// opens one pool in a fresh world. Because a parked instance is reused, its counts go on across
// uses, which is how a second spawn is told from a new object. Delays are checked by running a
// known number of frames.
struct Counter : Component {
    int created = 0, spawned = 0, despawned = 0, enabled = 0, disabled = 0;
    int value = 0;  // set by the template before OnCreate
    // Starts at -1, so an OnCreate that never ran can be told from one that ran and saw the
    // default value 0.
    int valueAtCreate = -1;
    void OnCreate() override {
        ++created;
        valueAtCreate = value;
    }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
    void OnSpawn() override { ++spawned; }
    void OnDespawn() override { ++despawned; }
};

class PoolsTest : public ::testing::Test {
protected:
    // The builder sets the value right after AddComponent, which lets a test see whether OnCreate
    // waits for it. At 50 frames a second a frame lasts 0.02 s, so a delay of 0.1 s falls due on
    // the fifth frame. Log echo is off because several tests cause errors on purpose.
    void SetUp() override {
        Templates::Register("piece", [](GameObject& root) {
            root.AddComponent<Counter>()->value = 7;
            root.CreateChild("glow");
        });
        world.time().targetFrameRate = 50;
        Log::SetEcho(false);
    }
    void TearDown() override { Log::SetEcho(true); }
    World world;
    // Must stay below world, because members are initialised in declaration order and this one
    // calls into it. The pool is made before SetUp registers the template, which works because a
    // template is named only at spawn.
    Pool& pool = world.pools().Create("Blocks");
};

// OnCreate has to run after the builder is done. Had it run inside AddComponent, valueAtCreate
// would be 0 and not 7.
TEST_F(PoolsTest, TemplateFieldsAreSetBeforeCreation) {
    GameObject* obj = world.Instantiate("piece");
    ASSERT_NE(obj, nullptr);
    auto* c = obj->GetComponent<Counter>();
    EXPECT_EQ(c->valueAtCreate, 7);
    EXPECT_TRUE(obj->activeInHierarchy());
    EXPECT_NE(obj->transform().Find("glow"), nullptr);
}

// The position given to Spawn is in world space even with a parent. The board is at (10, 20), so a
// local reading would put the piece at (78, 156).
TEST_F(PoolsTest, SpawnPlacesActivatesAndNotifies) {
    Transform* board = &world.CreateObject("board")->transform();
    board->SetPosition({10, 20, 0});
    GameObject* obj = pool.Spawn("piece", Vector3{68, 136, 0}, {}, board);
    ASSERT_NE(obj, nullptr);
    auto* c = obj->GetComponent<Counter>();
    EXPECT_EQ(obj->transform().parent(), board);
    EXPECT_EQ(obj->transform().position(), (Vector3{68, 136, 0}));
    EXPECT_EQ(c->created, 1);
    EXPECT_EQ(c->spawned, 1);
    EXPECT_TRUE(pool.IsSpawned(obj));
    EXPECT_EQ(pool.CountSpawned(), 1);
}

// Follows one instance through spawn, park and respawn. The object stays the same, so created
// remains 1 while spawned goes to 2.
TEST_F(PoolsTest, DespawnParksAndReusesTheSameInstance) {
    GameObject* obj = pool.Spawn("piece");
    auto* c = obj->GetComponent<Counter>();
    // The handles are taken during the first use, because a Ref remembers the use it was made in
    // as well as the object.
    Ref<GameObject> firstUse(obj);
    Ref<Counter> firstComp(c);
    EXPECT_TRUE(pool.Despawn(obj));
    EXPECT_FALSE(obj->activeSelf());
    // Parked objects hang under the pool's own group, away from whatever parent they had in play.
    EXPECT_EQ(obj->transform().parent(), pool.group());
    EXPECT_EQ(c->despawned, 1);
    EXPECT_EQ(c->disabled, 1);
    EXPECT_TRUE(firstUse);  // parked, still the same use
    GameObject* again = pool.Spawn("piece");
    EXPECT_EQ(again, obj);
    EXPECT_EQ(c->created, 1);
    EXPECT_EQ(c->spawned, 2);
    EXPECT_FALSE(firstUse);   // a new use is a new object for old handles
    EXPECT_FALSE(firstComp);
    EXPECT_TRUE(Ref<GameObject>(again));
}

// Each refused despawn returns false and logs one error: the second despawn, an object the pool
// did not spawn, and null. The first, valid one logs nothing, which makes three.
TEST_F(PoolsTest, DoubleDespawnAndForeignObjectsAreReported) {
    GameObject* obj = pool.Spawn("piece");
    LogCapture log;
    EXPECT_TRUE(pool.Despawn(obj));
    EXPECT_FALSE(pool.Despawn(obj));
    EXPECT_TRUE(log.Contains("despawned twice"));
    GameObject* stranger = world.CreateObject("stranger");
    EXPECT_FALSE(pool.Despawn(stranger));
    EXPECT_FALSE(pool.Despawn(nullptr));
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

// Four failed lookups give four errors: an empty name, an unknown template through the pool, the
// same through the world, and an unknown pool. Callers get null and have to check for it.
TEST_F(PoolsTest, MissingOrEmptyNameLogsAndReturnsNull) {
    LogCapture log;
    EXPECT_EQ(pool.Spawn(""), nullptr);
    EXPECT_EQ(pool.Spawn("no-such-template"), nullptr);
    EXPECT_EQ(world.Instantiate("no-such-template"), nullptr);
    EXPECT_EQ(Pools::SpawnIn("NoPool", "piece", {}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("no-such-template"));
}

TEST_F(PoolsTest, DelayedDespawnHappensOnTimeAndNotToALaterUse) {
    GameObject* obj = pool.Spawn("piece");
    pool.Despawn(obj, 0.1f);
    // Four frames make 0.08 s, just short of the delay, so the piece is still out. The next step
    // reaches 0.1 s.
    world.RunFrames(4);
    EXPECT_TRUE(pool.IsSpawned(obj));
    world.Step();
    EXPECT_FALSE(pool.IsSpawned(obj));

    // Despawned early and spawned again: the pending delayed despawn must not take the new use.
    GameObject* b = pool.Spawn("piece");
    pool.Despawn(b, 0.1f);
    // Capture starts before the early despawn, so the count at the end also shows that the
    // outdated request is dropped quietly and not reported as a double despawn.
    LogCapture log;
    pool.Despawn(b);
    GameObject* again = pool.Spawn("piece");
    EXPECT_EQ(again, b);
    // Ten frames make 0.2 s, well past the moment when the outdated request would have fired.
    world.RunFrames(10);
    EXPECT_TRUE(pool.IsSpawned(again));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Both pieces are out at once, so the second spawn cannot reuse the first. DespawnAll has to
// notify the listeners once per object, just as single despawns do.
TEST_F(PoolsTest, DespawnAllAndListeners) {
    int spawnEvents = 0, despawnEvents = 0;
    pool.OnSpawned([&](GameObject&) { ++spawnEvents; });
    pool.OnDespawned([&](GameObject&) { ++despawnEvents; });
    GameObject* a = pool.Spawn("piece");
    GameObject* b = pool.Spawn("piece");
    EXPECT_NE(a, b);
    pool.DespawnAll();
    EXPECT_EQ(pool.CountSpawned(), 0);
    EXPECT_EQ(pool.CountParked("piece"), 2);
    EXPECT_EQ(spawnEvents, 2);
    EXPECT_EQ(despawnEvents, 2);
}

// An object made outside the pool is filed under the template name and, with true as the last
// argument, parked at once. The next spawn of that name then returns it. Adding it a second time
// is refused, since the pool already holds it.
TEST_F(PoolsTest, AddAdoptsAnExistingInstance) {
    GameObject* made = world.Instantiate("piece");
    EXPECT_TRUE(pool.Add(made, "piece", true));
    EXPECT_FALSE(made->activeSelf());
    EXPECT_EQ(pool.Spawn("piece"), made);
    LogCapture log;
    EXPECT_FALSE(pool.Add(made, "piece", false));
}

// The parked piece is destroyed behind the pool's back. The pool has to drop it and build another,
// or the spawn would return a dead object. The addresses are not compared, because freed memory
// may be used again.
TEST_F(PoolsTest, DestroyedInstanceIsForgotten) {
    GameObject* obj = pool.Spawn("piece");
    pool.Despawn(obj);
    world.Destroy(obj);
    world.Step();
    GameObject* fresh = pool.Spawn("piece");
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeInHierarchy());
    EXPECT_EQ(pool.CountSpawned(), 1);
}

// Every component of a wide tree hears of its spawn and despawn once,
// children that a component adds during its spawn call included.
TEST_F(PoolsTest, SpawnAndDespawnReachEveryComponentOfTheTree) {
    // Adds a child in the middle of the spawn notifications, so the tree grows while it is being
    // walked. The Find check keeps the second spawn from adding another child.
    struct Grower : Component {
        void OnSpawn() override {
            if (!gameObject().transform().Find("grown")) gameObject().CreateChild("grown")->AddComponent<Counter>();
        }
    };
    Templates::Register("wide", [](GameObject& root) {
        for (int i = 0; i < 20; ++i) root.AddComponent<Counter>();
        root.AddComponent<Grower>();
        for (int i = 0; i < 18; ++i) root.CreateChild("leaf")->AddComponent<Counter>();
    });
    GameObject* obj = pool.Spawn("wide");
    ASSERT_NE(obj, nullptr);
    const std::vector<Counter*> all = obj->GetComponentsInChildren<Counter>(true);
    // 20 on the root, 18 on the leaves and 1 on the child that Grower added.
    ASSERT_EQ(all.size(), 20u + 18u + 1u);
    for (Counter* c : all) EXPECT_EQ(c->spawned, 1);
    EXPECT_TRUE(pool.Despawn(obj));
    EXPECT_EQ(pool.Spawn("wide"), obj);
    // The pointers collected earlier still hold, because the same instance came back. Two spawns
    // and one despawn must have reached each Counter, the grown one included.
    for (Counter* c : all) {
        EXPECT_EQ(c->despawned, 1);
        EXPECT_EQ(c->spawned, 2);
    }
    // Templates are registered outside the fixture's world, so the extra one is taken out again by
    // hand.
    Templates::Unregister("wide");
}

// Despawns due together happen in the order they were asked for; one asked
// for by a despawn handler meanwhile waits for its own time.
TEST_F(PoolsTest, DelayedDespawnsKeepTheirOrder) {
    GameObject* a = pool.Spawn("piece");
    GameObject* b = pool.Spawn("piece");
    GameObject* c = pool.Spawn("piece");
    std::vector<GameObject*> order;
    pool.OnDespawned([&](GameObject& g) {
        order.push_back(&g);
        if (&g == b) pool.Despawn(c, 0.1f);
    });
    // b is asked for first although a was spawned first, which tells the order of the requests
    // from the order of spawning. At 0.02 s a frame both fall due on the third frame, at 0.06 s.
    pool.Despawn(b, 0.05f);
    pool.Despawn(a, 0.05f);
    world.RunFrames(3);
    EXPECT_EQ(order, (std::vector<GameObject*>{b, a}));
    EXPECT_TRUE(pool.IsSpawned(c));
    // c was asked for during frame 3 with a delay of 0.1 s, so it is due five frames later, in
    // frame 8.
    world.RunFrames(5);
    EXPECT_EQ(order, (std::vector<GameObject*>{b, a, c}));
}

// Destroying the group object has to take the pool out of the world's registry. The check looks it
// up by name and does not touch the pool reference again.
TEST_F(PoolsTest, PoolGoesWithItsGroup) {
    world.Destroy(&pool.group()->gameObject());
    world.Step();
    EXPECT_EQ(world.pools().Find("Blocks"), nullptr);
}

}  // namespace
