// Point hit tests over 2D colliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Screen.h"
#include "engine/SortingLayers.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Checks 2D point queries: which colliders contain a point, which of them comes first, and where a
// screen pixel lands in the world. The fixture's helpers build box colliders in a fresh World, and
// the static Physics2D calls then find them without being handed that world. Most tests stack
// several colliders on one point, so that the front hit or the whole ordered list shows which rule
// decided. SortingLayers and Screen hold static state, so they are reset around each test.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { SortingLayers::Reset(); }
    void TearDown() override { Screen::Reset(); }

    // Makes an object with a box collider at a world position. The size is in local units, so the
    // object's scale still applies to it. Objects are created in call order, which matters where
    // the age of a collider breaks a tie.
    BoxCollider2D* Box(std::string name, Vector3 pos, Vector2 size = {1, 1}) {
        GameObject* go = world.CreateObject(std::move(name));
        go->transform().SetPosition(pos);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = size;
        return box;
    }
    // A box with a sprite on the given layer and order.
    BoxCollider2D* Sprite(std::string name, std::string layer, int order, float z = 0) {
        BoxCollider2D* box = Box(std::move(name), {0, 0, z});
        auto* r = box->gameObject().AddComponent<SpriteRenderer>();
        r->sortingLayerName = std::move(layer);
        r->sortingOrder = order;
        return box;
    }
    // Keeps the order of the hits, so a comparison with a list of names checks the sorting as well
    // as the membership.
    static std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
        std::vector<std::string> out;
        for (Collider2D* c : hits) out.push_back(c->gameObject().name());
        return out;
    }

    // Queries go to the current World, so this one has to exist before a test makes its first
    // query.
    World world;
};

// Tries one shape per case, so a failing line names the transform step at fault. The size is
// scaled first, the offset is scaled and turned with the object, and the position is added last.
// With scale 2 and offset 3 the box centre lies at x = 6 and its half width is 2, so it reaches x
// = 8 and the point at 7.9 is inside.
TEST_F(PhysicsTest, ShapesFollowPositionScaleOffsetAndRotation) {
    struct Case {
        const char* name;
        bool circle;
        Vector3 pos;
        Vector3 scale;
        float rotZ;
        Vector2 offset;
        Vector2 point;
        bool inside;
    };
    // Box: size 2 x 1. Circle: radius 1.
    const Case cases[] = {
        {"box corner is inside", false, {0, 0}, {1, 1, 1}, 0, {}, {1, 0.5f}, true},
        {"box just past the side", false, {0, 0}, {1, 1, 1}, 0, {}, {1.01f, 0}, false},
        {"box just past the top", false, {0, 0}, {1, 1, 1}, 0, {}, {0, 0.51f}, false},
        {"box moved with its object", false, {10, -4}, {1, 1, 1}, 0, {}, {10.75f, -4.25f}, true},
        {"box offset", false, {0, 0}, {1, 1, 1}, 0, {3, 0}, {3.9f, 0}, true},
        {"box offset leaves the center", false, {0, 0}, {1, 1, 1}, 0, {3, 0}, {0, 0}, false},
        {"box scaled wider", false, {0, 0}, {2, 1, 1}, 0, {}, {1.9f, 0}, true},
        {"box scaled wider, still not taller", false, {0, 0}, {2, 1, 1}, 0, {}, {0, 0.6f}, false},
        {"box offset scales with the object", false, {0, 0}, {2, 1, 1}, 0, {3, 0}, {7.9f, 0}, true},
        {"box mirrored: offset flips", false, {0, 0}, {-1, 1, 1}, 0, {3, 0}, {-3, 0}, true},
        {"box mirrored: not on the old side", false, {0, 0}, {-1, 1, 1}, 0, {3, 0}, {3, 0}, false},
        {"box turned 90: tall now", false, {0, 0}, {1, 1, 1}, 90, {}, {0, 0.9f}, true},
        {"box turned 90: narrow now", false, {0, 0}, {1, 1, 1}, 90, {}, {0.9f, 0}, false},
        {"box turned 90: offset turns", false, {0, 0}, {1, 1, 1}, 90, {3, 0}, {0, 3}, true},
        {"box of zero scale is empty", false, {0, 0}, {0, 1, 1}, 0, {}, {0, 0}, false},
        {"circle edge is inside", true, {0, 0}, {1, 1, 1}, 0, {}, {0, 1}, true},
        {"circle misses the box corner", true, {0, 0}, {1, 1, 1}, 0, {}, {0.75f, 0.75f}, false},
        {"circle moved with its object", true, {5, 5}, {1, 1, 1}, 0, {}, {5.5f, 5.5f}, true},
        {"circle radius takes the larger scale", true, {0, 0}, {3, 1, 1}, 0, {}, {0, 2.9f}, true},
        {"circle scaled stays a circle", true, {0, 0}, {3, 1, 1}, 0, {}, {3.1f, 0}, false},
        {"circle offset", true, {0, 0}, {1, 1, 1}, 0, {0, 2}, {0, 2.9f}, true},
        {"circle zero scale is empty", true, {0, 0}, {0, 0, 1}, 0, {}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        // A new world for each case leaves its collider alone in the query. It has to become the
        // current world although the fixture's own is still alive, or the static query below would
        // not find the collider.
        World w;
        GameObject* go = w.CreateObject(c.name);
        go->transform().SetPosition(c.pos);
        go->transform().SetLocalScale(c.scale);
        go->transform().SetEulerAngles({0, 0, c.rotZ});
        Collider2D* col;
        if (c.circle) {
            auto* circle = go->AddComponent<CircleCollider2D>();
            // The circle's distances follow from this radius: (0.75, 0.75) is about 1.06 from the
            // centre and so outside. With scale (3, 1) the radius becomes 3 in both directions, so
            // 2.9 up is inside and 3.1 to the side is not.
            circle->radius = 1;
            col = circle;
        } else {
            auto* box = go->AddComponent<BoxCollider2D>();
            // Half extents are 1 and 0.5, and the edge itself counts as inside. Turned by 90
            // degrees they swap, so 0.9 up is inside while 0.9 to the side is outside.
            box->size = {2, 1};
            col = box;
        }
        col->offset = c.offset;
        EXPECT_EQ(col->OverlapPoint(c.point), c.inside) << c.name;
        // Asks the same question through the world's query, which also needs the collider to be
        // registered there. With the collider alone in its world, a miss gives a result other than
        // col.
        EXPECT_EQ(Physics2D::OverlapPoint(c.point) == col, c.inside) << c.name;
    }
}

// The child has no scale of its own, so its doubled size can come only from the parent.
// SetPosition takes world coordinates: the box is centred on x = 4 and spans 3 to 5, so 4.9 hits
// and 5.1 misses. Read as a local position, 4 would put the centre at x = 8.
TEST_F(PhysicsTest, ParentScaleCountsThroughTheLossyScale) {
    GameObject* parent = world.CreateObject("board");
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* child = parent->CreateChild("cell");
    child->transform().SetPosition({4, 0, 0});
    auto* box = child->AddComponent<BoxCollider2D>();  // 1 x 1 locally, 2 x 2 in the world
    EXPECT_EQ(Physics2D::OverlapPoint({4.9f, 0.9f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({5.1f, 0}), nullptr);
}

// Ranks seven colliders on one point. The layer is compared first, so order 50 on "Board" still
// loses to order 0 on "Chip". Within a layer the higher order wins, then the smaller z, and at
// equal z the collider made later. The creation order here differs from the expected order, so an
// unsorted list cannot pass.
TEST_F(PhysicsTest, TopmostByLayerThenOrderThenZThenNewest) {
    Sprite("board high order", "Board", 50);
    // It has the smallest z of all and still comes last, because z counts only after layer and
    // order are equal.
    Box("no renderer", {0, 0, -5});  // Default layer, order 0: under every named layer
    Sprite("chip", "Chip", 0);
    Sprite("chip order 1", "Chip", 1);
    Sprite("chip order 1 nearer", "Chip", 1, -1);
    Sprite("chip order 1 nearer, newer", "Chip", 1, -1);
    Sprite("chip order 1 farther, newest", "Chip", 1, 1);
    const std::vector<std::string> expected{"chip order 1 nearer, newer", "chip order 1 nearer", "chip order 1",
                                            "chip order 1 farther, newest", "chip", "board high order",
                                            "no renderer"};
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0, 0})), expected);
    // The single query has to agree with the front of the full list, so both must use the same
    // ranking.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject().name(), expected.front());

    // Changing a renderer's layer reorders at once.
    world.FindObject("board high order")->GetComponent<SpriteRenderer>()->sortingLayerName = "Popup";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject().name(), "board high order");
}

// Covers four ways to drop out: a disabled component, an inactive object, an inactive parent and a
// destroyed object. The first and third are then undone to show that they come back.
TEST_F(PhysicsTest, OnlyActiveEnabledCollidersTakePart) {
    BoxCollider2D* disabled = Box("disabled", {0, 0});
    BoxCollider2D* inactive = Box("inactive", {0, 0});
    GameObject* parent = world.CreateObject("hidden parent");
    GameObject* child = parent->CreateChild("child");
    auto* underHidden = child->AddComponent<BoxCollider2D>();
    BoxCollider2D* destroyed = Box("destroyed", {0, 0});
    BoxCollider2D* live = Box("live", {0, 0, 5});  // farthest: loses to every other one

    disabled->SetEnabled(false);
    inactive->gameObject().SetActive(false);
    parent->SetActive(false);
    world.Destroy(&destroyed->gameObject());
    // Runs a frame after Destroy, so the destruction has been carried out before the colliders are
    // queried and counted.
    world.Step();
    // Compares the whole list, so a leftover collider would show even if it sorted behind the live
    // one.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}), (std::vector<Collider2D*>{live}));

    disabled->SetEnabled(true);
    parent->SetActive(true);
    auto hits = Physics2D::OverlapPointAll({0, 0});
    EXPECT_EQ(hits.size(), 3u);
    // The two colliders that came back lie at z = 0, in front of the live one at z = 5.
    EXPECT_EQ(hits.back(), live);
    EXPECT_NE(std::find(hits.begin(), hits.end(), underHidden), hits.end());
    // The state's own list holds the same three. The inactive and the destroyed collider are
    // absent from it, not merely skipped by the query.
    EXPECT_EQ(world.Service<Physics2DState>().colliders().size(), 3u);
}

// The three boxes are stacked with the trigger in front and "ui" at the back, so each filter has
// to uncover a box that was hidden behind another.
TEST_F(PhysicsTest, TriggersAndLayerMasksFilter) {
    BoxCollider2D* trigger = Box("trigger", {0, 0, -1});
    trigger->isTrigger = true;
    BoxCollider2D* solid = Box("solid", {0, 0, 0});
    BoxCollider2D* ui = Box("ui", {0, 0, 1});
    // This is the object's layer number, which the query mask selects by bit. It is separate from
    // the named sorting layers that rank the hits.
    ui->gameObject().SetLayer(5);

    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), trigger);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), solid);
    // Bit 5 selects "ui" although the solid box is nearer, so the mask must apply before the
    // topmost hit is chosen.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 5), ui);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 3), nullptr);
    // The inverted mask drops "ui", while the trigger stays out because of the setting above. The
    // two filters therefore work together.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}, ~(1 << 5)), (std::vector<Collider2D*>{solid}));
}

// The view is 10 units high over 400 pixels, which makes 40 pixels a unit, with y counted upwards
// from the bottom. Pixel (150, 300) is 50 right and 100 up from the middle, so it lies 1.25 and
// 2.5 units from the camera at (100, 50).
TEST_F(PhysicsTest, ScreenPointThroughAnOrthographicCamera) {
    Screen::SetResolution(200, 400);
    GameObject* camObj = world.CreateObject("camera");
    // The tag is what lets the query below find this camera when it is given none.
    camObj->SetTag(Camera::kMainCameraTag);
    camObj->transform().SetPosition({100, 50, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;  // 10 units high, 5 wide

    BoxCollider2D* center = Box("center", {100, 50}, {0.5f, 0.5f});
    BoxCollider2D* upperRight = Box("upper right", {101.25f, 52.5f}, {0.5f, 0.5f});

    // A null camera stands for the main camera. The middle pixel must give the camera's own x and
    // y.
    RaycastHit2D hit = Physics2D::RaycastScreen(nullptr, {100, 200, 0});
    EXPECT_EQ(hit.collider, center);
    EXPECT_EQ(hit.point, (Vector2{100, 50}));
    hit = Physics2D::RaycastScreen(cam, {150, 300, 0});  // three quarters across and up
    EXPECT_EQ(hit.collider, upperRight);
    EXPECT_FLOAT_EQ(hit.point.x, 101.25f);
    EXPECT_FLOAT_EQ(hit.point.y, 52.5f);
    // This pixel maps to (97.75, 45.25), which neither small box covers. A hit without a collider
    // converts to false.
    EXPECT_FALSE(Physics2D::RaycastScreen(cam, {10, 10, 0}));
}

// With perspective the world point depends on depth, and the ray is cut with the plane z = 0. The
// camera is 10 units in front of that plane, so half the view height there is 10 * tan(45) = 10,
// and the top pixel lands at y = 4 + 10 = 14.
TEST_F(PhysicsTest, ScreenPointThroughAPerspectiveCameraMeetsThePlaneZ0) {
    Screen::SetResolution(200, 400);
    GameObject* camObj = world.CreateObject("camera");
    camObj->transform().SetPosition({3, 4, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = false;
    cam->fieldOfView = 90;  // at 10 units away the view is 20 high

    Vector2 top = Physics2D::ScreenToWorld(*cam, {100, 400, 0});
    // The results pass through trigonometry and a division by depth, so they are compared with a
    // tolerance and not exactly.
    EXPECT_NEAR(top.x, 3, 1e-4);
    EXPECT_NEAR(top.y, 14, 1e-3);
    BoxCollider2D* box = Box("target", {3, 9}, {1, 1});  // a quarter screen up at z = 0
    // Row 300 is halfway from the middle to the top, so it lands at y = 4 + 5 = 9, the centre of
    // the box.
    EXPECT_EQ(Physics2D::RaycastScreen(cam, {100, 300, 0}).collider, box);
}

// The box lies at the origin, but with no camera the pixel cannot be turned into a world point.
// The result is a plain miss.
TEST_F(PhysicsTest, WithoutACameraNothingIsHit) {
    Box("box", {0, 0});
    EXPECT_FALSE(Physics2D::RaycastScreen(nullptr, {0, 0, 0})) << "no main camera";
}

// Uses TEST and not the fixture, because the fixture would create a World. The assertion comes
// first, since a world still current from elsewhere would make the two queries meaningless.
TEST(PhysicsNoWorld, QueriesFindNothing) {
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());
}

}  // namespace
