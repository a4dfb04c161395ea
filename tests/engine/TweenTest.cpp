// Tweens and sequences stepped by the frame loop (50 frames a second, so frame k is at k * 0.02 s).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/TweenAnimation.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Used for values read in mid-tween, where 0.02 s steps add up in floats. End values are mostly
// compared with EXPECT_EQ instead, because landing exactly is part of what these tests demand.
constexpr float kTol = 1e-4f;

// Acts once inside its own update or late update.
class Actor : public Component {
public:
    // Empty until a test assigns them, and empty again once fired, so an action has to be assigned
    // anew to run a second time.
    std::function<void()> onUpdate, onLate;

protected:
    void OnUpdate() override { Once(onUpdate); }
    void OnLateUpdate() override { Once(onLate); }

private:
    // The action is moved out and its field cleared before the call. That way an action may assign
    // a new one to the same field: it neither destroys the closure being run nor gets wiped
    // afterwards, and it runs on the next frame.
    static void Once(std::function<void()>& fn) {
        if (!fn) return;
        auto f = std::move(fn);
        fn = nullptr;
        f();
    }
};

class TweenTest : public ::testing::Test {
protected:
    // The frame counts in the tests rest on this rate: 0.1 s is 5 frames, 0.5 s is 25.
    TweenTest() { world.time().targetFrameRate = 50; }

    // Names need not be unique, and several tests make two objects called "obj". The reference
    // points into an object the world owns, so it must not be used after that object is destroyed.
    Transform& Obj(const char* name = "obj", Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->transform();
    }
    void Frames(int n) { world.RunFrames(n); }

    // gtest builds a new fixture for every test, so the absolute frame numbers checked below count
    // from this world's first frame.
    World world;
};

// Angle difference in (-180, 180].
float AngleDiff(float a, float b) {
    // fmod keeps the sign of a - b, so d lies strictly between -360 and 360 and a single
    // correction is enough. For a = 10, b = 350 it is -340, which becomes 20; swapped, 340 becomes
    // -20.
    float d = std::fmod(a - b, 360.f);
    if (d > 180) d -= 360;
    // The <= sends exactly -180 to 180, so a half turn has one form.
    if (d <= -180) d += 360;
    return d;
}

// ---------------------------------------------------------------- values over time

// One scalar channel of some target: how to set it, read it and tween it.
struct Rig {
    // The pointers lead to parts of one object and are borrowed from the world. A channel works on
    // one of them and leaves the others alone.
    Transform* t;
    SpriteRenderer* sprite;
    Image* image;
    CanvasGroup* group;
    RectTransform* rect;
    float value;  // for the getter/setter tween
};
struct Channel {
    const char* name;
    float start, end;
    // Called twice per channel: to put the start value in place, and again after the tween has
    // ended, so that a late write would show.
    std::function<void(Rig&, float)> set;
    std::function<float(const Rig&)> read;
    // Leaves ease and callbacks to the test, which adds the same ones to every channel.
    std::function<Tween(Rig&, float end, float duration)> make;
    bool exact = true;  // read back bit for bit (a rotation reads back through a quaternion)
};

// Each channel runs for 0.5 s, which is 25 frames. It is checked before the first step, at three
// frames on the way, on the landing frame and for a few frames after it.
TEST_F(TweenTest, EachKindMovesItsValueFrameByFrameAndLandsExactly) {
    Transform& parent = Obj("parent");
    // The offset and the scale of 2 keep world and local values apart. Local x from 1 to 3 is
    // world x from 7 to 11 here, so a tween that mixed up the two spaces would miss its numbers.
    parent.SetPosition({5, -3, 0});
    parent.SetLocalScale({2, 2, 1});
    // Returns a setter for one axis. The axis is captured by value because the parameter is gone
    // by the time the setter runs.
    auto setPos = [](int axis) {
        return [axis](Rig& r, float v) {
            // The whole position is read and written back, so the other two axes keep their
            // values. All three branches of the conditional below are float lvalues, which is why
            // it can be assigned to.
            Vector3 p = r.t->position();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
            r.t->SetPosition(p);
        };
    };
    auto readPos = [](int axis) {
        return [axis](const Rig& r) {
            Vector3 p = r.t->position();
            return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        };
    };
    const Channel channels[] = {
        {"MoveX", 2, 7, setPos(0), readPos(0), [](Rig& r, float e, float d) { return tween::MoveX(r.t, e, d); }},
        {"MoveY", -1, 4, setPos(1), readPos(1), [](Rig& r, float e, float d) { return tween::MoveY(r.t, e, d); }},
        {"MoveZ", 0, -3, setPos(2), readPos(2), [](Rig& r, float e, float d) { return tween::MoveZ(r.t, e, d); }},
        {"Move (x of a vector)", 1, 9, setPos(0), readPos(0),
         [](Rig& r, float e, float d) { return tween::Move(r.t, {e, r.t->position().y, 0}, d); }},
        {"LocalMoveX under a scaled parent", 1, 3,
         [](Rig& r, float v) { r.t->SetLocalPosition({v, 0, 0}); },
         [](const Rig& r) { return r.t->localPosition().x; },
         [](Rig& r, float e, float d) { return tween::LocalMoveX(r.t, e, d); }},
        {"LocalMove (y of a vector)", 0, 6,
         [](Rig& r, float v) { r.t->SetLocalPosition({0, v, 0}); },
         [](const Rig& r) { return r.t->localPosition().y; },
         [](Rig& r, float e, float d) { return tween::LocalMove(r.t, {0, e, 0}, d); }},
        {"ScaleX", 1, 0.5f,
         [](Rig& r, float v) { r.t->SetLocalScale({v, 1, 1}); },
         [](const Rig& r) { return r.t->localScale().x; },
         [](Rig& r, float e, float d) { return tween::ScaleX(r.t, e, d); }},
        {"Scale uniform (y)", 1, 1.3f,
         [](Rig& r, float v) { r.t->SetLocalScale({v, v, v}); },
         [](const Rig& r) { return r.t->localScale().y; },
         [](Rig& r, float e, float d) { return tween::Scale(r.t, e, d); }},
        {"Rotate z", 10, 70,
         [](Rig& r, float v) { r.t->SetEulerAngles({0, 0, v}); },
         [](const Rig& r) { return r.t->eulerAngles().z; },
         [](Rig& r, float e, float d) { return tween::Rotate(r.t, e, d); }, false},
        {"Fade sprite", 1, 0.2f,
         [](Rig& r, float v) { r.sprite->color.a = v; },
         [](const Rig& r) { return r.sprite->color.a; },
         [](Rig& r, float e, float d) { return tween::Fade(r.sprite, e, d); }},
        {"Fade image", 0, 1,
         [](Rig& r, float v) { r.image->color.a = v; },
         [](const Rig& r) { return r.image->color.a; },
         [](Rig& r, float e, float d) { return tween::Fade(r.image, e, d); }},
        {"Fade canvas group", 1, 0,
         [](Rig& r, float v) { r.group->alpha = v; },
         [](const Rig& r) { return r.group->alpha; },
         [](Rig& r, float e, float d) { return tween::Fade(r.group, e, d); }},
        {"AnchorPosY", 10, -30,
         [](Rig& r, float v) { r.rect->anchoredPosition.y = v; },
         [](const Rig& r) { return r.rect->anchoredPosition.y; },
         [](Rig& r, float e, float d) { return tween::AnchorPosY(r.rect, e, d); }},
        {"SizeDelta (x)", 100, 160,
         [](Rig& r, float v) { r.rect->sizeDelta.x = v; },
         [](const Rig& r) { return r.rect->sizeDelta.x; },
         [](Rig& r, float e, float d) { return tween::SizeDelta(r.rect, {e, r.rect->sizeDelta.y}, d); }},
        {"To (getter and setter)", -2, 2,
         [](Rig& r, float v) { r.value = v; },
         [](const Rig& r) { return r.value; },
         [](Rig& r, float e, float d) {
             // Both lambdas hold the rig by reference, so it has to outlive the tween. It does:
             // the tween ends within the loop pass that owns the rig.
             return tween::To([&r] { return r.value; }, [&r](float v) { r.value = v; }, e, d);
         }},
    };
    for (const Channel& ch : channels) {
        SCOPED_TRACE(ch.name);
        // A new object per channel, so nothing done to an earlier one can disturb this one's
        // values.
        GameObject* go = world.CreateObject(ch.name, &parent.transform());
        Rig rig{&go->transform(), go->AddComponent<SpriteRenderer>(), go->AddComponent<Image>(),
                go->AddComponent<CanvasGroup>(), go->AddComponent<RectTransform>(), 0};
        ch.set(rig, ch.start);
        int completed = 0;
        // Linear replaces the default ease so that the expected values lie on a straight line. The
        // callback refers to a local of this loop pass, and the tween finishes before that local
        // goes away.
        Tween t = ch.make(rig, ch.end, 0.5f).SetEase(Ease::Linear).OnComplete([&completed] { ++completed; });
        EXPECT_FLOAT_EQ(ch.read(rig), ch.start);  // nothing before the first step
        int frame = 0;
        // The first frame, one near the middle and the last before the end: f is 0.04, 0.48 and
        // 0.96. For MoveX from 2 to 7 that gives 2.2, 4.4 and 6.8.
        for (int k : {1, 12, 24}) {
            // The k values are absolute, so just the difference is run: 1, then 11, then 12
            // frames.
            Frames(k - frame);
            frame = k;
            float f = k * 0.02f / 0.5f;
            EXPECT_NEAR(ch.read(rig), ch.start + (ch.end - ch.start) * f, kTol) << "frame " << k;
            EXPECT_TRUE(t.IsPlaying());
        }
        // Frame 25, at 0.5 s, is the landing frame.
        Frames(1);
        if (ch.exact)
            EXPECT_EQ(ch.read(rig), ch.end);
        else
            EXPECT_NEAR(ch.read(rig), ch.end, kTol);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsActive());
        ch.set(rig, ch.start);  // a finished tween writes nothing more
        // Read back rather than taken from ch.start, since a rotation does not return the exact
        // bits that were set.
        float before = ch.read(rig);
        Frames(3);
        EXPECT_EQ(ch.read(rig), before);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndPerWorld) {
    Transform& a = Obj();
    tween::MoveX(a, 10, 1);
    // Out-quad is 1 - (1 - u)^2, so at half time it has already covered 1 - 0.25 = 0.75 of the
    // way.
    Frames(25);  // u = 0.5
    EXPECT_NEAR(a.position().x, 10 * 0.75f, kTol);

    // The new default is meant for b, made after this call. In-quad is u^2, so at half time b has
    // covered 0.25 of the way.
    tween::SetDefaultEase(Ease::InQuad);
    Transform& b = Obj();
    tween::MoveX(b, 10, 1);
    Frames(25);
    EXPECT_NEAR(b.position().x, 10 * 0.25f, kTol);
}

TEST_F(TweenTest, WorldMoveEndsExactlyUnderAnyParent) {
    Transform& group = Obj("group");
    // The odd offset, the scale of 0.7 and the 13 degree turn make a trip from world to local
    // space and back round off. Merely setting the converted end value could leave the piece a few
    // bits away from the cell.
    group.SetPosition({0.1f, -333.37f, 0});
    group.SetLocalScale({0.7f, 0.7f, 1});
    group.SetLocalEulerAngles({0, 0, 13});
    Transform& piece = Obj("piece", &group);
    const Vector3 cell{68 * 3.5f + 0.013f, -68 * 2.f, 0};
    // OutBack runs past its end value and comes back, so the last step has to settle on the cell
    // from outside the plain range.
    tween::Move(piece, cell, 0.15f).SetEase(Ease::OutBack);
    // 0.15 s is 7.5 frames, so the eighth frame steps past the end and must still land on the
    // cell.
    Frames(8);
    EXPECT_EQ(piece.position(), cell);  // at rest means exactly on the cell
}

TEST_F(TweenTest, RelativeAndSingleAxisTweensCombineOnOneTarget) {
    Transform& t = Obj();
    t.SetPosition({3, 4, 5});
    // Relative turns 2 into an offset, so x goes from 3 to 5 in 10 frames.
    tween::MoveX(t, 2, 0.2f).SetRelative().SetEase(Ease::Linear);
    // Runs on the same transform for 20 frames. Each of the two tweens may write its own axis
    // alone, or it would undo the other's work.
    tween::MoveY(t, -6, 0.4f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(t.position().x, 4, kTol);   // halfway from 3 to 3 + 2
    EXPECT_NEAR(t.position().y, 1.5f, kTol);  // a quarter of 4 -> -6
    EXPECT_EQ(t.position().z, 5);
    Frames(5);
    EXPECT_EQ(t.position().x, 5);
    // The x tween ended ten frames ago while y moved on. x must stay at 5, and z must never have
    // changed from 5.
    Frames(10);
    EXPECT_EQ(t.position(), (Vector3{5, -6, 5}));

    // A relative vector move adds the offset to wherever it starts.
    tween::Move(t, {1, 1, 0}, 0.1f).SetRelative();
    // The start is read at the first step, not when the tween is made. The move therefore ends at
    // (1, 1, 0) and not at (6, -5, 5).
    t.SetPosition({0, 0, 0});  // before its first step
    Frames(5);
    EXPECT_EQ(t.position(), (Vector3{1, 1, 0}));
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Transform& t = Obj();
    Tween tw = tween::MoveX(t, 10, 0.2f).SetDelay(0.1f).SetEase(Ease::Linear);
    // Three frames are 0.06 s, still inside the delay of 0.1 s, so neither the position nor the
    // elapsed time has moved.
    Frames(3);
    EXPECT_EQ(t.position().x, 0);
    EXPECT_EQ(tw.Elapsed(), 0);
    t.SetPosition({6, 0, 0});  // moved by someone else during the delay
    Frames(2);                 // 0.1 s: starts now, from 6
    EXPECT_EQ(t.position().x, 6);
    // Half of the 0.2 s has run, so x is 6 + (10 - 6) * 0.5 = 8. A start read at creation would
    // give 5.
    Frames(5);
    EXPECT_NEAR(t.position().x, 8, kTol);
    // Elapsed time and duration leave the delay out: 0.2 s have passed since creation, and 0.1 s
    // of them count.
    EXPECT_NEAR(tw.Elapsed(), 0.1f, kTol);
    EXPECT_FLOAT_EQ(tw.Duration(), 0.2f);
    EXPECT_FLOAT_EQ(tw.Delay(), 0.1f);
}

TEST_F(TweenTest, RotationTurnsTheShortWayUnlessAskedOtherwise) {
    struct Case {
        const char* name;
        float start, end;
        RotateMode mode;
        bool relative;
        // Kept apart from the end angle because that angle alone does not tell the direction or
        // the number of turns.
        float turn;  // total degrees turned, with sign
    };
    const Case cases[] = {
        {"350 -> 10 the short way", 350, 10, RotateMode::Fast, false, 20},
        {"10 -> 350 the short way", 10, 350, RotateMode::Fast, false, -20},
        {"0 -> 720 beyond 360", 0, 720, RotateMode::FastBeyond360, false, 720},
        {"90 -> -90 beyond 360", 90, -90, RotateMode::FastBeyond360, false, -180},
        {"relative 720", 30, 720, RotateMode::Fast, true, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Obj();
        t.SetEulerAngles({0, 0, c.start});
        // The flag is passed on for every case, and false leaves the end angle absolute.
        tween::Rotate(t, c.end, 1, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
        // Checked on every frame, since the path is the point: a turn of 720 degrees begins and
        // ends at the same angle, and the end alone could not tell it from standing still.
        for (int k = 1; k <= 50; ++k) {
            Frames(1);
            // This may leave the range of 0 to 360. For 10 to 350 the last value is 10 - 20 = -10,
            // which AngleDiff treats as equal to 350.
            float expected = c.start + c.turn * k / 50.f;
            // ASSERT stops at the first bad frame instead of reporting up to 50. The tolerance is
            // wider than kTol because the angle is in degrees and comes back through a quaternion.
            ASSERT_NEAR(AngleDiff(t.eulerAngles().z, expected), 0, 2e-3f) << "frame " << k;
        }
    }
}

TEST_F(TweenTest, SnappingRoundsEveryStep) {
    Transform& t = Obj();
    RectTransform* rt = t.gameObject().AddComponent<RectTransform>();
    rt->anchoredPosition = {0, 0};
    // The last argument switches snapping on, here and in the anchor tween below.
    tween::Move(t, {10, -10, 0}, 1, true).SetEase(Ease::Linear);
    tween::AnchorPos(rt, {7, 0}, 1, true).SetEase(Ease::Linear);
    Frames(7);  // 1.4 and 0.98
    EXPECT_EQ(t.position(), (Vector3{1, -1, 0}));
    EXPECT_EQ(rt->anchoredPosition, (Vector2{1, 0}));
    // At frame 13 the values go to the nearest whole number: 2.6 becomes 3 and 1.82 becomes 2,
    // where cutting off the fraction would give 2 and 1.
    Frames(6);  // 2.6 and 1.82
    EXPECT_EQ(t.position(), (Vector3{3, -3, 0}));
    EXPECT_EQ(rt->anchoredPosition, (Vector2{2, 0}));
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAtOnceAndEndsAtTheCurrentOne) {
    Transform& t = Obj();
    t.SetLocalScale({2, 2, 2});
    t.SetPosition({4, 0, 0});
    // From() swaps the roles: the given 0 becomes the start and the current scale of 2 the end, so
    // halfway is 1.
    tween::Scale(t, 0.f, 0.2f).From().SetEase(Ease::Linear);
    // From(true) takes the given value as an offset from the current one, so x runs from 1 back up
    // to 4 and is 2.5 halfway.
    tween::MoveX(t, -3, 0.2f).From(true).SetEase(Ease::Linear);
    EXPECT_EQ(t.localScale(), Vector3::Zero());  // applied when made
    EXPECT_EQ(t.position().x, 1);                // 4 + (-3)
    Frames(5);
    EXPECT_NEAR(t.localScale().x, 1, kTol);
    EXPECT_NEAR(t.position().x, 2.5f, kTol);
    Frames(5);
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(t.position().x, 4);
}

TEST_F(TweenTest, ColourFadesOfATreeAndValueTweens) {
    GameObject* root = world.CreateObject("root");
    auto* a = root->AddComponent<SpriteRenderer>();
    GameObject* child = root->CreateChild("child");
    auto* b = child->AddComponent<SpriteRenderer>();
    // A different alpha from the root's shows whether each sprite fades from its own value. With a
    // shared start, both would read the same at half time.
    b->color.a = 0.5f;
    child->SetActive(false);  // hidden parts fade too
    tween::FadeTree(root, 0, 1).SetEase(Ease::Linear);

    auto* img = world.CreateObject("img")->AddComponent<Image>();
    img->color = Color::Black();
    // Tint moves all four channels, alpha included: from opaque black it reaches (0.5, 0.25, 0,
    // 0.5) at half time.
    tween::Tint(img, Color{1, 0.5f, 0, 0}, 1).SetEase(Ease::Linear);

    Vector3 v{};
    Color c = Color::Clear();
    // The getters and setters refer to v and c on the stack, which stay alive through the frames
    // run below.
    tween::To([&v] { return v; }, [&v](Vector3 x) { v = x; }, Vector3{2, 4, 6}, 1).SetEase(Ease::Linear);
    tween::To([&c] { return c; }, [&c](Color x) { c = x; }, Color::White(), 1).SetEase(Ease::Linear);
    std::vector<float> seen;
    // No ease is set here on purpose. The default out-quad would give 17.5 at half time, not 15.
    tween::Float(10, 20, 1, [&seen](float x) { seen.push_back(x); });

    Frames(25);
    EXPECT_NEAR(a->color.a, 0.5f, kTol);
    EXPECT_NEAR(b->color.a, 0.25f, kTol);  // each from its own alpha
    // A fade touches alpha alone, so red keeps its 1.
    EXPECT_EQ(a->color.r, 1);
    EXPECT_NEAR(img->color.r, 0.5f, kTol);
    EXPECT_NEAR(img->color.g, 0.25f, kTol);
    EXPECT_NEAR(img->color.a, 0.5f, kTol);
    EXPECT_NEAR(v.y, 2, kTol);
    EXPECT_NEAR(c.a, 0.5f, kTol);
    // One call per frame. ASSERT guards the back() below, which is undefined on an empty vector.
    ASSERT_EQ(seen.size(), 25u);
    EXPECT_NEAR(seen.back(), 15, kTol);  // timers and plain floats are linear
    Frames(25);
    EXPECT_EQ(a->color.a, 0);
    EXPECT_EQ(b->color.a, 0);
    EXPECT_EQ(img->color, (Color{1, 0.5f, 0, 0}));
    EXPECT_EQ(v, (Vector3{2, 4, 6}));
    EXPECT_EQ(c, Color::White());
    EXPECT_EQ(seen.back(), 20);
}

TEST_F(TweenTest, CurveEaseIsEvaluatedOverItsTimeSpan) {
    Transform& t = Obj();
    // Time runs 0..2 on the curve; progress 0.5 reads it at 1, where it is 0.8.
    AnimationCurve curve{{0, 0, 0, 0}, {1, 0.8f, 0, 0}, {2, 1, 0, 0}};
    tween::MoveX(t, 10, 1).SetEase(curve);
    Frames(25);
    EXPECT_NEAR(t.position().x, 8, kTol);
    // Full progress reads the curve at 2, where it is 1. Without the mapping onto the time span it
    // would read at 1, and the tween would end at 8.
    Frames(25);
    EXPECT_EQ(t.position().x, 10);
}

TEST_F(TweenTest, ValuesAreReproducibleBitForBit) {
    auto run = [] {
        // Each run has a world of its own, so no clock or tween state carries over from the first
        // run to the second.
        World w;
        w.time().targetFrameRate = 60;
        Transform& t = w.CreateObject("t")->transform();
        // Three loops of 0.77 s take 2.31 s. The 150 steps below add up to about 2.72 s, so the
        // trail covers the landing and some rest after it.
        tween::Move(t, {3.3f, -7.1f, 0}, 0.77f).SetEase(Ease::InOutElastic).SetLoops(3, LoopType::Yoyo);
        std::vector<Vector3> trail;
        for (int i = 0; i < 150; ++i) {
            // Two step lengths are mixed so that steps do not fall neatly on loop ends. The
            // pattern depends on i alone and is therefore the same in both runs.
            w.Step(i % 3 == 0 ? 0.021f : 1 / 60.f);
            trail.push_back(t.position());
        }
        return trail;
    };
    EXPECT_EQ(run(), run());
}

// ---------------------------------------------------------------- zero duration, timing, time scale

TEST_F(TweenTest, ZeroDurationAppliesOnTheNextStepAndCompletesOnce) {
    Transform& t = Obj();
    int completed = 0;
    // The move completes on the next step and not inside the call to Move. That leaves time to
    // attach OnComplete, which is chained on after Move has returned.
    Tween tw = tween::Move(t, {4, 5, 0}, 0).OnComplete([&completed] { ++completed; });
    EXPECT_EQ(t.position(), Vector3::Zero());
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(t.position(), (Vector3{4, 5, 0}));
    EXPECT_EQ(completed, 1);
    Frames(3);
    EXPECT_EQ(completed, 1);

    int called = 0;
    tween::DelayedCall(0.1f, [&called] { ++called; });
    // Four frames are 0.08 s, counted from the creation of the call. The fifth reaches 0.1 s and
    // fires it.
    Frames(4);
    EXPECT_EQ(called, 0);
    Frames(1);
    EXPECT_EQ(called, 1);
    Frames(5);
    EXPECT_EQ(called, 1);
}

TEST_F(TweenTest, MadeDuringUpdateAdvancesThatFrameMadeLaterWaitsForTheNext) {
    Transform& early = Obj("early");
    Transform& late = Obj("late");
    Transform& chained = Obj("chained");
    auto* actor = world.CreateObject("actor")->AddComponent<Actor>();
    Frames(1);  // the actor has started
    // Component updates run before the tween phase, so a tween made here takes its first step in
    // the same frame: 10 * 0.02 / 0.1 = 2.
    actor->onUpdate = [&] {
        tween::MoveX(early, 10, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
            // A tween made by a callback during the tween phase is not stepped in that same pass.
            // It waits for the next frame, as the checks at the end show.
            tween::MoveX(chained, 10, 0.1f).SetEase(Ease::Linear);  // made in the tween phase
        });
    };
    // Late update comes after the tween phase, so this tween stays at 0 for the frame in which it
    // is made.
    actor->onLate = [&] { tween::MoveX(late, 10, 0.1f).SetEase(Ease::Linear); };
    Frames(1);
    EXPECT_NEAR(early.position().x, 2, kTol);
    EXPECT_EQ(late.position().x, 0);
    Frames(1);
    EXPECT_NEAR(late.position().x, 2, kTol);
    // This makes five frames for the early tween, which is its whole 0.1 s.
    Frames(3);
    EXPECT_EQ(early.position().x, 10);  // completed in this frame's tween phase
    EXPECT_EQ(chained.position().x, 0);
    Frames(1);
    EXPECT_NEAR(chained.position().x, 2, kTol);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Transform& scaled = Obj();
    Transform& unscaled = Obj();
    tween::MoveX(scaled, 10, 0.2f).SetEase(Ease::Linear);
    // SetUpdate(true) puts the tween on unscaled time, so a game paused by a time scale of 0 still
    // animates it.
    tween::MoveX(unscaled, 10, 0.2f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(scaled.position().x, 0);
    EXPECT_NEAR(unscaled.position().x, 5, kTol);
    Time::SetTimeScale(0.5f);
    // At half speed five frames are 0.05 s of game time, a quarter of the scaled tween's 0.2 s,
    // hence 2.5. The unscaled one gets its remaining 0.1 s in full.
    Frames(5);
    EXPECT_NEAR(scaled.position().x, 2.5f, kTol);
    EXPECT_EQ(unscaled.position().x, 10);
}

// ---------------------------------------------------------------- loops

TEST_F(TweenTest, LoopsEndWhereTheirTypeAndCountSay) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        // Frame 6 shows how the types differ: restart begins again at 0 and reads 2, yoyo comes
        // back from 10 and reads 8, incremental goes on from 10 and reads 12.
        float at6, at8;  // x 0.02 s and 0.06 s into the second loop
        // A yoyo ends at the start after an even count and at the end after an odd one.
        // Incremental adds the whole distance per loop, 3 * 10 = 30.
        float end;
    };
    // 0 -> 10, 0.1 s a loop, linear.
    const Case cases[] = {
        {"restart x2", 2, LoopType::Restart, 2, 6, 10},
        {"restart x3", 3, LoopType::Restart, 2, 6, 10},
        {"yoyo x2 ends at start", 2, LoopType::Yoyo, 8, 4, 0},
        {"yoyo x3 ends at end", 3, LoopType::Yoyo, 8, 4, 10},
        {"yoyo x4", 4, LoopType::Yoyo, 8, 4, 0},
        {"incremental x3", 3, LoopType::Incremental, 12, 16, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Obj();
        int steps = 0, completed = 0;
        Tween tw = tween::MoveX(t, 10, 0.1f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        tw.OnStepComplete([&steps] { ++steps; }).OnComplete([&completed] { ++completed; });
        // On the boundary frame the tween shows the end of the finished loop, not the start of the
        // next: even restart reads 10 here and not 0.
        Frames(5);
        EXPECT_EQ(t.position().x, 10);  // end of the first loop, exactly
        EXPECT_EQ(steps, 1);
        Frames(1);
        EXPECT_NEAR(t.position().x, c.at6, kTol);
        Frames(2);
        EXPECT_NEAR(t.position().x, c.at8, kTol);
        // Runs whatever is left of the 5 frames per loop after the 8 already run: 2, 7 or 12
        // frames for 2, 3 or 4 loops.
        Frames(5 * c.loops - 8);
        EXPECT_EQ(t.position().x, c.end);
        // The last loop counts as a step too, so the step callback fires as well as the completion
        // callback.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingWithinItsRange) {
    Transform& t = Obj();
    // A loop count of -1 never ends, which is why the duration reads as infinity.
    Tween tw = tween::ScaleX(t, 2, 0.1f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    EXPECT_EQ(tw.Duration(), std::numeric_limits<float>::infinity());
    // Both begin outside the range from the wrong side, so the first sample replaces them.
    float lo = 10, hi = -10;
    // 500 frames are 10 s, which is 100 loops of 5 frames. Every fifth frame falls on a loop end,
    // so the extremes 1 and 2 are met exactly and can be compared with EXPECT_EQ.
    for (int i = 0; i < 500; ++i) {
        Frames(1);
        lo = std::min(lo, t.localScale().x);
        hi = std::max(hi, t.localScale().x);
    }
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 2);
    EXPECT_TRUE(tw.IsPlaying());
    EXPECT_EQ(tw.CompletedLoops(), 100);
    EXPECT_EQ(t.localScale().x, 1);  // 100 loops: back at the start
}

// ---------------------------------------------------------------- control

TEST_F(TweenTest, KillCompletesOnlyWhenAskedAndStopsWriting) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> stop;
        float x;  // where it is left
        int completes;
    };
    const Case cases[] = {
        {"Kill()", [](Tween& t) { t.Kill(); }, 4, 0},
        {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10, 1},
        {"Complete()", [](Tween& t) { t.Complete(); }, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Obj();
        int completes = 0, kills = 0;
        Tween tw = tween::MoveX(t, 10, 0.5f).SetEase(Ease::Linear);
        tw.OnComplete([&completes] { ++completes; }).OnKill([&kills] { ++kills; });
        // 0.2 s of 0.5 s, so the tween is at 4 when it is stopped.
        Frames(10);
        EXPECT_NEAR(t.position().x, 4, kTol);
        c.stop(tw);
        EXPECT_NEAR(t.position().x, c.x, kTol);
        EXPECT_EQ(completes, c.completes);
        // The kill callback fires once in all three cases. Complete() also ends in a kill because
        // auto kill is on by default.
        EXPECT_EQ(kills, 1);
        EXPECT_FALSE(tw.IsActive());
        // Moved away from every value the tween could write, so a single late step would show.
        t.SetPosition({-1, 0, 0});
        Frames(5);
        EXPECT_EQ(t.position().x, -1);
        tw.Kill(true);  // a dead handle is harmless
        tw.Restart();
        EXPECT_EQ(completes, c.completes);
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TweenTest, KillByTargetIdOrAll) {
    GameObject* go = world.CreateObject("piece");
    Transform& t = go->transform();
    auto* sprite = go->AddComponent<SpriteRenderer>();
    Transform& other = Obj("other");
    // Makes the same three tweens for each case: two on different components of one object and one
    // on another object. The id "move" spans both objects but leaves out the fade.
    auto fresh = [&] {
        t.SetPosition({0, 0, 0});
        other.SetPosition({0, 0, 0});
        sprite->color.a = 1;
        tween::MoveX(t, 10, 1).SetId("move");
        tween::Fade(sprite, 0, 1);
        tween::MoveX(other, 10, 1).SetId("move");
    };
    struct Case {
        const char* name;
        std::function<int()> kill;
        int killed;
        bool tMoves, spriteFades, otherMoves;
    };
    // A component matches the tweens made on it alone, so the transform and the sprite give 1
    // each. The object takes in both, and the id reaches across objects.
    const Case cases[] = {
        {"the transform", [&] { return tween::KillTweensOf(t); }, 1, false, true, true},
        {"the sprite", [&] { return tween::KillTweensOf(sprite); }, 1, true, false, true},
        {"the object and its components", [&] { return tween::KillTweensOf(go); }, 2, false, false, true},
        {"an id", [&] { return tween::Kill("move"); }, 2, false, true, false},
        {"all", [&] { return tween::KillAll(); }, 3, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left running. Otherwise the kill counts would include old
        // tweens.
        tween::KillAll();
        fresh();
        // A tween counts as running as soon as it is made, before its first step.
        EXPECT_TRUE(tween::IsTweening(t));
        Frames(1);
        EXPECT_EQ(c.kill(), c.killed);
        // Sampled after the kill, so that whatever changes in the next two frames comes from a
        // tween that survived.
        Vector3 tAt = t.position(), otherAt = other.position();
        float alpha = sprite->color.a;
        Frames(2);
        EXPECT_EQ(t.position() != tAt, c.tMoves);
        EXPECT_EQ(sprite->color.a != alpha, c.spriteFades);
        EXPECT_EQ(other.position() != otherAt, c.otherMoves);
        EXPECT_EQ(tween::IsTweening(t), c.tMoves);
    }
    tween::KillAll();
    fresh();
    EXPECT_EQ(tween::KillTweensOf(t, true), 1);
    EXPECT_EQ(t.position().x, 10);  // completing jumps to the end
}

TEST_F(TweenTest, PauseRestartRewindAndGoto) {
    Transform& t = Obj();
    int completes = 0;
    // Without auto kill the tween outlives its completion, which the restart, goto and rewind
    // below depend on.
    Tween tw = tween::MoveX(t, 10, 0.2f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Frames(5);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    // While paused these five frames count for nothing. The tween holds at 5 and needs five more
    // frames after Play() to land.
    Frames(5);
    EXPECT_NEAR(t.position().x, 5, kTol);
    tw.Play();
    Frames(5);
    EXPECT_EQ(t.position().x, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tw.IsActive());  // kept: no auto kill
    EXPECT_TRUE(tw.IsComplete());

    // Goes back to the start value at once, without waiting for a step, and plays on from there.
    tw.Restart();
    EXPECT_EQ(t.position().x, 0);
    Frames(2);
    EXPECT_NEAR(t.position().x, 2, kTol);

    // Jumps to 0.15 / 0.2 of the way and writes 7.5 straight away. Without a second argument it
    // also leaves the tween paused.
    tw.Goto(0.15f);
    EXPECT_NEAR(t.position().x, 7.5f, kTol);
    EXPECT_FALSE(tw.IsPlaying());
    Frames(3);
    EXPECT_NEAR(t.position().x, 7.5f, kTol);
    EXPECT_NEAR(tw.Elapsed(), 0.15f, kTol);

    // Like Restart() it writes the start value at once, but it leaves the tween paused.
    tw.Rewind();
    EXPECT_EQ(t.position().x, 0);
    Frames(3);
    EXPECT_EQ(t.position().x, 0);
    tw.Goto(1, true);  // past the end: completes
    EXPECT_EQ(t.position().x, 10);
    // The first full run and this jump. The restarted run was cut off by Goto and never completed.
    EXPECT_EQ(completes, 2);
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
}

// ---------------------------------------------------------------- targets that go away

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
    GameObject* go = world.CreateObject("piece");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    int callbacks = 0;
    // One counter serves every complete and kill callback here, so a single stray call from any of
    // the tweens shows up.
    auto count = [&callbacks] { ++callbacks; };
    Tween move = tween::MoveX(go->transform(), 10, 0.5f).OnComplete(count).OnKill(count);
    Tween fade = tween::Fade(sprite, 0, 0.5f).OnComplete(count).OnKill(count);
    Tween tree = tween::FadeTree(go, 0, 0.5f).OnComplete(count).OnKill(count);
    // This one gets paused below. A paused tween does not move on, yet it still has to go when its
    // target does.
    Tween paused = tween::ScaleX(go->transform(), 2, 0.5f).OnKill(count);
    Frames(3);
    paused.Pause();
    world.Destroy(go);
    EXPECT_TRUE(move.IsActive());  // still there until the end of the frame
    Frames(1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(tree.IsActive());
    EXPECT_FALSE(paused.IsActive());
    // The tweens last 25 frames, so one that had survived would have completed and counted by now.
    Frames(30);  // no step touches freed memory (the sanitizers would say)
    EXPECT_EQ(callbacks, 0);
    move.Complete();
    move.Kill(true);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

TEST_F(TweenTest, PooledTargetReusedIsANewObjectForItsTweens) {
    Templates::Register("tween-test-piece", [](GameObject& root) { root.AddComponent<SpriteRenderer>(); });
    Pool& pool = world.pools().Create("pieces");
    GameObject* piece = pool.Spawn("tween-test-piece", {0, 0, 0});
    Tween tw = tween::MoveX(piece->transform(), 10, 0.5f).SetEase(Ease::Linear);
    Frames(5);
    // The pool keeps the instance for reuse, so its address stays valid. The tween has to notice
    // that the object's former life is over and not just whether it still exists.
    pool.Despawn(piece);
    // A different position from before, so a write by the old tween would pull x away from -3.
    GameObject* again = pool.Spawn("tween-test-piece", {-3, 0, 0});
    ASSERT_EQ(again, piece);  // the same instance, reused
    EXPECT_FALSE(tw.IsActive());
    Frames(5);
    EXPECT_EQ(again->transform().position().x, -3);
    Templates::Unregister("tween-test-piece");
}

TEST_F(TweenTest, NestedTweenWhoseTargetDiesLeavesTheRestOfTheSequence) {
    Transform& doomed = Obj("doomed");
    Transform& keeper = Obj("keeper");
    int completes = 0;
    auto seq = tween::NewSequence();
    // Join starts the keeper's tween together with the one before it, so both span 0 to 0.2 s.
    seq.Append(tween::MoveX(doomed, 10, 0.2f)).Join(tween::MoveX(keeper, 10, 0.2f).SetEase(Ease::Linear));
    seq.OnComplete([&completes] { ++completes; });
    Frames(2);
    world.Destroy(&doomed.gameObject());
    // Ten frames in all, the sequence's full 0.2 s. Losing a child neither shortens the sequence
    // nor stops it from completing.
    Frames(8);
    EXPECT_EQ(keeper.position().x, 10);
    EXPECT_EQ(completes, 1);
}

// ---------------------------------------------------------------- sequences

TEST_F(TweenTest, SequenceLaysOutAppendJoinInsertIntervalAndCallbacks) {
    GameObject* go = world.CreateObject("a");
    Transform& a = go->transform();
    auto* sprite = go->AddComponent<SpriteRenderer>();
    std::vector<std::pair<std::string, int64_t>> fired;
    // Makes a callback that notes its name and the frame it fired in. The name is copied into the
    // closure because the parameter does not live that long.
    auto mark = [&fired](std::string what) {
        return [&fired, what] { fired.emplace_back(what, Time::FrameCount()); };
    };
    auto seq = tween::NewSequence();
    seq.Append(tween::MoveX(a, 10, 0.2f).SetEase(Ease::Linear))            // 0.0 - 0.2
        .Join(tween::ScaleX(a, 2, 0.1f).SetEase(Ease::Linear))             // 0.0 - 0.1
        .AppendInterval(0.1f)                                              // 0.2 - 0.3
        .Append(tween::MoveY(a, 5, 0.2f).SetEase(Ease::Linear))            // 0.3 - 0.5
        .Insert(0.1f, tween::Fade(sprite, 0, 0.1f).SetEase(Ease::Linear))  // 0.1 - 0.2
        .InsertCallback(0.3f, mark("at 0.3"))
        .AppendCallback(mark("at the end"))
        .PrependCallback(mark("at 0"))
        .OnComplete(mark("complete"));
    // The appended parts alone set the length: 0.2 + 0.1 + 0.2. The joined and inserted tweens lie
    // inside that span, and callbacks take no time.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);

    Frames(1);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, int64_t>>{{"at 0", 1}}));
    // At 0.1 s the scale has just landed and the inserted fade is just starting, so alpha still
    // reads 1.
    Frames(4);  // 0.1
    EXPECT_NEAR(a.position().x, 5, kTol);
    EXPECT_EQ(a.localScale().x, 2);
    EXPECT_EQ(sprite->color.a, 1);
    Frames(5);  // 0.2
    EXPECT_EQ(a.position().x, 10);
    EXPECT_EQ(sprite->color.a, 0);
    // At 0.3 s the y move is at its very start and still reads 0, while the callback inserted at
    // that moment fires in frame 15.
    Frames(5);  // 0.3
    EXPECT_EQ(a.position().y, 0);
    EXPECT_EQ(fired.back(), (std::pair<std::string, int64_t>{"at 0.3", 15}));
    Frames(5);  // 0.4
    EXPECT_NEAR(a.position().y, 2.5f, kTol);
    Frames(5);  // 0.5
    EXPECT_EQ(a.position(), (Vector3{10, 5, 0}));
    Frames(5);
    // In frame 25 the callback at the end of the timeline comes before the completion callback.
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, int64_t>>{
                         {"at 0", 1}, {"at 0.3", 15}, {"at the end", 25}, {"complete", 25}}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, PrependShiftsEverythingAndEachTweenStartsWhereThePreviousLeftOff) {
    Transform& t = Obj();
    // A later prepend goes in front of an earlier one. The finished timeline is the interval at 0
    // - 0.1, y at 0.1 - 0.2, x to 10 at 0.2 - 0.3 and x to 20 at 0.3 - 0.4.
    auto seq = tween::NewSequence();
    seq.Append(tween::MoveX(t, 10, 0.1f).SetEase(Ease::Linear))
        .Append(tween::MoveX(t, 20, 0.1f).SetEase(Ease::Linear))
        .Prepend(tween::MoveY(t, 3, 0.1f).SetEase(Ease::Linear))
        .PrependInterval(0.1f);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.4f);
    Frames(5);  // the interval
    EXPECT_EQ(t.position(), Vector3::Zero());
    Frames(5);  // the prepended move
    EXPECT_EQ(t.position(), (Vector3{0, 3, 0}));
    Frames(5);
    EXPECT_EQ(t.position().x, 10);
    // One frame into the last move: 10 + (20 - 10) * 0.2 = 12. A start of 0, read when the tween
    // was made, would give 4.
    Frames(1);
    EXPECT_NEAR(t.position().x, 12, kTol);  // from 10, read when it started
    Frames(4);
    EXPECT_EQ(t.position().x, 20);
}

TEST_F(TweenTest, NestedTweensMoveOnlyWithTheirSequence) {
    Transform& t = Obj();
    Tween inner = tween::MoveX(t, 10, 0.1f).SetEase(Ease::Linear);
    auto seq = tween::NewSequence();
    // Append takes over a tween that was made on its own. From here on the sequence decides when
    // it moves.
    seq.AppendInterval(0.1f).Append(inner);
    EXPECT_TRUE(inner.IsInSequence());
    // The sequence is still in its interval. On its own the inner tween would have reached 10 by
    // now.
    Frames(5);
    EXPECT_EQ(t.position().x, 0);  // not stepped on its own
    {
        // Captured in a block of its own, so the two warnings are counted apart from the errors
        // captured further down.
        LogCapture log;
        inner.Pause();  // ignored: the sequence drives it
        inner.Kill();
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    }
    EXPECT_TRUE(inner.IsActive());
    // Pausing the sequence holds its child as well, and Play() goes on from 0.1 s, so five more
    // frames finish the move.
    seq.Pause();
    Frames(5);
    EXPECT_EQ(t.position().x, 0);
    seq.Play();
    Frames(5);
    EXPECT_EQ(t.position().x, 10);

    // Only fresh tweens join a sequence, and a started sequence takes no more.
    LogCapture log;
    Tween old = tween::MoveY(t, 1, 1);
    // One step is enough to make the tween no longer fresh, so the Append below is refused with an
    // error.
    Frames(1);
    auto late = tween::NewSequence();
    late.Append(old);
    EXPECT_FALSE(old.IsInSequence());
    // This frame has to run before the second addition, so that the addition comes too late and
    // logs the second error.
    Frames(1);
    late.AppendInterval(1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(TweenTest, SequenceLoopsRewindTheirChildrenAndFireCallbacksOncePerPass) {
    struct Case {
        const char* name;
        LoopType type;
        // Frame 11 tells the types apart: restart has gone back to 0 and reads 2, yoyo comes back
        // from 20 and reads 18.
        float xAt11;  // 0.02 s into the second loop
    };
    // Three loops: both end on the end value; the middle callback fires on every pass.
    const Case cases[] = {
        {"restart", LoopType::Restart, 2},
        {"yoyo", LoopType::Yoyo, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Obj();
        int mid = 0, steps = 0;
        auto seq = tween::NewSequence();
        seq.Append(tween::MoveX(t, 10, 0.1f).SetEase(Ease::Linear))
            .AppendCallback([&mid] { ++mid; })
            .Append(tween::MoveX(t, 20, 0.1f).SetEase(Ease::Linear))
            .SetLoops(3, c.type)
            .OnStepComplete([&steps] { ++steps; });
        Frames(10);
        EXPECT_EQ(t.position().x, 20);
        EXPECT_EQ(mid, 1);
        Frames(1);
        EXPECT_NEAR(t.position().x, c.xAt11, kTol);
        // Frame 30 ends the third pass. With yoyo the second pass runs backwards over the middle
        // callback, and that counts too, which makes 3.
        Frames(19);
        EXPECT_EQ(t.position().x, 20);
        EXPECT_EQ(mid, 3);
        EXPECT_EQ(steps, 3);
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST_F(TweenTest, SequenceEaseShapesTheWholeTimeline) {
    Transform& t = Obj();
    auto seq = tween::NewSequence();
    seq.Append(tween::MoveX(t, 10, 0.5f).SetEase(Ease::Linear))
        .Append(tween::MoveX(t, 20, 0.5f).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    // The sequence's ease bends its time, not its values: 0.5^2 = 0.25 s is halfway through the
    // first linear move, hence 5.
    Frames(25);  // u = 0.5 -> timeline at 0.25 s
    EXPECT_NEAR(t.position().x, 5, kTol);
    // 0.7^2 = 0.49 s is still inside the first move: 0.49 / 0.5 * 10 = 9.8.
    Frames(10);  // u = 0.7 -> 0.49 s
    EXPECT_NEAR(t.position().x, 9.8f, kTol);
    Frames(15);
    EXPECT_EQ(t.position().x, 20);
}

TEST_F(TweenTest, YoyoSequenceOfScalesEndsWhereTheCountSays) {
    // The game's pulse: grow and shrink, eight halves, back to the start.
    Transform& t = Obj();
    int completes = 0;
    auto seq = tween::NewSequence();
    // Each half takes 0.3 s, or 15 frames. An even number of halves ends where the first began.
    seq.Append(tween::Scale(t, 1.3f, 0.3f)).Join(tween::Rotate(t, 10.f, 0.3f)).SetLoops(8, LoopType::Yoyo);
    seq.OnComplete([&completes] { ++completes; });
    Frames(15 * 8);
    EXPECT_EQ(t.localScale(), Vector3::One());
    EXPECT_EQ(completes, 1);
    auto odd = tween::NewSequence();
    // Three halves end on the far side. This sequence starts from the scale of 1 that the first
    // one left behind.
    odd.Append(tween::Scale(t, 1.3f, 0.3f)).SetLoops(3, LoopType::Yoyo);
    Frames(15 * 3);
    EXPECT_EQ(t.localScale(), (Vector3{1.3f, 1.3f, 1.3f}));
}

TEST_F(TweenTest, RestartedSequencePlaysAgainFromItsStart) {
    Transform& t = Obj();
    int first = 0, completes = 0;
    auto seq = tween::NewSequence();
    seq.PrependCallback([&first] { ++first; })
        .Append(tween::MoveX(t, 10, 0.1f).SetEase(Ease::Linear))
        .Append(tween::MoveX(t, 20, 0.1f).SetEase(Ease::Linear))
        .SetAutoKill(false)
        .OnComplete([&completes] { ++completes; });
    Frames(10);
    EXPECT_EQ(t.position().x, 20);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(seq.IsComplete());
    seq.Restart();
    EXPECT_EQ(t.position().x, 0);  // every child back at its start value
    EXPECT_EQ(first, 1);
    Frames(1);
    EXPECT_EQ(first, 2);  // the callback at 0 fires on the new pass
    EXPECT_NEAR(t.position().x, 2, kTol);
    Frames(4);
    // Cuts the second pass off halfway, after five frames, so that pass never completes. It is
    // missing from the count of 2 at the end.
    seq.Rewind();
    EXPECT_EQ(t.position().x, 0);
    Frames(3);
    EXPECT_EQ(t.position().x, 0);
    // Play after a rewind is a new pass from the start, so the callback at 0 fires for the third
    // time.
    seq.Play();
    Frames(10);
    EXPECT_EQ(t.position().x, 20);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, CompletingASequenceSkipsItsCallbacksUnlessAsked) {
    for (bool withCallbacks : {false, true}) {
        SCOPED_TRACE(withCallbacks ? "with callbacks" : "without");
        Transform& t = Obj();
        int mid = 0, completes = 0;
        auto seq = tween::NewSequence();
        seq.Append(tween::MoveX(t, 10, 0.1f)).AppendCallback([&mid] { ++mid; }).Append(tween::MoveY(t, 5, 0.1f));
        seq.OnComplete([&completes] { ++completes; });
        // At 0.02 s the middle callback at 0.1 s is still ahead, so it can fire only if Complete()
        // runs it on the way.
        Frames(1);
        seq.Complete(withCallbacks);
        // Both moves are carried to their ends with or without callbacks. The flag governs the
        // callbacks inside the timeline, while OnComplete fires either way.
        EXPECT_EQ(t.position(), (Vector3{10, 5, 0}));
        EXPECT_EQ(mid, withCallbacks ? 1 : 0);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(seq.IsActive());
    }
}

// ---------------------------------------------------------------- shake

TEST_F(TweenTest, ShakeStaysWithinStrengthAndEndsExactlyAtTheStart) {
    auto run = [this](bool fadeOut, std::vector<Vector3>* trail) {
        // Both sources are set to known seeds. The first makes two shakes comparable, the second
        // lets the end of the run show whether any number was drawn from it.
        Random::Looks().Seed(77);
        Random::Global().Seed(5);
        Transform& t = Obj();
        const Vector3 start{1.5f, -2.25f, 3};
        t.SetPosition(start);
        // The strength is given per axis, so x may stray by 2, y by 1 and z not at all.
        tween::Shake(t, 1, Vector3{2, 1, 0}, 10, 90, false, fadeOut);
        for (int k = 1; k <= 50; ++k) {
            Frames(1);
            Vector3 off = t.position() - start;
            EXPECT_LE(std::fabs(off.x), 2 + kTol) << k;
            EXPECT_LE(std::fabs(off.y), 1 + kTol) << k;
            EXPECT_EQ(off.z, 0) << k;
            trail->push_back(off);
        }
        EXPECT_EQ(t.position(), start);
        // A shake draws nothing from the game's own source: replays stay the same.
        Random untouched(5);
        // A new generator with the same seed gives the first number of the series. The two match
        // only if nothing has been drawn from the global one since it was seeded.
        EXPECT_EQ(Random::Global().NextU64(), untouched.NextU64());
    };
    // Each offset measured against its axis' strength: the waypoints have length 1 (times the fade).
    auto peak = [](const std::vector<Vector3>& trail, size_t from, size_t to) {
        float m = 0;
        // x is divided by its strength of 2, and y has strength 1, so an offset of (2, 0) counts
        // as 1. The range leaves out the index `to`.
        for (size_t i = from; i < to; ++i) m = std::max(m, Vector2{trail[i].x / 2, trail[i].y}.Magnitude());
        return m;
    };
    std::vector<Vector3> fading, again, steady;
    run(true, &fading);
    run(true, &again);
    run(false, &steady);
    EXPECT_EQ(fading, again);  // the same seed shakes the same way
    EXPECT_GT(peak(fading, 0, 10), 0.7f);
    // Indexes 45 to 48 are frames 46 to 49. The last frame is left out because the offset is 0
    // there, fading or not.
    EXPECT_LT(peak(fading, 45, 49), 0.3f);  // faded out near the end
    EXPECT_GT(peak(steady, 40, 49), 0.7f);
}

// ---------------------------------------------------------------- routines

class Host : public Component {};

// The handle is taken by value and so is kept in the coroutine's own frame while it waits. The
// vector is only pointed to and must outlive the routine.
Routine AwaitIt(Tween t, std::vector<int64_t>* resumed) {
    co_await t;
    resumed->push_back(Time::FrameCount());
}

Routine AwaitSequence(Sequence s, std::vector<int64_t>* resumed) {
    co_await s.WaitForCompletion();
    resumed->push_back(Time::FrameCount());
}

TEST_F(TweenTest, RoutinesAwaitCompletionOrKill) {
    Host* host = world.CreateObject("host")->AddComponent<Host>();
    Transform& t = Obj();
    std::vector<int64_t> done, killed, finished, seqDone;
    // Five frames long: the move completes in frame 5's tween phase, and the routine goes on in
    // frame 6.
    host->StartRoutine(AwaitIt(tween::MoveX(t, 10, 0.1f), &done));
    Tween doomed = tween::MoveY(t, 10, 1);
    host->StartRoutine(AwaitIt(doomed, &killed));
    auto seq = tween::NewSequence();
    seq.AppendInterval(0.04f);
    host->StartRoutine(AwaitSequence(seq, &seqDone));
    Frames(2);
    // Killing does not resume the waiting routine on the spot. It goes on when routines run in the
    // next frame, frame 3.
    doomed.Kill();
    EXPECT_TRUE(killed.empty());
    Frames(1);
    EXPECT_EQ(killed, (std::vector<int64_t>{3}));
    EXPECT_EQ(seqDone, (std::vector<int64_t>{3}));  // completed in frame 2's tween phase
    Frames(2);
    EXPECT_TRUE(done.empty());  // completes in frame 5's tween phase, after the routines ran
    Frames(1);
    EXPECT_EQ(done, (std::vector<int64_t>{6}));
    EXPECT_EQ(t.position().x, 10);

    host->StartRoutine(AwaitIt(doomed, &finished));  // already over: goes straight on
    // No frame has run since the start, so the routine did not suspend on the dead tween and went
    // straight through.
    EXPECT_EQ(finished, (std::vector<int64_t>{6}));
}

// ---------------------------------------------------------------- handles that keep themselves

TEST_F(TweenTest, CallbacksMayHoldTheirOwnTweenAndAct) {
    Transform& t = Obj();
    int restarts = 0;
    Tween tw = tween::MoveX(t, 10, 0.1f).SetEase(Ease::Linear);
    // The handle is copied into the tween's own callback, and both copies refer to the same tween.
    // The lambda is mutable because Restart() is called on the captured copy.
    tw.OnComplete([tw, &restarts]() mutable {
        // Restarting from its own completion keeps it alive; the second time it lets go.
        if (++restarts < 2) tw.Restart();
    });
    Tween endless = tween::MoveY(t, 1, 0.1f).SetLoops(-1);
    endless.OnUpdate([endless] {});  // a cycle through the callback, dropped with the world
    // Five frames complete the first run, whose callback restarts the tween before auto kill can
    // end it. The next five complete the second run.
    Frames(5);
    EXPECT_TRUE(tw.IsActive());
    Frames(5);
    EXPECT_EQ(restarts, 2);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(t.position().x, 10);
}

// ---------------------------------------------------------------- the component

class TweenAnimationTest : public TweenTest {
protected:
    TweenAnimationTest() {
        // The builder sets up the move first and the fade second, and the tests index the
        // components in that order.
        Templates::Register("tween-test-pop", [](GameObject& root) {
            root.AddComponent<SpriteRenderer>();
            auto* up = root.AddComponent<TweenAnimation>();
            up->kind = TweenAnimationKind::Move;
            up->endValue = {0, 5, 0};
            // An offset of 5 from wherever the object stands, which lets a pooled copy start from
            // a new place.
            up->relative = true;
            up->duration = 0.2f;
            up->ease = Ease::Linear;
            auto* fade = root.AddComponent<TweenAnimation>();
            fade->kind = TweenAnimationKind::Fade;
            fade->endAlpha = 0;
            fade->duration = 0.1f;
            // Delay and fade take 0.1 s each, so both animations end together at frame 10.
            fade->delay = 0.1f;
            fade->ease = Ease::Linear;
        });
    }
    // The constructor registers the same name for each test, so it is given back after each one.
    // This runs before the base fixture destroys its world.
    ~TweenAnimationTest() override { Templates::Unregister("tween-test-pop"); }
};

TEST_F(TweenAnimationTest, PlaysOnEnableAndRestartsFromItsStartValues) {
    GameObject* pop = world.Instantiate("tween-test-pop");
    auto anims = pop->GetComponents<TweenAnimation>();
    auto* sprite = pop->GetComponent<SpriteRenderer>();
    int completes = 0;
    // Set after the object is made but before its first frame, which is early enough for the first
    // run.
    anims[0]->onComplete = [&completes] { ++completes; };
    Frames(5);
    EXPECT_NEAR(pop->transform().position().y, 2.5f, kTol);
    EXPECT_EQ(sprite->color.a, 1);  // still in its delay
    Frames(5);
    EXPECT_EQ(pop->transform().position().y, 5);
    EXPECT_EQ(sprite->color.a, 0);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(anims[0]->tween().IsActive());  // kept for a restart

    anims[0]->Restart();
    anims[1]->Rewind();
    EXPECT_EQ(pop->transform().position().y, 0);  // the first run's start, not the current value
    EXPECT_EQ(sprite->color.a, 1);
    // Ten frames finish the restarted move, while the fade stays where its rewind put it.
    Frames(10);
    EXPECT_EQ(pop->transform().position().y, 5);
    EXPECT_EQ(sprite->color.a, 1);  // rewound means paused
    EXPECT_EQ(completes, 2);
    anims[1]->Play();
    // The ten frames cover both the delay and the fade.
    Frames(10);
    EXPECT_EQ(sprite->color.a, 0);
}

TEST_F(TweenAnimationTest, PooledInstanceAnimatesAgainFromWhereItIsSpawned) {
    Pool& pool = world.pools().Create("pops");
    GameObject* pop = pool.Spawn("tween-test-pop", {0, 0, 0});
    Frames(10);
    EXPECT_EQ(pop->transform().position(), (Vector3{0, 5, 0}));
    pool.Despawn(pop);
    GameObject* again = pool.Spawn("tween-test-pop", {7, 1, 0});
    ASSERT_EQ(again, pop);
    Frames(10);
    // The offset is added to the new spawn point: 1 + 5 = 6. A start kept from the first life
    // would lead back to x = 0, y = 5.
    EXPECT_EQ(again->transform().position(), (Vector3{7, 6, 0}));
}

TEST_F(TweenAnimationTest, WaitsForCodeWithoutAutoPlayAndReportsMissingTargets) {
    GameObject* go = world.CreateObject("quiet");
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->kind = TweenAnimationKind::Scale;
    anim->endValue = {2, 2, 2};
    anim->duration = 0.1f;
    // Without this the scale would start by itself. The five frames below show that it holds still
    // until Play().
    anim->autoPlay = false;
    anim->loops = 2;
    anim->loopType = LoopType::Yoyo;
    Frames(5);
    EXPECT_EQ(go->transform().localScale(), Vector3::One());
    anim->Play();
    Frames(5);
    // The first of two yoyo loops ends at 2, and the animation is still playing. The second brings
    // the scale back to 1.
    EXPECT_EQ(go->transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_TRUE(anim->IsPlaying());
    Frames(5);
    EXPECT_EQ(go->transform().localScale(), Vector3::One());

    LogCapture log;
    auto* fade = go->AddComponent<TweenAnimation>();
    fade->kind = TweenAnimationKind::Fade;  // set after adding: it builds when it starts
    // One frame lets the new component start, and that is when it looks for something to fade.
    Frames(1);
    EXPECT_TRUE(log.Contains("nothing to animate"));  // no sprite, image or group here
    EXPECT_FALSE(fade->tween().IsActive());
}

}  // namespace
