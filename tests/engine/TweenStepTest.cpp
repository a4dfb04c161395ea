// The tween step's shortcuts: the manager drops dead and nested tweens only
// after a kill or an adoption (check mode looks every frame and fails on any
// it kept), transform tweens write without their setter, and one-loop timing
// and the common eases take a shorter path. Each must give exactly what the
// general path gives, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/TweenCore.h"
#include "engine/World.h"
#include "support/CheckedWorld.h"

using namespace engine;

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class TweenStepTest : public testsupport::CheckedWorldTest {
protected:
    Transform& Obj(const char* name, Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->transform();
    }

};

// Whatever takes a tween out of play, the manager lets go of it (and of what
// its callbacks hold) on the next step, and keeps stepping the others.
TEST_F(TweenStepTest, KilledAndAdoptedTweensLeaveTheList) {
    struct Case {
        const char* what;
        std::function<void(Transform&, Tween&)> end;  // after one frame of play
    };
    const std::vector<Case> cases = {
        {"killed by its handle", [](Transform&, Tween& t) { t.Kill(); }},
        {"killed by id", [](Transform&, Tween&) { tween::Kill("gone"); }},
        {"killed with its target's tweens", [](Transform& tr, Tween&) { tween::KillTweensOf(tr.gameObject()); }},
        {"completed", [](Transform&, Tween& t) { t.Complete(); }},
        {"target destroyed", [](Transform& tr, Tween&) { tr.gameObject().world().Destroy(&tr.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        w.time().targetFrameRate = 60;
        Transform& other = w.CreateObject("other")->transform();
        Transform& doomed = w.CreateObject("doomed")->transform();
        auto held = std::make_shared<int>(0);
        Tween keep = tween::Move(other, {5, 0, 0}, 1.f);
        Tween t = tween::Move(doomed, {0, 5, 0}, 1.f).SetId("gone").OnKill([held] {});
        w.RunFrames(1);
        EXPECT_EQ(tween::ActiveCount(), 2);
        c.end(doomed, t);
        w.RunFrames(2);
        EXPECT_EQ(tween::ActiveCount(), 1);
        EXPECT_EQ(held.use_count(), 1) << "the dead tween's callbacks are still held";
        float x = other.position().x;
        w.RunFrames(1);
        EXPECT_GT(other.position().x, x);
    }
}

// A tween made in a frame where nothing else ends and handed to a sequence:
// only the adoption tells the manager to let it go.
TEST_F(TweenStepTest, AdoptionAloneDropsTheTweenFromTheList) {
    Transform& a = Obj("a");
    Transform& b = Obj("b");
    tween::Move(a, {1, 0, 0}, 2.f);
    world.RunFrames(2);
    Tween inner = tween::Move(b, {0, 3, 0}, 0.5f);
    Sequence seq = tween::NewSequence();
    seq.AppendInterval(0.1f).Append(inner);
    EXPECT_TRUE(inner.IsInSequence());
    world.RunFrames(3);
    EXPECT_EQ(tween::ActiveCount(), 2);  // the first tween and the sequence
    EXPECT_EQ(b.position().y, 0.f);      // still inside the interval
    world.RunFrames(40);  // past the interval and the move
    EXPECT_FLOAT_EQ(b.position().y, 3.f);
}

// Position and scale tweens write through the transform directly; the same
// tween through a getter and setter pair writes the same floats every frame.
TEST_F(TweenStepTest, TransformTweensWriteWhatTheirSetterWould) {
    struct Case {
        const char* what;
        std::function<Tween(Transform&, Vector3)> typed;
        Vector3 (*read)(const Transform&);
        void (*write)(Transform&, Vector3);
    };
    const std::vector<Case> cases = {
        {"Move", [](Transform& t, Vector3 to) { return tween::Move(t, to, 0.7f); },
         [](const Transform& t) { return t.position(); }, [](Transform& t, Vector3 v) { t.SetPosition(v); }},
        {"LocalMove", [](Transform& t, Vector3 to) { return tween::LocalMove(t, to, 0.7f); },
         [](const Transform& t) { return t.localPosition(); }, [](Transform& t, Vector3 v) { t.SetLocalPosition(v); }},
        {"Scale", [](Transform& t, Vector3 to) { return tween::Scale(t, to, 0.7f); },
         [](const Transform& t) { return t.localScale(); }, [](Transform& t, Vector3 v) { t.SetLocalScale(v); }},
    };
    struct Shape {
        Ease ease;
        int loops;
        LoopType type;
        bool relative, from;
    };
    const std::vector<Shape> shapes = {
        {Ease::OutQuad, 1, LoopType::Restart, false, false}, {Ease::Linear, 3, LoopType::Yoyo, false, false},
        {Ease::OutBack, 2, LoopType::Incremental, true, false}, {Ease::InOutSine, 1, LoopType::Restart, false, true},
    };
    // A moved, turned and scaled parent, so world and local values differ.
    Transform& parent = Obj("parent");
    parent.SetPosition({1.25f, -0.5f, 0});
    parent.SetLocalEulerAngles({0, 0, 30});
    parent.SetLocalScale({1.5f, 0.75f, 1});
    for (const Case& c : cases)
        for (const Shape& s : shapes) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(EaseName(s.ease));
            Transform& x = Obj("typed", &parent);
            Transform& y = Obj("setter", &parent);
            x.SetLocalPosition({0.3f, 0.1f, 0});
            y.SetLocalPosition({0.3f, 0.1f, 0});
            const Vector3 to{2.5f, -1.75f, 0.5f};
            Tween a = c.typed(x, to);
            Tween b = tween::To([&y, &c] { return c.read(y); }, [&y, &c](Vector3 v) { c.write(y, v); }, to, 0.7f)
                          .SetTarget(&y);
            for (Tween* t : {&a, &b}) {
                t->SetEase(s.ease).SetLoops(s.loops, s.type).SetRelative(s.relative);
                if (s.from) t->From();
            }
            ASSERT_TRUE(SameBits(c.read(x), c.read(y)));
            for (int f = 0; f < 140 && (a.IsActive() || b.IsActive()); ++f) {
                world.RunFrames(1);
                ASSERT_TRUE(SameBits(c.read(x), c.read(y))) << "frame " << f;
                ASSERT_EQ(a.IsActive(), b.IsActive()) << "frame " << f;
            }
            EXPECT_FALSE(a.IsActive());
            world.DestroyImmediate(&x.gameObject());
            world.DestroyImmediate(&y.gameObject());
        }
}

// One loop reads its timeline as the first loop of two does, up to the end,
// and as its end beyond; the completed count follows.
TEST(TweenStepTiming, OneLoopMatchesTheFirstOfTwo) {
    for (double duration : {1e-4, 0.02, 0.3, 1.0 / 3, 2.0, 1e6}) {
        SCOPED_TRACE(duration);
        detail::EmptyCore one, two;
        one.duration = two.duration = duration;
        two.loops = 2;
        const double eps = detail::BoundaryEps(duration);
        std::vector<double> locals = {0, 1e-300, duration * 0.5, duration - eps, duration - eps / 2, duration};
        for (double base : {duration - eps, duration}) {
            locals.push_back(std::nextafter(base, 0.0));
            locals.push_back(std::nextafter(base, 2 * duration));
        }
        for (int i = 1; i < 64; ++i) locals.push_back(duration * i / 64.0);
        for (double local : locals) {
            SCOPED_TRACE(local);
            int l1, l2;
            double u1, u2;
            one.LoopAt(local, l1, u1);
            two.LoopAt(local, l2, u2);
            EXPECT_EQ(l1, l2);
            EXPECT_TRUE(SameBits(u1, u2)) << u1 << " vs " << u2;
            EXPECT_EQ(one.CompletedLoopsAt(local), two.CompletedLoopsAt(local));
        }
        for (double local : {std::nextafter(duration, 2 * duration), duration + eps, duration * 1.5, duration * 9}) {
            SCOPED_TRACE(local);
            int l1;
            double u1;
            one.LoopAt(local, l1, u1);
            EXPECT_EQ(l1, 0);
            EXPECT_EQ(u1, 1.0);
            EXPECT_EQ(one.CompletedLoopsAt(local), 1);
        }
    }
}

// The eases the step evaluates inline give the library's values exactly.
TEST(TweenStepTiming, InlineEasesMatchTheLibrary) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> us = {-1, -0.0, 0, 1e-300, 1e-9, 0.5, std::nextafter(1.0, 0.0), 1, 1.5, nan};
    for (int i = 1; i < 1000; ++i) us.push_back(i / 1000.0 + i * 1e-7);
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InQuad, Ease::OutBack}) {
        SCOPED_TRACE(EaseName(e));
        detail::EmptyCore c;
        c.ease = e;
        for (double u : us) EXPECT_TRUE(SameBits(c.EaseAt(u), EvaluatePrecise(e, u))) << u;
    }
}

}  // namespace
