// Transform placement and hierarchy.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;

namespace {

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
    cell.SetLocalPosition({68 * 3.5f, -68 * 2, 0});
    Transform& pool = Make("pool");
    pool.SetPosition({1e3f, 7.77f, 0});
    Transform& piece = Make("piece", &pool);
    piece.SetPosition(cell.position());
    EXPECT_EQ(piece.position(), cell.position());  // exact, not near
    piece.SetParent(&group, true);
    EXPECT_EQ(piece.position(), cell.position());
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
    x.SetSiblingIndex(99);
    EXPECT_EQ(x.GetSiblingIndex(), 2);
    EXPECT_EQ(root.Find("y/deep"), &deep);
    EXPECT_EQ(root.Find("y/none"), nullptr);
    EXPECT_EQ(root.Find("deep"), nullptr);
    EXPECT_TRUE(deep.IsChildOf(&root));
    EXPECT_EQ(deep.root(), &root);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    GameObject* off = world.CreateObject("off");
    off->SetActive(false);
    GameObject* obj = world.CreateObject("obj");
    obj->transform().SetParent(&off->transform());
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_FALSE(obj->activeInHierarchy());
    obj->transform().SetParent(nullptr);
    EXPECT_TRUE(obj->activeInHierarchy());
}

TEST(MathTest, EulerRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 0, 350}, {30, 0, 0}, {0, 45, 0}, {10, 20, 30}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
        float dot = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
        EXPECT_NEAR(std::fabs(dot), 1.f, 1e-5) << e;
    }
    EXPECT_NEAR(Quaternion::Euler(0, 0, -90).EulerAngles().z, 270, 1e-3);
    Vector3 r = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
    EXPECT_NEAR(r.y, 1, 1e-6);
}

}  // namespace
