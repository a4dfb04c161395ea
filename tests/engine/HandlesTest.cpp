// Handles: several worlds ending in any order, what equal handles are, and
// dereferencing an empty one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Notes, when its world destroys it, which world was current and whether a
// handle to itself still resolved there.
class Probe : public Component {
public:
    int value = 7;
    World** currentAtEnd = nullptr;
    bool* selfResolvedAtEnd = nullptr;

protected:
    void OnDestroy() override {
        if (currentAtEnd) *currentAtEnd = World::Current();
        if (selfResolvedAtEnd) *selfResolvedAtEnd = Ref<Probe>(this).Get() == this;
    }
};

class Other : public Component {};

constexpr int kWorlds = 3;

struct Order {
    std::array<int, kWorlds> drop;  // indices of the worlds, in the order they end
};

void PrintTo(const Order& o, std::ostream* os) {
    for (int d : o.drop) *os << d;
}

class WorldOrderTest : public ::testing::TestWithParam<Order> {};

TEST_P(WorldOrderTest, CurrentIsTheNewestLiveWorldAndHandlesNeverDangle) {
    std::array<std::unique_ptr<World>, kWorlds> worlds;
    std::array<Ref<Probe>, kWorlds> probes;
    std::array<World*, kWorlds> currentAtEnd{};
    std::array<bool, kWorlds> selfResolved{};
    for (int i = 0; i < kWorlds; ++i) {
        worlds[i] = std::make_unique<World>();
        ASSERT_EQ(World::Current(), worlds[i].get());
        Probe* p = worlds[i]->CreateObject("probe" + std::to_string(i))->AddComponent<Probe>();
        p->value = i;
        p->currentAtEnd = &currentAtEnd[i];
        p->selfResolvedAtEnd = &selfResolved[i];
        probes[i] = p;
    }
    std::array<bool, kWorlds> alive;
    alive.fill(true);
    for (int d : GetParam().drop) {
        World* ending = worlds[d].get();
        worlds[d].reset();
        alive[d] = false;
        // The ending world was current while its objects ended.
        EXPECT_EQ(currentAtEnd[d], ending) << "world " << d;
        EXPECT_TRUE(selfResolved[d]) << "world " << d;

        int newest = -1;
        for (int i = 0; i < kWorlds; ++i)
            if (alive[i]) newest = i;
        EXPECT_EQ(World::Current(), newest < 0 ? nullptr : worlds[newest].get()) << "after dropping " << d;
        // Every handle is safe to read: the current world's resolve, all others read empty.
        for (int i = 0; i < kWorlds; ++i) {
            Probe* p = probes[i].Get();
            if (i == newest) {
                ASSERT_NE(p, nullptr) << "handle into world " << i;
                EXPECT_EQ(p->value, i);
            } else {
                EXPECT_EQ(p, nullptr) << "handle into world " << i << " after dropping " << d;
            }
        }
    }
    EXPECT_EQ(World::Current(), nullptr);
    // A world made after the others ended is current, and the old handles stay empty in it.
    World fresh;
    EXPECT_EQ(World::Current(), &fresh);
    for (auto& r : probes) EXPECT_TRUE(r.IsNull());
}

std::vector<Order> AllOrders() {
    std::array<int, kWorlds> p{0, 1, 2};
    std::vector<Order> out;
    do {
        out.push_back({p});
    } while (std::next_permutation(p.begin(), p.end()));
    return out;
}

std::string OrderName(const ::testing::TestParamInfo<Order>& info) {
    std::string s = "drop";
    for (int d : info.param.drop) s += std::to_string(d);
    return s;
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, WorldOrderTest, ::testing::ValuesIn(AllOrders()), OrderName);

TEST(WorldOrder, AWorldMadeBetweenEndsTakesOverAndHandsBack) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    a.reset();  // not the current one: b stays current
    EXPECT_EQ(World::Current(), b.get());
    auto c = std::make_unique<World>();
    Ref<Probe> inB = b->CreateObject("b")->AddComponent<Probe>();
    EXPECT_TRUE(inB.IsNull());  // b is not current while c lives
    c.reset();
    EXPECT_EQ(World::Current(), b.get());
    EXPECT_FALSE(inB.IsNull());
    b.reset();
    EXPECT_EQ(World::Current(), nullptr);
    EXPECT_TRUE(inB.IsNull());
}

// ---------------------------------------------------------------- equality and hash

class HandleContractTest : public ::testing::Test {
protected:
    template <class T>
    static void ExpectSame(const Ref<T>& a, const Ref<T>& b) {
        EXPECT_TRUE(a == b);
        EXPECT_FALSE(a != b);
        EXPECT_EQ(std::hash<Ref<T>>()(a), std::hash<Ref<T>>()(b));
    }
    World world;
};

TEST_F(HandleContractTest, EveryEmptyHandleEqualsEveryOtherAndHashesAlike) {
    Ref<Probe> reset = world.CreateObject("p")->AddComponent<Probe>();
    reset.Reset();
    const std::vector<Ref<Probe>> empties{Ref<Probe>(), Ref<Probe>(nullptr), Ref<Probe>(static_cast<Probe*>(nullptr)),
                                          reset};
    for (const auto& a : empties)
        for (const auto& b : empties) ExpectSame(a, b);
    for (const auto& e : empties) {
        EXPECT_TRUE(e == nullptr);
        EXPECT_FALSE(e);
    }
}

TEST_F(HandleContractTest, AHandleKeepsItsIdentityAfterItsObjectIsGone) {
    GameObject* g = world.CreateObject("p");
    Probe* p = g->AddComponent<Probe>();
    Ref<Probe> a = p;
    Ref<Probe> copy = a;
    Ref<Probe> other = world.CreateObject("q")->AddComponent<Probe>();
    ExpectSame(a, copy);
    EXPECT_FALSE(a == other);
    EXPECT_FALSE(a == Ref<Probe>());
    EXPECT_TRUE(a == p);

    world.Destroy(g);
    world.Step();
    ASSERT_TRUE(a.IsNull());
    EXPECT_TRUE(a == nullptr);  // against a pointer: what it resolves to now
    ExpectSame(a, copy);        // against a handle: which object it names
    EXPECT_FALSE(a == Ref<Probe>());
    EXPECT_FALSE(a == other);
}

TEST_F(HandleContractTest, HandlesThroughABaseTypeNameTheSameObject) {
    Probe* p = world.CreateObject("p")->AddComponent<Probe>();
    Ref<Component> viaBase = Ref<Probe>(p);
    ExpectSame(viaBase, Ref<Component>(p));
    EXPECT_FALSE(viaBase == Ref<Component>(p->gameObject().AddComponent<Other>()));
}

TEST_F(HandleContractTest, AReusedObjectIsANewObjectToItsHandles) {
    GameObject* g = world.CreateObject("pooled");
    Ref<GameObject> before = g;
    world.Renew(g);  // what a pool does when it hands the object out again
    Ref<GameObject> after = g;
    EXPECT_TRUE(before.IsNull());
    EXPECT_FALSE(before == after);
    EXPECT_TRUE(after == g);
}

TEST_F(HandleContractTest, HandlesResolveWhileTheSlotTableGrowsAndSlotsAreReused) {
    // Far more objects than the table first holds, so it moves in memory
    // several times while older handles are kept and read.
    GameObject* first = world.CreateObject("first");
    Ref<GameObject> firstRef = first;
    std::vector<Ref<Probe>> refs;
    for (int i = 0; i < 5000; ++i) refs.push_back(world.CreateObject("p")->AddComponent<Probe>());
    EXPECT_TRUE(firstRef == first);
    for (const Ref<Probe>& r : refs) ASSERT_FALSE(r.IsNull());
    world.Destroy(first);
    world.Step();
    EXPECT_TRUE(firstRef.IsNull());
    Ref<GameObject> reuse = world.CreateObject("reuse");  // takes a freed slot
    EXPECT_TRUE(firstRef.IsNull());
    EXPECT_FALSE(reuse.IsNull());
    EXPECT_FALSE(refs.back().IsNull());
}

// An object's transform is part of it: every destruction handler of the tree
// still reads it, and both go together, leaving their slots to later objects.
TEST_F(HandleContractTest, ATransformLivesAndGoesWithItsObject) {
    struct Watcher : Component {
        std::string* seen = nullptr;
        void OnDestroy() override {
            const Transform* up = transform().parent();
            *seen += gameObject().name() + "<" + (up ? up->gameObject().name() : "none") + " ";
        }
    };
    std::string seen;
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", &parent->transform());
    child->transform().SetLocalPosition({3, 4, 0});
    parent->AddComponent<Watcher>()->seen = &seen;
    child->AddComponent<Watcher>()->seen = &seen;
    const Ref<Transform> parentTransform = &parent->transform();
    const Ref<Transform> childTransform = &child->transform();
    EXPECT_TRUE(childTransform == &child->transform());
    EXPECT_EQ(childTransform->position(), (Vector3{3, 4, 0}));

    world.Destroy(parent);
    world.Step();
    EXPECT_EQ(seen, "parent<none child<parent ");
    EXPECT_TRUE(parentTransform.IsNull());
    EXPECT_TRUE(childTransform.IsNull());
    for (int i = 0; i < 4; ++i) {
        GameObject* next = world.CreateObject("next");
        const Ref<Transform> t = &next->transform();
        EXPECT_TRUE(t == &next->transform());
        EXPECT_TRUE(parentTransform.IsNull());
        EXPECT_TRUE(childTransform.IsNull());
    }
}

TEST_F(HandleContractTest, HandlesStayFindableAsKeysAfterTheirObjectsGo) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    std::unordered_set<Ref<GameObject>> set{Ref<GameObject>(a), Ref<GameObject>(b), Ref<GameObject>()};
    Ref<GameObject> keyA = a;
    world.Destroy(a);
    world.Destroy(b);
    world.Step();
    EXPECT_EQ(set.size(), 3u);  // two dead handles and an empty one stay three keys
    EXPECT_EQ(set.count(keyA), 1u);
    EXPECT_EQ(set.count(Ref<GameObject>()), 1u);
    set.erase(keyA);
    EXPECT_EQ(set.size(), 2u);
}

// ---------------------------------------------------------------- dereferencing an empty handle

#if !defined(NDEBUG) && GTEST_HAS_DEATH_TEST
TEST(HandleDeathTest, DereferencingAnEmptyHandleStopsNamingItsType) {
    Ref<Probe> empty;
    EXPECT_DEATH((void)empty->value, "Ref<.*::Probe> dereferenced while empty");
    EXPECT_DEATH((void)(*empty).value, "Ref<.*Probe> dereferenced while empty");
}

TEST(HandleDeathTest, DereferencingAHandleToADestroyedObjectStops) {
    EXPECT_DEATH(
        {
            World world;
            GameObject* g = world.CreateObject("gone");
            Ref<GameObject> ref = g;
            world.DestroyImmediate(g);
            (void)ref->name();
        },
        "Ref<engine::GameObject> dereferenced while empty");
}
#endif

}  // namespace
