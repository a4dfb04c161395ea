// Shuffling, the two frame routines and the renderer toggles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "foundation/Utils.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector3;
using game::Utils;

namespace {

// Shuffling, two coroutines and the sprite toggles are tested with controlled randomness and time.
// Shuffles draw from the global generator, so reseeding it makes a run repeatable. The coroutines
// need a live component to run on, which the fixture provides, and they advance only as the tests
// step the world in quarter seconds, so each expected frame count can be worked out by hand. The
// sprite case needs no frames, only a small tree with one inactive branch.
class Host : public engine::Component {};

TEST(UtilsShuffle, ShortListsAndNullAreSafe) {
    std::vector<int> empty, one{7};
    Utils::Shuffle(empty);
    Utils::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    // The cast selects the pointer form, which must accept null.
    Utils::Shuffle(static_cast<std::vector<int>*>(nullptr));
}

TEST(UtilsShuffle, EveryOrderIsEquallyLikelyAndReplaysFromTheSeed) {
    // A fixed seed makes the counts the same on each run, so the tolerance below cannot fail by
    // chance.
    engine::Random::Global().Seed(99);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{1, 2, 3};
        Utils::Shuffle(v);
        ++seen[v];
    }
    ASSERT_EQ(seen.size(), 6u);  // an element may stay where it was
    // Three elements have six orders, so 6000 shuffles give about 1000 each. The spread of such a
    // count is about 29, which makes 150 roughly five times that: wide enough for noise, narrow
    // enough to catch a biased shuffle.
    for (auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);

    auto draw = [] {
        std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
        Utils::Shuffle(v);
        return v;
    };
    engine::Random::Global().Seed(5);
    std::vector<int> first = draw();
    engine::Random::Global().Seed(5);
    EXPECT_EQ(draw(), first);
    // Sorting shows that the shuffle only moved elements and neither lost nor doubled one.
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// How the game waits: inline, for a quiet board.
engine::Routine WaitThenMark(std::function<bool()> quiet, int* marks) {
    // The wait is awaited inside another routine, so the mark is set only after the inner one has
    // ended.
    co_await Utils::WaitFor(std::move(quiet), 0.6f);
    ++*marks;
}

class UtilsRoutine : public testsupport::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        host = world->CreateObject("host")->AddComponent<Host>();
    }
    // Frames of 0.25 s until the routine ends (at most 40).
    int FramesUntilDone(engine::RoutineHandle h) {
        int frames = 0;
        // The cap keeps a routine that never ends from hanging the test; such a routine reports
        // exactly 40 frames, or 10 seconds.
        while (h.IsRunning() && frames < 40) {
            world->Step(0.25f);
            ++frames;
        }
        return frames;
    }
    Host* host = nullptr;
};

TEST_F(UtilsRoutine, WaitForEndsOnceThePredicateHeldLongerThanTheDelay) {
    world->Step(0.25f);  // so the starting frame has a time step too
    int asked = 0;
    auto h = host->StartRoutine(Utils::WaitFor([&] { return ++asked > 0; }, 0.6f));
    // 0.25, 0.5, 0.75 > 0.6: the check after the third frame ends it.
    EXPECT_EQ(FramesUntilDone(h), 3);

    int marks = 0;
    auto outer = host->StartRoutine(WaitThenMark([] { return true; }, &marks));
    // Nesting costs no extra frame: the outer routine ends in the same third frame as a bare wait.
    EXPECT_EQ(FramesUntilDone(outer), 3);
    EXPECT_EQ(marks, 1);
}

TEST_F(UtilsRoutine, WaitForRestartsAfterABreakAndCountsUnscaledTime) {
    world->Step(0.25f);
    world->time().timeScale = 0.f;  // game time stands still; the wait does not
    int frame = 0;
    // The predicate fails on its second call only. The held time runs 0.25, back to 0, then 0.25,
    // 0.5 and 0.75, which passes 0.6 in the fifth frame.
    auto h = host->StartRoutine(Utils::WaitFor([&] { return ++frame != 2; }, 0.6f));
    // held, broken (back to 0), then held for three frames.
    EXPECT_EQ(FramesUntilDone(h), 5);
}

TEST_F(UtilsRoutine, WaitForWithZeroOrNegativeDelay) {
    world->Step(0.25f);
    int asked = 0;
    auto negative = host->StartRoutine(Utils::WaitFor([&] { return ++asked > 0; }, -1.f));
    // A negative delay ends the routine inside StartRoutine, before the predicate is asked even
    // once.
    EXPECT_FALSE(negative.IsRunning());
    EXPECT_EQ(asked, 0);

    auto zero = host->StartRoutine(Utils::WaitFor([] { return true; }, 0.f));
    // Zero still takes one frame, because the held time has to exceed the delay: 0 does not, 0.25
    // does.
    EXPECT_TRUE(zero.IsRunning());
    EXPECT_EQ(FramesUntilDone(zero), 1);

    auto never = host->StartRoutine(Utils::WaitFor([] { return false; }, 0.f));
    // Without a true answer the wait has no time limit of its own, so the frame cap is what stops
    // the loop.
    EXPECT_EQ(FramesUntilDone(never), 40);
}

TEST_F(UtilsRoutine, LookAtTargetTurnsUpTowardsTheVelocity) {
    GameObject* crow = world->CreateObject("crow");
    auto h = host->StartRoutine(Utils::LookAtTarget(crow, 1.f));
    // The object is moved before the step, so the routine sees that displacement as its velocity
    // for the frame.
    auto zAfterMove = [&](Vector3 delta) {
        crow->transform().Translate(delta);
        world->Step(0.25f);
        return crow->transform().eulerAngles().z;
    };
    EXPECT_NEAR(zAfterMove({10, 0, 0}), 270.f, 0.01f);  // flying right: up turns clockwise
    EXPECT_NEAR(zAfterMove({10, 0, 0}), 270.f, 0.01f);  // keeps heading: no further turn
    // The remainder makes a full turn of 360 read as 0, since both mean the same heading.
    EXPECT_NEAR(std::fmod(zAfterMove({0, 10, 0}) + 360.f, 360.f), 0.f, 0.01f);
    EXPECT_NEAR(zAfterMove({-10, 0, 0}), 90.f, 0.01f);
    EXPECT_FALSE(h.IsRunning());  // four frames of 0.25 s make the flight
    // The flight time is used up, so this downward move no longer turns the object and the last
    // heading stays.
    EXPECT_NEAR(zAfterMove({0, -10, 0}), 90.f, 0.01f);
}

TEST_F(UtilsRoutine, LookAtTargetHoldsStillWhileTimeIsPausedAndStopsWithItsObject) {
    GameObject* crow = world->CreateObject("crow");
    auto h = host->StartRoutine(Utils::LookAtTarget(crow, 1.f));
    world->time().timeScale = 0.f;
    crow->transform().Translate({10, 0, 0});
    // The object has moved, but with no game time passing there is no turn, and the flight time is
    // not used up either.
    world->Step(0.25f);
    EXPECT_EQ(crow->transform().eulerAngles().z, 0.f);
    EXPECT_TRUE(h.IsRunning());
    // The host stays alive, so the routine has to notice for itself that its target is gone.
    world->DestroyImmediate(crow);
    world->Step(0.25f);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(UtilsRoutine, SpriteTogglesAndInactiveBranches) {
    GameObject* root = world->CreateObject("piece");
    GameObject* shown = root->CreateChild("shown");
    GameObject* hidden = root->CreateChild("hidden");
    GameObject* deep = hidden->CreateChild("deep");
    std::vector<SpriteRenderer*> sprites;
    for (GameObject* o : {root, shown, hidden, deep}) sprites.push_back(o->AddComponent<SpriteRenderer>());
    // This makes the deep child inactive as well, although its own flag is untouched. Enabling
    // reaches such branches and disabling skips them, so the two calls are not exact opposites.
    hidden->SetActive(false);
    for (auto* s : sprites) s->SetEnabled(false);

    Utils::EnableAllSpriteRenderer(root);
    for (auto* s : sprites) EXPECT_TRUE(s->enabled());

    Utils::DisableAllSpriteRenderer(root);
    EXPECT_FALSE(sprites[0]->enabled());
    EXPECT_FALSE(sprites[1]->enabled());
    EXPECT_TRUE(sprites[2]->enabled());  // under an inactive branch: left alone
    EXPECT_TRUE(sprites[3]->enabled());

    // A null root is accepted by both calls.
    Utils::EnableAllSpriteRenderer(nullptr);
    Utils::DisableAllSpriteRenderer(nullptr);
}

}  // namespace
