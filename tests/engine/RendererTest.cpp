// Renderers as data: sorting, sprite bounds, lines, trails, particles, textures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Screen.h"
#include "engine/SortingLayers.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "engine/TrailRenderer.h"
#include "engine/World.h"

using namespace engine;

namespace {

// The default tolerance absorbs float rounding from scaling and rotation. Non-fatal checks let one
// call report every component that is off.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Alpha is compared like the other channels, and an eps of 0 demands identical values.
void ExpectNear(Color a, Color b, float eps = 1e-4f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.a, b.a, eps);
}

// The layer list and the log echo are global, so they are set up before each test and put back
// after it. Otherwise a list installed by one test would change the sorting in the next.
class RendererTest : public ::testing::Test {
protected:
    RendererTest() {
        Log::SetEcho(false);
        SortingLayers::Reset();
    }
    ~RendererTest() override {
        SortingLayers::Reset();
        Log::SetEcho(true);
    }
    // The layer name is stored as given, which lets tests pass unknown names. Depth comes from the
    // object's z, not from the renderer.
    SpriteRenderer* Sprite(const std::string& name, const std::string& layer, int order, float z = 0) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition({0, 0, z});
        auto* s = go->AddComponent<SpriteRenderer>();
        s->sortingLayerName = layer;
        s->sortingOrder = order;
        return s;
    }
    // Declared before world, so it is built first and destroyed last and remains in place while
    // the world is torn down.
    LogCapture quiet;  // warnings the tests cause on purpose stay off the output
    World world;
};

// ---------------------------------------------------------------- sorting

TEST_F(RendererTest, GameLayersInOrderAndUnknownNamesSortAsDefaultWithOneWarning) {
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "Background", "Board", "Block", "Chip",
                                                                "GameEffect", "Effect", "UI", "Popup"}));
    EXPECT_LT(SortingLayers::IndexOf("Board"), SortingLayers::IndexOf("Chip"));
    EXPECT_LT(SortingLayers::IndexOf("UI"), SortingLayers::IndexOf("Popup"));

    // This capture starts counting here. Two lookups of the same unknown name below add one
    // warning, and a different name adds its own, so the limit applies per name.
    LogCapture log;
    EXPECT_EQ(SortingLayers::IndexOf("NoSuchLayer"), SortingLayers::IndexOf("Default"));
    EXPECT_EQ(SortingLayers::IndexOf("NoSuchLayer"), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
    SortingLayers::IndexOf("AnotherMissingLayer");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(RendererTest, SetListGetsDefaultFirstWhenMissingAndDropsRepeats) {
    // A repeated name keeps its first place, and Default goes to the front only when the list
    // lacks it.
    SortingLayers::Set({"Back", "Front", "Back"});
    EXPECT_EQ(SortingLayers::Names(), (std::vector<std::string>{"Default", "Back", "Front"}));
    // Default stays where the list puts it, and unknown names follow it to index 1. The fallback
    // is therefore the layer called Default, not index 0.
    SortingLayers::Set({"Back", "Default", "Front"});
    EXPECT_EQ(SortingLayers::IndexOf("Default"), 1);
    EXPECT_EQ(SortingLayers::IndexOf("Unlisted"), 1);
    EXPECT_EQ(SortingLayers::NameOf(2), "Front");
    EXPECT_EQ(SortingLayers::NameOf(3), "");
}

TEST_F(RendererTest, DrawOrderIsLayerThenOrderThenDepthThenCreation) {
    struct Case {
        const char* what;
        const char* layerA;
        int orderA;
        float zA;
        const char* layerB;
        int orderB;
        float zB;
        bool aFirst;
    };
    const Case cases[] = {
        {"the layer outranks a high order", "Board", 100, 0, "Chip", -5, 0, true},
        {"the layer outranks a high order (swapped)", "Chip", -5, 0, "Board", 100, 0, false},
        {"same layer: lower order first", "Chip", 1, 0, "Chip", 2, 0, true},
        {"unknown layer sorts as Default, under Background", "Missing", 50, 0, "Background", 0, 0, true},
        {"unknown layer equals Default: order decides", "Missing", 3, 0, "Default", 2, 0, false},
        {"same key: farther (larger z) first", "Chip", 0, 1, "Chip", 0, -1, true},
        {"same key and z: older first", "Chip", 0, 0, "Chip", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sprite a is created before b, which is what decides the last case. Sprites of
        // earlier cases stay in the world, but only the two new ones are compared.
        SpriteRenderer* a = Sprite("a", c.layerA, c.orderA, c.zA);
        SpriteRenderer* b = Sprite("b", c.layerB, c.orderB, c.zB);
        EXPECT_EQ(Renderer::DrawsBefore(*a, *b), c.aFirst);
        // Exactly one direction may be true, even for equal keys. A comparison that said yes both
        // ways would not be a strict ordering, which std::sort requires.
        EXPECT_EQ(Renderer::DrawsBefore(*b, *a), !c.aFirst);
    }
}

TEST_F(RendererTest, SortingKeyFollowsNameChangesAndANewLayerList) {
    SpriteRenderer* s = Sprite("s", "Chip", 4);
    EXPECT_EQ(s->SortingKey(), (SortKey{SortingLayers::IndexOf("Chip"), 4}));
    // The name is a plain field, so changing it notifies nobody. The key must still match both the
    // current name and the current list: after Set below, Popup has index 1.
    s->sortingLayerName = "Popup";
    EXPECT_EQ(s->SortingKey().layer, SortingLayers::IndexOf("Popup"));
    SortingLayers::Set({"Default", "Popup", "Chip"});
    EXPECT_EQ(s->SortingKey().layer, 1);
}

TEST_F(RendererTest, CollectForDrawingSkipsHiddenRenderersAndSortsBackToFront) {
    // The sprites are created out of drawing order, so returning them as created would fail.
    SpriteRenderer* popup = Sprite("popup", "Popup", 0);
    SpriteRenderer* board = Sprite("board", "Board", 0);
    SpriteRenderer* chipHigh = Sprite("chipHigh", "Chip", 9);
    SpriteRenderer* chipLow = Sprite("chipLow", "Chip", 1);
    // A renderer can be hidden by disabling the component or by deactivating its object. Either
    // sprite would otherwise appear between chipHigh and popup.
    Sprite("off", "UI", 0)->SetEnabled(false);
    Sprite("inactive", "UI", 0)->gameObject().SetActive(false);
    EXPECT_EQ(Renderer::CollectForDrawing(world), (std::vector<Renderer*>{board, chipLow, chipHigh, popup}));
}

TEST_F(RendererTest, SpriteBoundsFollowSizeRotationAndParentScale) {
    GameObject* parent = world.CreateObject("parent");
    parent->transform().SetLocalScale({2, 2, 1});
    GameObject* go = parent->CreateChild("sprite");
    // SetPosition takes world coordinates, so the centre stays at (100, 50) although the parent
    // scales by 2.
    go->transform().SetPosition({100, 50, 0});
    auto* s = go->AddComponent<SpriteRenderer>();

    Bounds b = s->bounds();  // default 68x68, doubled by the parent
    ExpectNear(b.center, {100, 50, 0});
    ExpectNear(b.size, {136, 136, 0});
    // Half of 136 is 68, so this point lies exactly on the edge and still counts as inside. One
    // unit further is outside.
    EXPECT_TRUE(b.Contains({100 + 68, 50}));
    EXPECT_FALSE(b.Contains({100 + 69, 50}));

    s->size = {40, 10};
    // The parent turns 40x10 into 80x20, and the quarter turn swaps the sides. The bounds are an
    // axis-aligned box, hence 20 wide and 80 high.
    go->transform().SetEulerAngles({0, 0, 90});
    b = s->bounds();
    ExpectNear(b.center, {100, 50, 0});
    ExpectNear(b.size, {20, 80, 0});

    // A single zero side discards the whole size, so the height of 10 isn't kept either.
    s->size = {0, 10};  // incomplete sizes fall back to the default
    EXPECT_EQ(s->drawSize(), SpriteRenderer::kDefaultSize);
}

// ---------------------------------------------------------------- lines and gradients

TEST_F(RendererTest, GradientHoldsEndsAndBlendsBetweenSortedKeys) {
    Gradient g;
    // The keys are added from last to first, so blending works only if the gradient orders them by
    // time.
    g.AddKey(1, Color{0, 0, 1, 1});
    g.AddKey(0.5f, Color{0, 1, 0, 1});
    g.AddKey(0, Color{1, 0, 0, 0});
    ExpectNear(g.Evaluate(-1), Color{1, 0, 0, 0});
    // 0.25 lies halfway between the keys at 0 and 0.5, and alpha blends along with the colour,
    // from 0 to 1.
    ExpectNear(g.Evaluate(0.25f), Color{0.5f, 0.5f, 0, 0.5f});
    ExpectNear(g.Evaluate(0.75f), Color{0, 0.5f, 0.5f, 1});
    ExpectNear(g.Evaluate(2), Color{0, 0, 1, 1});
}

TEST_F(RendererTest, LinePointsInLocalSpaceFollowTheTransform) {
    GameObject* go = world.CreateObject("line");
    go->transform().SetPosition({10, 20, 0});
    go->transform().SetLocalScale({2, 2, 1});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});

    EXPECT_EQ(line->WorldPosition(1), (Vector3{3, 0, 0}));  // world space by default
    // The segments measure 3 and 4. In world space the object's scale of 2 plays no part.
    EXPECT_FLOAT_EQ(line->Length(), 7);
    line->useWorldSpace = false;
    // The local point (3, 4) is scaled, then moved: 10 + 3 * 2 = 16 and 20 + 4 * 2 = 28.
    ExpectNear(line->WorldPosition(2), {16, 28, 0});
    EXPECT_FLOAT_EQ(line->Length(), 14);
    // Closing the loop adds the segment from (3, 4) back to the origin, 5 long and doubled by the
    // scale, so 14 becomes 24.
    line->loop = true;
    EXPECT_FLOAT_EQ(line->Length(), 24);
    Bounds b = line->bounds();
    ExpectNear(b.min(), {10, 20, 0});
    ExpectNear(b.max(), {16, 28, 0});

    line->SetPositionCount(5);  // grows with copies of the last point
    EXPECT_EQ(line->GetPosition(4), (Vector3{3, 4, 0}));
    line->SetPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);
    LogCapture log;
    // Setting a point past the end logs an error and doesn't grow the line. Only the calls that
    // set the count or the whole list resize it.
    line->SetPosition(3, {1, 1, 1});
    EXPECT_EQ(line->positionCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(RendererTest, LineColourAndWidthAlongTheLine) {
    auto* line = world.CreateObject("line")->AddComponent<LineRenderer>();
    line->startColor = Color{1, 0, 0, 1};
    line->endColor = Color{0, 0, 1, 0};
    line->startWidth = 4;
    line->endWidth = 0;
    line->widthMultiplier = 0.5f;
    ExpectNear(line->ColorAt(0.5f), Color{0.5f, 0, 0.5f, 0.5f});
    // Positions beyond the line clamp to its end, so 3 gives the end colour.
    ExpectNear(line->ColorAt(3), Color{0, 0, 1, 0});
    // A quarter of the way from 4 to 0 the width is 3, and the multiplier halves it to 1.5.
    EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 1.5f);

    // Start and end colours apply while the gradient has no keys. With them the midpoint would
    // have an alpha of 0.5, not the opaque grey expected here.
    line->colorGradient.AddKey(0, Color::White());
    line->colorGradient.AddKey(1, Color::Black());
    ExpectNear(line->ColorAt(0.5f), Color{0.5f, 0.5f, 0.5f, 1});  // the gradient wins
}

// ---------------------------------------------------------------- trails

class TrailTest : public RendererTest {
protected:
    TrailTest() {
        go = world.CreateObject("comet");
        trail = go->AddComponent<TrailRenderer>();
        // This lifetime equals four of the steps below, so a point survives four steps after the
        // one that recorded it and is gone on the fifth.
        trail->time = 0.5f;
        trail->minVertexDistance = 0.5f;
    }
    // Steps of 1/8 s, exact in binary, so ages land exactly on the limit.
    void MoveAndStep(Vector3 p) {
        // The move comes first because the trail samples the position during the step.
        go->transform().SetPosition(p);
        world.Step(0.125f);
    }
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const auto& p : trail->points()) xs.push_back(p.position.x);
        return xs;
    }
    GameObject* go;
    TrailRenderer* trail;
};

TEST_F(TrailTest, RecordsMovesAndDropsPointsOlderThanItsTime) {
    for (int i = 1; i <= 6; ++i) MoveAndStep({static_cast<float>(i), 0, 0});
    // At t = 0.75 the point of t = 0.25 is exactly 0.5 s old and stays; older ones went.
    EXPECT_EQ(Xs(), (std::vector<float>{2, 3, 4, 5, 6}));
    // Index 0 is the oldest point, and the last index is the one recorded in this very step.
    EXPECT_FLOAT_EQ(trail->AgeOf(0), 0.5f);
    EXPECT_FLOAT_EQ(trail->AgeOf(4), 0);

    // The distance to 6 is only 0.3, so nothing is added. Ageing goes on regardless, which is why
    // 2 drops out.
    MoveAndStep({6.3f, 0, 0});  // closer than minVertexDistance: not recorded
    EXPECT_EQ(Xs(), (std::vector<float>{3, 4, 5, 6}));
    MoveAndStep({7, 0, 0});
    EXPECT_EQ(Xs(), (std::vector<float>{4, 5, 6, 7}));
}

TEST_F(TrailTest, StoppingEmissionLetsTheTrailRunOutAndClearEmptiesIt) {
    for (int i = 1; i <= 3; ++i) MoveAndStep({static_cast<float>(i), 0, 0});
    trail->emitting = false;
    MoveAndStep({10, 0, 0});
    EXPECT_EQ(Xs(), (std::vector<float>{1, 2, 3}));
    // After three of these steps the last point, recorded at 0.375 s, is exactly 0.5 s old and
    // still kept. It takes the fourth to empty the trail.
    for (int i = 0; i < 4; ++i) MoveAndStep({20.f + i, 0, 0});
    EXPECT_EQ(trail->positionCount(), 0);

    trail->emitting = true;
    MoveAndStep({30, 0, 0});
    // The object stands at 31 when the trail is cleared and stays there afterwards. A trail that
    // still measured from its old last point would see a distance of 0 and record nothing.
    MoveAndStep({31, 0, 0});
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    MoveAndStep({31, 0, 0});  // the first point after a clear is always recorded
    EXPECT_EQ(Xs(), (std::vector<float>{31}));
}

// ---------------------------------------------------------------- particles

class ParticleTest : public RendererTest {
protected:
    // A step without an argument now advances 0.02 s, the figure behind the frame counts in these
    // tests.
    ParticleTest() { world.time().targetFrameRate = 50; }
    // Built inactive and then switched on, the way a template does it.
    ParticleSystem* MakeSystem(GameObject* go, bool loop, float duration, int burst, float rate, float lifetime) {
        // Activation starts the effect, so the fields must be filled in beforehand. On an active
        // object the component would begin with its default values.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->loop = loop;
        ps->duration = duration;
        ps->burstCount = burst;
        ps->emissionRate = rate;
        ps->startLifetime = lifetime;
        go->SetActive(true);
        return ps;
    }
    // Returns how many steps passed until nothing was alive, counting the step in which the last
    // particle died. The cap of 1000 keeps a looping system from hanging the test.
    int FramesUntilDead(ParticleSystem* ps, bool withChildren = true) {
        int frames = 0;
        while (ps->IsAlive(withChildren) && frames < 1000) {
            world.Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(ParticleTest, PlaysOnCreationAndLivesExactlyAsLongAsItsParticles) {
    ParticleSystem* ps = MakeSystem(world.CreateObject("burst"), false, 0.5f, 3, 0, 1);
    EXPECT_TRUE(ps->isPlaying());
    // The burst appears on activation itself, before any frame has run.
    EXPECT_EQ(ps->particleCount(), 3);
    world.RunFrames(30);  // past the duration: no longer emitting, still playing
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // 1 s at 50 frames a second: the burst dies on the 50th frame.
    EXPECT_EQ(FramesUntilDead(ps), 20);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    ps->Play();  // emitting already: no second burst
    EXPECT_EQ(ps->particleCount(), 3);
    world.RunFrames(30);
    ps->Play();  // the one-shot is over while its particles fly: it starts over
    EXPECT_EQ(ps->particleCount(), 6);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleTest, WithoutPlayOnCreationItWaitsForPlay) {
    GameObject* go = world.CreateObject("idle");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    go->SetActive(true);
    // The step shows that the system doesn't start itself on the first frame either.
    world.Step();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, EmissionRateGivesASteadyCountAndCarriesFractions) {
    // Ten a second at 50 frames is 0.2 particles a frame. Without carrying the fraction, each
    // frame would round down to nothing.
    ParticleSystem* ps = MakeSystem(world.CreateObject("fountain"), true, 0.3f, 0, 10, 0.5f);
    world.RunFrames(50);
    // 10 a second across looping cycles of 0.3 s; those younger than 0.5 s are alive.
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(ps->isEmitting());
    // Another ten seconds crosses many 0.3 s cycles, so a fraction lost or gained at each restart
    // would show in the count.
    world.RunFrames(500);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleTest, StopEndsEmissionButParticlesLiveOnUnlessCleared) {
    ParticleSystem* ps = MakeSystem(world.CreateObject("fountain"), true, 5, 4, 10, 1);
    world.RunFrames(10);
    ps->Stop();
    // After Stop the system is neither playing nor stopped until its last particle dies. A
    // one-shot that merely outlives its duration, by contrast, still counts as playing.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped());
    EXPECT_TRUE(ps->IsAlive());
    int count = ps->particleCount();
    world.Step();
    EXPECT_EQ(ps->particleCount(), count);  // nothing new
    EXPECT_EQ(FramesUntilDead(ps), 49);     // the last ones came on frame 10 and live 50 frames
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    world.RunFrames(5);
    // Clearing leaves nothing to wait for, so the system is stopped at once.
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, ClearKeepsPlayingAndPauseFreezesAgeing) {
    ParticleSystem* ps = MakeSystem(world.CreateObject("fx"), true, 5, 6, 0, 1);
    // The six burst particles go, but the cycle runs on without a new burst. With a rate of 0, the
    // particles counted from here on come from Emit alone.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());

    ps->Emit(2);
    world.RunFrames(10);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_TRUE(ps->IsAlive());
    world.RunFrames(100);
    EXPECT_EQ(ps->particleCount(), 2);
    // Ten frames of 0.02 s make 0.2 s, and the hundred paused frames add nothing.
    EXPECT_NEAR(ps->particles()[0].age, 0.2, 1e-6);
    ps->Play();  // resumes, does not restart
    EXPECT_FALSE(ps->isPaused());
    EXPECT_NEAR(ps->time(), 0.2f, 1e-5f);
    // With the 10 frames before the pause this makes 49, so both particles are one frame short of
    // their 1 s lifetime.
    world.RunFrames(39);
    EXPECT_EQ(ps->particleCount(), 2);
    world.Step();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsAlive());  // looping: it goes on without particles
}

TEST_F(ParticleTest, ChildrenJoinPlayStopAndIsAlive) {
    GameObject* root = world.CreateObject("explosion");
    GameObject* sparks = root->CreateChild("sparks");
    ParticleSystem* child = MakeSystem(sparks, false, 0, 2, 0, 1);
    ParticleSystem* parent = MakeSystem(root, false, 0, 0, 0, 1);
    // Building the parent switches the root off and on, which also replays the child. Both are
    // stopped and cleared so that the test begins with nothing alive.
    child->Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
    parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    ASSERT_FALSE(parent->IsAlive());

    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 2);
    // With zero duration and no particles of its own, the parent is finished after one frame. That
    // frame also counts for the sparks, leaving 49 of their 50.
    world.Step();
    EXPECT_FALSE(parent->IsAlive(false));  // nothing of its own
    EXPECT_TRUE(parent->IsAlive(true));    // the sparks are still flying
    EXPECT_EQ(FramesUntilDead(parent), 49);

    parent->Play();
    parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child->IsAlive());
}

TEST_F(ParticleTest, GoingInactiveEndsTheEffectAndActivationReplaysIt) {
    GameObject* go = world.CreateObject("pooled");
    ParticleSystem* ps = MakeSystem(go, true, 5, 3, 0, 10);
    world.RunFrames(5);
    // Deactivation clears the particles, so a reused object doesn't show leftovers. Reactivation
    // begins at time 0 with a full burst of 3.
    go->SetActive(false);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_FLOAT_EQ(ps->time(), 0);

    ps->SetEnabled(false);  // the component alone: frozen, not cleared
    world.RunFrames(5);
    EXPECT_FLOAT_EQ(ps->time(), 0);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleTest, StartDelayHoldsTheBurstAndParticlesRespectTheCap) {
    ParticleSystem* ps = MakeSystem(world.CreateObject("late"), false, 1, 8, 0, 1);
    // Activation has already fired a burst without delay, so it must be cleared before the new
    // settings can be observed from a fresh Play.
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    ps->startDelay = 0.1f;
    ps->maxParticles = 5;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 0);
    // The delay of 0.1 s is five frames: nothing shows after four, and the fifth releases the
    // burst of 8, cut to the cap of 5. Emit obeys the same cap.
    world.RunFrames(4);
    EXPECT_EQ(ps->particleCount(), 0);
    world.Step();
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 5);
}

// ---------------------------------------------------------------- textures

TEST_F(RendererTest, TexturePixelsRoundToBytesRowZeroAtTheBottom) {
    auto tex = Texture2D::Create(3, 2);
    EXPECT_EQ(tex->data().size(), 3u * 2u * 4u);
    ExpectNear(tex->GetPixel(1, 1), Color::Clear());

    tex->SetPixel(2, 1, Color{1, 0.5f, 0.25f, 0.2f});
    const std::vector<uint8_t>& d = tex->data();
    // Pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20. Channels round to the nearest byte: 0.5 *
    // 255 = 127.5 becomes 128 and 63.75 becomes 64.
    EXPECT_EQ((std::vector<uint8_t>(d.begin() + 20, d.begin() + 24)), (std::vector<uint8_t>{255, 128, 64, 51}));
    ExpectNear(tex->GetPixel(2, 1), Color{1, 0.5f, 0.25f, 0.2f}, 1.f / 510 + 1e-6f);  // half a byte
    ExpectNear(tex->GetPixel(9, 9), tex->GetPixel(2, 1), 0);  // reads clamp to the edge

    tex->SetPixel(3, 0, Color::White());  // writes outside are dropped
    tex->SetPixel(-1, 1, Color::White());
    // Without a range check, (3, 0) would land on index 3, which is pixel (0, 1), and (-1, 1) on
    // index 2, which is (2, 0). Those are the two pixels examined.
    ExpectNear(tex->GetPixel(0, 1), Color::Clear());
    ExpectNear(tex->GetPixel(2, 0), Color::Clear());

    tex->SetPixel(0, 0, Color{2, -1, 0.5f, 1});  // out-of-range channels clamp
    ExpectNear(tex->GetPixel(0, 0), Color{1, 0, 128 / 255.f, 1});
}

TEST_F(RendererTest, AlphaTextureTheSizeOfTheScreen) {
    auto mask = Texture2D::Create(Screen::Width(), Screen::Height(), TextureFormat::Alpha8);
    EXPECT_EQ(mask->width(), 720);
    EXPECT_EQ(mask->height(), 1280);
    // Alpha8 stores one byte per pixel, so the data size equals the pixel count.
    EXPECT_EQ(mask->data().size(), 720u * 1280u);

    mask->Fill(Color{0, 0, 0, 1});
    mask->SetPixel(719, 1279, Color{0.2f, 0.3f, 0.4f, 0.5f});
    // Only alpha is stored. The colour channels are lost and read back as 1, which is also why the
    // black fill reads as white.
    ExpectNear(mask->GetPixel(719, 1279), Color{1, 1, 1, 128 / 255.f});
    ExpectNear(mask->GetPixel(0, 0), Color::White());
    EXPECT_EQ(mask->data().back(), 128);
}

TEST_F(RendererTest, TexturePixelListsMustMatchTheSize) {
    Texture2D tex(2, 2);
    // The list runs row by row from the bottom, so the fourth colour belongs to (1, 1). Every
    // channel is 0 or 1, which survives the conversion to bytes, so the lists can be compared
    // exactly.
    std::vector<Color> pixels{Color::Black(), Color::White(), Color::Clear(), Color{1, 0, 0, 1}};
    uint64_t before = tex.version();
    ASSERT_TRUE(tex.SetPixels(pixels));
    tex.Apply();
    EXPECT_GT(tex.version(), before);
    EXPECT_EQ(tex.GetPixels(), pixels);
    ExpectNear(tex.GetPixel(1, 1), Color{1, 0, 0, 1});

    LogCapture log;
    // One colour for four pixels is refused as a whole: an error is logged and no pixel changes,
    // not even the first.
    EXPECT_FALSE(tex.SetPixels({Color::Black()}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(tex.GetPixels(), pixels);

    // A width of 0 is raised to 1, and the new format takes effect too, giving 1 * 5 pixels of one
    // byte each.
    tex.Reinitialize(0, 5, TextureFormat::Alpha8);
    EXPECT_EQ(tex.width(), 1);
    EXPECT_EQ(tex.data().size(), 5u);
}

}  // namespace
