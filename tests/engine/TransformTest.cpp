// Transform placement and hierarchy.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Checks how transforms turn local values into world placement and back, and how parent, sibling
// order and active state behave when the hierarchy changes. Make builds small hierarchies in the
// fixture's world, the setters disturb them, and the getters are compared with values worked out
// by hand. KeptMatricesTest goes further: it turns on the world's check mode and compares the
// matrices and inverses that transforms keep with ones computed afresh from the local values.
// Those comparisons are bit for bit, since a stale matrix may be off by no more than a rounding
// step.
class TransformTest : public ::testing::Test {
protected:
    World world;
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->transform();
    }
};

TEST_F(TransformTest, WorldPositionRoundTripsExactlyUnderAnyParent) {
    Transform& group = Make("group");
    group.SetPosition({0.1f, -333.37f, 0});
    group.SetLocalScale({0.7f, 0.7f, 1});
    group.SetLocalEulerAngles({0, 0, 13});
    Transform& cell = Make("cell", &group);
    // The cell sits at (238, -136) in a group that is turned and scaled, so its world position
    // carries rounding of its own.
    cell.SetLocalPosition({68 * 3.5f, -68 * 2, 0});
    Transform& pool = Make("pool");
    pool.SetPosition({1e3f, 7.77f, 0});
    Transform& piece = Make("piece", &pool);
    // Going through the pool's inverse and back could lose the last bits, so the transform has to
    // return the very world position it was given.
    piece.SetPosition(cell.position());
    EXPECT_EQ(piece.position(), cell.position());  // exact, not near
    piece.SetParent(&group, true);
    EXPECT_EQ(piece.position(), cell.position());
    // A transform's own turn and scale act on what lies below it, so its own position may not
    // change by a bit.
    piece.SetLocalEulerAngles({0, 0, 45});
    piece.SetLocalScale({1.05f, 1.2f, 1});
    EXPECT_EQ(piece.position(), cell.position());
}

TEST_F(TransformTest, ParentMovesChildrenAndLocalValuesFollow) {
    Transform& p = Make("p");
    Transform& c = Make("c", &p);
    c.SetLocalPosition({10, 0, 0});
    p.SetPosition({100, 50, 0});
    EXPECT_EQ(c.position(), (Vector3{110, 50, 0}));
    // The quarter turn takes the offset (10, 0) to (0, 10), giving (100, 60). Doubling the scale
    // below stretches it to (0, 20), giving y = 70.
    p.SetLocalEulerAngles({0, 0, 90});
    EXPECT_NEAR(c.position().x, 100, 1e-4);
    EXPECT_NEAR(c.position().y, 60, 1e-4);
    p.SetLocalScale({2, 2, 1});
    EXPECT_NEAR(c.position().y, 70, 1e-4);
    EXPECT_FLOAT_EQ(c.lossyScale().x, 2);
    EXPECT_NEAR(c.eulerAngles().z, 90, 1e-3);
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocal) {
    Transform& a = Make("a");
    a.SetPosition({100, 0, 0});
    Transform& b = Make("b");
    b.SetPosition({5, 5, 0});
    b.SetParent(&a, true);
    EXPECT_EQ(b.position(), (Vector3{5, 5, 0}));
    // Keeping the world place means the local one absorbs the parent's offset: 5 - 100 = -95. With
    // false the local (5, 5) stays and the world x becomes 105.
    EXPECT_EQ(b.localPosition(), (Vector3{-95, 5, 0}));
    Transform& c = Make("c");
    c.SetLocalPosition({5, 5, 0});
    c.SetParent(&a, false);
    EXPECT_EQ(c.localPosition(), (Vector3{5, 5, 0}));
    EXPECT_EQ(c.position(), (Vector3{105, 5, 0}));
    c.SetParent(nullptr, true);
    EXPECT_EQ(c.position(), (Vector3{105, 5, 0}));
}

TEST_F(TransformTest, CyclesAreRefused) {
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    LogCapture log;
    Log::SetEcho(false);
    // b is already below a, so this would close a loop. The call must log one error and leave both
    // parents as they were.
    a.SetParent(&b);
    Log::SetEcho(true);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TransformTest, ChildrenOrderSiblingIndexAndFind) {
    Transform& root = Make("root");
    Transform& x = Make("x", &root);
    Transform& y = Make("y", &root);
    Transform& z = Make("z", &root);
    Transform& deep = Make("deep", &y);
    EXPECT_EQ(root.GetChild(1), &y);
    z.SetAsFirstSibling();
    EXPECT_EQ(root.children(), (std::vector<Transform*>{&z, &x, &y}));
    // An index past the end is cut to the last place, so the order becomes z, y, x.
    x.SetSiblingIndex(99);
    EXPECT_EQ(x.GetSiblingIndex(), 2);
    EXPECT_EQ(root.Find("y/deep"), &deep);
    EXPECT_EQ(root.Find("y/none"), nullptr);
    // A plain name is looked up among direct children only; a grandchild needs its path, as in
    // "y/deep".
    EXPECT_EQ(root.Find("deep"), nullptr);
    EXPECT_TRUE(deep.IsChildOf(&root));
    EXPECT_EQ(deep.root(), &root);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    GameObject* off = world.CreateObject("off");
    off->SetActive(false);
    GameObject* obj = world.CreateObject("obj");
    obj->transform().SetParent(&off->transform());
    // The object's own flag is untouched by the parent's state, which is why leaving the parent
    // makes it active again without a SetActive call.
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_FALSE(obj->activeInHierarchy());
    obj->transform().SetParent(nullptr);
    EXPECT_TRUE(obj->activeInHierarchy());
}

// Bit for bit, as the game compares positions.
bool Same(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Leaves out the translation on purpose. A position set in world space is kept exactly, while the
// one derived from the local position may differ by rounding.
bool SameLinear(const Affine& a, const Affine& b) { return Same(a.c0, b.c0) && Same(a.c1, b.c1) && Same(a.c2, b.c2); }

// The world matrix the parent's matrix and the local values give.
Affine Derived(const Transform& t) {
    // Takes the parent's matrix as the parent reports it, so this checks one level at a time; the
    // test applies it to the parent, the child and the one below in turn.
    Affine local = Affine::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? t.parent()->localToWorld() * local : local;
}

// Check mode on: every kept matrix is compared with the full computation.
class KeptMatricesTest : public TransformTest {
protected:
    void SetUp() override {
        // The switch is static and affects every World, so TearDown has to turn it off again for
        // the tests that follow.
        World::checkFrames = true;
        faultsBefore = World::CheckFaults();
    }
    void TearDown() override {
        EXPECT_EQ(World::CheckFaults(), faultsBefore);
        World::checkFrames = false;
    }
    // The fault count runs on across tests, so only its growth since SetUp counts against this
    // one.
    int faultsBefore = 0;
};

// After any change above it, a piece placed in world space under a parent
// lands exactly and gets the local position the parent's fresh inverse
// gives; what sits below it follows from its values.
TEST_F(KeptMatricesTest, ChangesAboveReachKeptInversesAndChildren) {
    struct Scene {
        // Filled by position further down. The members all have the same type, so a swapped order
        // would still compile and quietly test the wrong transforms.
        Transform &root, &parent, &other, &alike, &turned, &turnedAlike, &skewA, &skewB;
    };
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"parent moved in world space", [](Scene& s) { s.parent.SetPosition({-7.3f, 91.1f, 0}); }},
        {"parent moved in its parent", [](Scene& s) { s.parent.SetLocalPosition({3.3f, 1.7f, 0}); }},
        {"root moved", [](Scene& s) { s.root.SetPosition({40.1f, -2.9f, 0}); }},
        {"root moved in local values", [](Scene& s) { s.root.SetLocalPosition({0.3f, 5, 0}); }},
        {"parent turned", [](Scene& s) { s.parent.SetLocalEulerAngles({0, 0, 31}); }},
        {"parent scaled", [](Scene& s) { s.parent.SetLocalScale({1.3f, 0.6f, 1}); }},
        {"root turned", [](Scene& s) { s.root.SetRotation(Quaternion::Euler(0, 0, -12)); }},
        {"root scaled", [](Scene& s) { s.root.SetLocalScale({0.9f, 0.9f, 1}); }},
        {"parent under another placed otherwise, keeping its place", [](Scene& s) { s.parent.SetParent(&s.other, true); }},
        {"parent under another placed alike, keeping its place", [](Scene& s) { s.parent.SetParent(&s.alike, true); }},
        // 1.7 times 0.7, divided by 0.7, is not 1.7 again.
        {"parent scaled, then under another placed alike",
         [](Scene& s) {
             // The local scale can come back a rounding step away from 1.7. A local matrix kept
             // from before the move would then disagree with the local values, and the bitwise
             // check would show it.
             s.parent.SetLocalScale({1.7f, 1, 1});
             s.parent.SetParent(&s.alike, true);
         }},
        // Turned by 30 degrees there and back, the local rotation comes back a rounding step off.
        {"parent between parents turned alike, keeping its place",
         [](Scene& s) {
             // Both parents are turned by the same angle, so only a comparison of the actual local
             // rotation reveals that it has changed on the way.
             s.parent.SetParent(&s.turned, true);
             s.parent.SetParent(&s.turnedAlike, true);
         }},
        // Same world rotation and scale, turned and scaled in the other order.
        {"parent between parents of one rotation and scale but not one matrix",
         [](Scene& s) {
             // In exact arithmetic a half turn and a stretch along x give one matrix in either
             // order, so only rounding in the near-zero entries can tell these parents apart.
             // Comparing just rotation and scale would miss that.
             s.parent.SetParent(&s.skewA, true);
             s.parent.SetParent(&s.skewB, true);
         }},
        {"parent under another, keeping its local values", [](Scene& s) { s.parent.SetParent(&s.other, false); }},
        {"parent made a root", [](Scene& s) { s.parent.SetParent(nullptr, true); }},
    };
    // Each change runs twice, the second time with the new parent's parent scaled as well. For the
    // change that makes parent a root there is nothing above to scale, so both rounds are alike.
    // Objects of earlier rounds stay in the world under the same names, hence the use of
    // references and not of lookups.
    for (const Case& c : cases)
    for (bool regrow : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (regrow ? ", then the parent's parent grows" : ""));
        // Unturned, so a parent placed alike gives the very local values back.
        Transform& root = Make("root");
        root.SetPosition({12.5f, -40.25f, 0});
        root.SetLocalScale({0.7f, 0.7f, 1});
        Transform& parent = Make("parent", &root);
        parent.SetLocalPosition({68 * 2.5f, -68, 0});
        Transform& other = Make("other");
        other.SetPosition({-3, 8, 0});
        other.SetLocalEulerAngles({0, 0, 50});
        other.SetLocalScale({1.1f, 1.4f, 1});
        Transform& alike = Make("alike");  // the root's placement elsewhere
        alike.SetLocalScale(root.localScale());
        alike.SetPosition({300.5f, 2, 0});
        Transform& turned = Make("turned");
        turned.SetLocalEulerAngles({0, 0, 30});
        Transform& turnedAlike = Make("turnedAlike");
        turnedAlike.SetLocalEulerAngles({0, 0, 30});
        turnedAlike.SetPosition({-80, 0.5f, 0});
        Transform& skewA = Make("skewA");
        skewA.SetLocalEulerAngles({0, 0, 180});
        skewA.SetLocalScale({2, 1, 1});
        Transform& skewBase = Make("skewBase");
        skewBase.SetLocalScale({2, 1, 1});
        // Takes its stretch from skewBase and its half turn from itself, whereas skewA holds both
        // in one transform.
        Transform& skewB = Make("skewB", &skewBase);
        skewB.SetLocalEulerAngles({0, 0, 180});
        Transform& child = Make("child", &parent);
        Transform& below = Make("below", &child);
        // No change touches this transform directly, so whatever moves it has to arrive through
        // child.
        below.SetLocalPosition({0.5f, 0.25f, 0});
        below.SetLocalScale({1.2f, 1.2f, 1});
        Scene scene{root, parent, other, alike, turned, turnedAlike, skewA, skewB};

        // Keep the inverses that the change must drop.
        child.SetPosition({101.3f, -17.9f, 0});
        (void)child.InverseTransformPoint({1, 2, 0});
        // By now both inverses have been needed: placing child in world space took the parent's,
        // and InverseTransformPoint took child's own. Changing things earlier would leave nothing
        // stale to find.
        c.change(scene);
        // Everything below the parent's parent is recomputed in full: kept
        // local matrices are used, and the inverses kept before are dropped.
        if (Transform* up = parent.parent(); up && regrow) up->SetLocalScale(up->localScale() * 1.25f);
        const Vector3 target{-55.1f, 33.3f, 0};
        // Placing the child again goes through the parent's inverse, so one left over from before
        // the change would give a wrong local position.
        child.SetPosition(target);

        EXPECT_TRUE(Same(child.position(), target));
        // Computed from the matrix on the spot, so it cannot be a kept inverse and serves as the
        // reference.
        const Affine parentInverse = parent.localToWorld().Inverse();
        EXPECT_TRUE(Same(child.localPosition(), parentInverse.Point(target)));
        const Vector3 probe{7.7f, -1.3f, 0};
        EXPECT_TRUE(Same(child.InverseTransformPoint(probe), child.localToWorld().Inverse().Point(probe)));
        EXPECT_TRUE(SameLinear(parent.localToWorld(), Derived(parent)));
        EXPECT_TRUE(SameLinear(child.localToWorld(), Derived(child)));
        const Affine full = Derived(below);
        EXPECT_TRUE(SameLinear(below.localToWorld(), full));
        // Here the translation can be compared too: this transform was placed by local values
        // only, so its world position is purely derived.
        EXPECT_TRUE(Same(below.position(), full.t));
        EXPECT_EQ(below.rotation(), child.rotation() * below.localRotation());
        // The lossy scale is the plain product of the scales, component by component, and ignores
        // any turn in between.
        EXPECT_TRUE(Same(below.lossyScale(), Vector3::Scale(child.lossyScale(), below.localScale())));
    }
}

TEST(MathTest, EulerRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 0, 350}, {30, 0, 0}, {0, 45, 0}, {10, 20, 30}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
        // Different angles can describe one rotation, and so can a quaternion and its negative.
        // Comparing the size of the dot product, which is 1 for equal unit quaternions, accepts
        // both.
        float dot = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
        EXPECT_NEAR(std::fabs(dot), 1.f, 1e-5) << e;
    }
    // Negative angles come back as their positive equivalent: -90 + 360 = 270.
    EXPECT_NEAR(Quaternion::Euler(0, 0, -90).EulerAngles().z, 270, 1e-3);
    Vector3 r = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
    EXPECT_NEAR(r.y, 1, 1e-6);
}

}  // namespace
