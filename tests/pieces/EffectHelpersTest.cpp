// The small components of effect templates: the minimal pool, timed
// removal and hiding, particle set-up, the screen-ratio scale and the
// fireworks overlay.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Screen.h"
#include "engine/Templates.h"
#include "engine/TweenAnimation.h"
#include "engine/World.h"
#include "pieces/EffectComponents.h"
#include "pieces/ParticleEffect.h"
#include "pieces/SimplePool.h"
#include "pieces/TweenLoopAnimation.h"
#include "pieces/UIOverlayEffectManager.h"
#include "support/WorldFixture.h"

namespace piecetest {
namespace {

using game::SimplePool;

// The tests put a component on an object or spawn one from a template, let frames pass at 50 a
// second and check that it is shown, parked or gone at the expected time. The pool, the templates,
// the log echo and the screen size are reached through static calls and outlive a single world, so
// SetUp and TearDown bring the pool, the echo and the screen back to a known state around each
// test.
class EffectHelpersTest : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Several tests provoke pool messages on purpose. They are kept off the console, while
        // LogCapture still receives them.
        engine::Log::SetEcho(false);
        SimplePool::ClearPool();
        // The particle system sits on a child, so a component that scales particles has to reach
        // below the root to pass.
        engine::Templates::Register("Spark", [](engine::GameObject& root) {
            root.CreateChild("Glow")->AddComponent<engine::ParticleSystem>();
        });
        engine::Templates::Register("TimedSpark", [](engine::GameObject& root) {
            root.AddComponent<game::AutoDestroy>()->DelTime = 1;
        });
    }
    void TearDown() override {
        // The pool is emptied while the world still exists, since its parked copies are objects of
        // that world.
        SimplePool::ClearPool();
        world.reset();
        // Undoes the resolution one test sets, which would otherwise carry over into later tests.
        engine::Screen::Reset();
        engine::Log::SetEcho(true);
        WorldFixture::TearDown();
    }
    // Counts the removals of objects the pool does not know. Each such removal writes one line, so
    // a second removal of the same object shows as a count that is too high.
    static int NotFromAPool(const engine::LogCapture& log) {
        int n = 0;
        for (const auto& line : log.Lines())
            if (line.text.find("wasn't spawned from a pool. Destroying it instead.") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(EffectHelpersTest, SimplePoolParksReusesAndPassesOverDestroyedCopies) {
    EXPECT_EQ(SimplePool::GetStackCount("Spark"), 0);
    engine::GameObject* first = SimplePool::Spawn("Spark", {1, 2, 0}, engine::Quaternion::Identity());
    ASSERT_TRUE(first);
    // Copies are numbered in the order they are made. The later names tell whether a copy was
    // reused or newly made.
    EXPECT_EQ(first->name(), "Spark (1)");
    EXPECT_EQ(first->transform().position(), (engine::Vector3{1, 2, 0}));
    SimplePool::Despawn(first);
    // If the copy were queued twice, two later spawns would hand out the same object.
    SimplePool::Despawn(first);  // already parked: queued once
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(SimplePool::GetStackCount("Spark"), 1);
    EXPECT_EQ(SimplePool::Spawn("Spark"), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(SimplePool::GetStackCount("Spark"), 0);

    engine::GameObject* parent = world->CreateObject("Parent");
    // Makes copies 2 and 3 and parks both. Copy 1 is still in use, so it plays no part in what
    // follows.
    auto parked = SimplePool::Preload("Spark", 2, &parent->transform());
    ASSERT_EQ(parked.size(), 2u);
    EXPECT_EQ(parked[0]->name(), "Spark (2)");
    EXPECT_EQ(parked[1]->transform().parent(), &parent->transform());
    EXPECT_EQ(SimplePool::GetStackCount("Spark"), 2);
    // The pool is not told about this, so its queue still holds an entry for copy 2. The next
    // spawn has to step over it and return copy 3.
    world->Destroy(parked[0]);  // other code removes a parked copy
    Step();
    EXPECT_EQ(SimplePool::Spawn("Spark"), parked[1]);
    engine::GameObject* fresh = SimplePool::Spawn("Spark");
    ASSERT_TRUE(fresh);
    // Copy 1 and copy 3 are in use and copy 2 is destroyed, so the queue is empty and a fourth
    // copy must be made.
    EXPECT_EQ(fresh->name(), "Spark (4)");

    engine::LogCapture log;
    engine::GameObject* stray = world->CreateObject("Stray");
    const engine::Ref<engine::GameObject> strayRef(stray);
    // An object the pool never made cannot be parked. It is destroyed, and one line in the log
    // says so.
    SimplePool::Despawn(stray);
    Step();
    EXPECT_FALSE(strayRef);
    EXPECT_EQ(NotFromAPool(log), 1);
    SimplePool::ClearPool();
    EXPECT_EQ(SimplePool::GetStackCount("Spark"), 0);
}

// The removal disables the object, and a disabled object is removed: each
// use must still be removed only once.
TEST_F(EffectHelpersTest, AutoDestroyRemovesItsObjectOncePerUse) {
    engine::LogCapture log;
    engine::GameObject* loose = engine::Templates::Instantiate(*world, "TimedSpark");
    const engine::Ref<engine::GameObject> looseRef(loose);
    // 49 frames are 0.98 s, just short of the one second of DelTime; three more make 1.04 s.
    Step(49);
    EXPECT_TRUE(looseRef);
    Step(3);
    EXPECT_FALSE(looseRef);
    // This copy did not come from the pool, so its removal writes the line. Two lines would mean
    // that disabling it had started a second removal.
    EXPECT_EQ(NotFromAPool(log), 1);

    engine::GameObject* pooled = SimplePool::Spawn("TimedSpark");
    ASSERT_TRUE(pooled);
    Step(52);
    EXPECT_FALSE(pooled->activeSelf());
    // The pooled copy is parked instead of destroyed, and it is queued once although parking also
    // disables it.
    EXPECT_EQ(SimplePool::GetStackCount("TimedSpark"), 1);
    ASSERT_EQ(SimplePool::Spawn("TimedSpark"), pooled);
    // The flag has to be cleared for the new use, or the copy would count as already removed and
    // never be taken away again.
    EXPECT_FALSE(pooled->GetComponent<game::AutoDestroy>()->isDestroy);
    EXPECT_EQ(SimplePool::GetStackCount("TimedSpark"), 0);

    engine::GameObject* early = engine::Templates::Instantiate(*world, "TimedSpark");
    const engine::Ref<engine::GameObject> earlyRef(early);
    Step(10);
    early->SetActive(false);  // disabled before its time: removed now
    Step();
    EXPECT_FALSE(earlyRef);
    // The total since the start of the capture: one line for the loose copy, one for this copy,
    // and none for the pooled one.
    EXPECT_EQ(NotFromAPool(log), 2);
}

TEST_F(EffectHelpersTest, AutoVisibleHidesOrDestroysAfterItsTime) {
    engine::GameObject* hidden = world->CreateObject("Hidden");
    auto* hide = hidden->AddComponent<game::AutoVisible>();
    hide->timeOut = 0.5f;
    hide->to = 0.5f;
    engine::GameObject* gone = world->CreateObject("Gone");
    auto* destroy = gone->AddComponent<game::AutoVisible>();
    destroy->timeOut = 0.5f;
    destroy->to = 0.5f;
    destroy->isAutoDestroy = true;
    const engine::Ref<engine::GameObject> goneRef(gone);
    // 20 frames are 0.4 s, before the time-out of 0.5 s; ten more make 0.6 s, past it.
    Step(20);
    EXPECT_TRUE(hidden->activeSelf());
    Step(10);
    EXPECT_FALSE(hidden->activeSelf());
    // The value must read the full time again after hiding, ready for the next showing.
    EXPECT_FLOAT_EQ(hide->to, 0.5f);
    EXPECT_FALSE(goneRef);
}

TEST_F(EffectHelpersTest, ParticleEffectSetsItsDrawOrderAndGoesAfterItsParticles) {
    engine::GameObject* obj = world->CreateObject("Burst");
    auto* ps = obj->AddComponent<engine::ParticleSystem>();
    ps->duration = 0.5f;
    ps->startLifetime = 0.5f;
    auto* effect = obj->AddComponent<game::ParticleEffect>();
    effect->sortingLayer = "Effect";
    effect->sortingOrder = 7;
    const engine::Ref<engine::GameObject> ref(obj);
    // The draw order is handed over in the first frame, so the two fields may be set after the
    // component was added.
    Step();
    EXPECT_EQ(ps->sortingLayerName, "Effect");
    EXPECT_EQ(ps->sortingOrder, 7);
    // The particles need 0.5 s of emission and up to 0.5 s of life, one second in all. Frame 46 is
    // 0.92 s, and frame 56 is 1.12 s.
    Step(45);
    EXPECT_TRUE(ref);
    Step(10);
    EXPECT_FALSE(ref);
}

// The scale is the shorter side over the longer one, measured against 640 by 960: 1080 / 1920 =
// 0.5625, divided by 0.6667, gives 0.84375. Exchanging width and height changes nothing, and a
// screen without a size gives 1 instead of a division by zero.
TEST_F(EffectHelpersTest, UIEffectScalerKeepsThePortraitWidthWhicheverWayTheScreenIsHeld) {
    struct Case {
        int width, height;
        float scale;
    } cases[] = {{640, 960, 1.f}, {1080, 1920, 0.84375f}, {1920, 1080, 0.84375f}, {1536, 2048, 1.125f}, {0, 0, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(game::UIEffectScaler::ScaleFor(c.width, c.height), c.scale);
    }
    // The size must be set before the component is added, as the scale is checked without a frame
    // in between.
    engine::Screen::SetResolution(1920, 1080);
    engine::GameObject* obj = engine::Templates::Instantiate(*world, "Spark");
    obj->AddComponent<game::UIEffectScaler>();
    auto* glow = obj->GetComponentInChildren<engine::ParticleSystem>();
    EXPECT_FLOAT_EQ(glow->transform().localScale().x, 0.84375f);
    EXPECT_FLOAT_EQ(glow->transform().localScale().z, 0.84375f);
}

TEST_F(EffectHelpersTest, TweenLoopAnimationReplaysItsTweenAfterEachDelay) {
    engine::GameObject* obj = world->CreateObject("Pulse");
    auto* tween = obj->AddComponent<engine::TweenAnimation>();
    tween->kind = engine::TweenAnimationKind::Scale;
    tween->endValue = {2, 2, 2};
    tween->duration = 0.2f;
    int completed = 0;
    tween->onComplete = [&completed] { ++completed; };
    obj->AddComponent<game::TweenLoopAnimation>()->delay = 1;
    Step(20);
    // The tween ends at 0.2 s and then rests until the delay has passed, so at 0.4 s there is one
    // completion.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween->IsPlaying());
    Step(35);  // 1.1 s: replayed from its start after 1 s
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tween->IsPlaying());
    Step(65);  // 2.4 s: replayed once more
    // Completions fall at about 0.2, 1.2 and 2.2 s, which makes three by 2.4 s.
    EXPECT_EQ(completed, 3);
    world->CreateObject("Bare")->AddComponent<game::TweenLoopAnimation>();  // no tween: the loop just ends
    Step();
}

// Fireworks asked for in the frame the overlay is made run their whole
// time; overlapping ones keep it shown until the last has ended.
TEST_F(EffectHelpersTest, OverlayShowsUntilTheLastFireworksEnd) {
    // An empty template is enough, since the test looks at how many copies there are and when they
    // go.
    engine::Templates::Register("Fireworks", [](engine::GameObject&) {});
    engine::GameObject* overlay = world->CreateObject("Overlay");
    engine::GameObject* place = world->CreateObject("Place");
    auto* manager = overlay->AddComponent<game::UIOverlayEffectManager>();
    // Adding the manager hides its own object at once. Showing fireworks has to turn it back on
    // before their time can run.
    EXPECT_FALSE(overlay->activeSelf());
    manager->EffectRibbonFireworksTemplate = "Fireworks";
    manager->posParent = place;
    manager->ShowEffectRibbonFireworks();
    EXPECT_TRUE(overlay->activeSelf());
    ASSERT_EQ(place->transform().childCount(), 1);
    Step(50);
    // The second fireworks start at 1 s, while the first still run, so both are counted.
    manager->ShowEffectRibbonFireworks();
    EXPECT_EQ(manager->showObjCount, 2);
    // 165 frames after the first start and 115 after the second. The end of the first lowers the
    // count from 2 to 1 and must leave the overlay shown.
    Step(115);  // 3.3 s: the first has ended
    EXPECT_EQ(manager->showObjCount, 1);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(place->transform().childCount(), 1);
    // At 4.3 s the second has had its 3.3 s too. The count reaches 0, which is what hides the
    // overlay.
    Step(50);
    EXPECT_EQ(manager->showObjCount, 0);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(place->transform().childCount(), 0);
}

}  // namespace
}  // namespace piecetest
