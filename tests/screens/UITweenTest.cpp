// The interface tweens: easing, play styles on a manual clock, finish
// callbacks (nested ones included), the property members and the open and
// close lists of a window.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "screens/UITweenList.h"
#include "screens/UITweener.h"
#include "screens/UITweeners.h"
#include "support/WorldFixture.h"

namespace screenstest {
namespace {

using game::UITweener;
using Method = UITweener::Method;
using Style = UITweener::Style;

// Records every factor it is handed.
class Probe : public UITweener {
public:
    // Holds the factors as they come out of Sample, after clamping, easing and the curve, in call
    // order. Direct Sample calls and stepped frames both append here.
    std::vector<float> factors;
    int finishedSamples = 0;

protected:
    void OnTweenUpdate(float f, bool isFinished) override {
        factors.push_back(f);
        // Counts the samples flagged as the last one, so a style that runs on without end can be
        // told from one that finishes.
        finishedSamples += isFinished ? 1 : 0;
    }
};

class UITweenTest : public testsupport::WorldFixture {
protected:
    // A probe made inactive, set up, then started.
    Probe* MakeProbe(Style style, float duration = 1, float delay = 0) {
        engine::GameObject* obj = world->CreateObject("tween");
        obj->SetActive(false);
        Probe* p = obj->AddComponent<Probe>();
        p->style = style;
        p->duration = duration;
        p->delay = delay;
        obj->SetActive(true);
        return p;
    }
    // Frames of a quarter second each; the factors handed out in them.
    std::vector<float> Quarters(Probe* p, int frames) {
        p->factors.clear();
        for (int i = 0; i < frames; ++i) world->Step(0.25f);
        return p->factors;
    }
};

TEST_F(UITweenTest, SampleEasesByMethodThenByTheCurve) {
    struct Case {
        Method method;
        bool steeper;
        float v;
        float expected;
    } cases[] = {
        {Method::Linear, false, 0.3f, 0.3f},
        {Method::Linear, false, 1.5f, 1.f},  // clamped first
        {Method::Linear, false, -0.2f, 0.f},
        {Method::EaseIn, false, 0.5f, 0.292893f},
        {Method::EaseIn, true, 0.5f, 0.085786f},
        {Method::EaseOut, false, 0.5f, 0.707107f},
        {Method::EaseOut, true, 0.5f, 0.914214f},
        {Method::EaseInOut, false, 0.25f, 0.090845f},
        {Method::EaseInOut, true, 0.25f, 0.016506f},
        {Method::EaseInOut, true, 0.5f, 0.5f},
        {Method::BounceIn, false, 0.3f, 0.681165f},  // 7.5685 x 0.09
        {Method::BounceIn, false, 0.5f, 0.765625f},
        {Method::BounceIn, false, 0.8f, 0.94f},
        {Method::BounceIn, false, 0.95f, 0.984531f},
        {Method::BounceIn, true, 0.3f, 0.681165f},
        {Method::BounceOut, false, 0.7f, 0.318835f},
    };
    Probe* p = MakeProbe(Style::Once);
    for (const Case& c : cases) {
        p->method = c.method;
        p->steeperCurves = c.steeper;
        p->Sample(c.v, false);
        // The expected values are rounded to six decimals, hence a tolerance instead of an exact
        // comparison.
        EXPECT_NEAR(p->factors.back(), c.expected, 2e-5f) << static_cast<int>(c.method) << " at " << c.v;
    }
    p->method = Method::Linear;
    // The curve is applied to the eased factor: this line runs from 0 to 0.5, so a linear 0.5
    // comes out as 0.25.
    p->animationCurve = engine::AnimationCurve::Linear(0, 0, 1, 0.5f);
    p->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(p->factors.back(), 0.25f);
    p->animationCurve = engine::AnimationCurve{};
    p->Sample(0.5f, false);
    EXPECT_FLOAT_EQ(p->factors.back(), 0.5f) << "no curve, no change";
}

TEST_F(UITweenTest, OnceRunsToItsEndFinishesOnceAndStops) {
    Probe* p = MakeProbe(Style::Once);
    int finished = 0;
    p->AddOnFinished([&] { ++finished; });
    // The starting step samples 0 and fixes the start; time counts from there.
    EXPECT_EQ(Quarters(p, 4), (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f, 1.f}));
    // Reaching exactly 1 does not finish the tween. The next step would carry the factor to 1.25;
    // that overshoot is clamped to 1, and this second sample of 1 is the finishing one.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(Quarters(p, 1), (std::vector<float>{1.f}));
    EXPECT_EQ(p->finishedSamples, 1);
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(finished, 1);
    // The finished tween has disabled itself, so further frames neither sample nor call back.
    EXPECT_TRUE(Quarters(p, 4).empty());
    EXPECT_EQ(finished, 1);
}

TEST_F(UITweenTest, LoopWrapsAndPingPongTurnsAtBothEnds) {
    Probe* loop = MakeProbe(Style::Loop);
    // Six steps give seven samples, because the first step yields both 0 and 0.25. An exact 1 is
    // kept; the following 1.25 wraps to 0.25, so 0 does not appear again.
    EXPECT_EQ(Quarters(loop, 6), (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f, 1.f, 0.25f, 0.5f}));
    loop->SetEnabled(false);

    Probe* pong = MakeProbe(Style::PingPong);
    // Overshoot is reflected at the ends: 1.25 becomes 0.75, and after 0 the factor climbs again
    // to 0.25. Each end is sampled once per turn.
    EXPECT_EQ(Quarters(pong, 12),
              (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f, 1.f, 0.75f, 0.5f, 0.25f, 0.f, 0.25f, 0.5f, 0.75f, 1.f}));
    EXPECT_EQ(pong->finishedSamples, 0);
    EXPECT_TRUE(pong->enabled());
}

TEST_F(UITweenTest, ALoopPlayedInReverseWrapsFromZeroToOne) {
    Probe* p = MakeProbe(Style::Loop);
    Quarters(p, 2);
    p->PlayReverse();
    // Two frames brought the factor to 0.5. PlayReverse samples by itself, without a world step,
    // and takes one quarter off.
    EXPECT_EQ(p->factors.back(), 0.25f) << "played at once";
    // Zero is kept, as 1 is when playing forward; the next step would reach -0.25 and wraps to
    // 0.75.
    EXPECT_EQ(Quarters(p, 5), (std::vector<float>{0.f, 0.75f, 0.5f, 0.25f, 0.f}));
    EXPECT_EQ(p->direction(), UITweener::Direction::Reverse);
    EXPECT_TRUE(p->enabled());
}

TEST_F(UITweenTest, DelayTimeScaleAndResetToBeginning) {
    Probe* late = MakeProbe(Style::Once, 1, 0.5f);
    // Four frames make one second. The delay is counted from the starting step, so the first two
    // frames give no sample, and there is no sample of 0 when the delay ends: the first one
    // already includes a quarter.
    EXPECT_EQ(Quarters(late, 4), (std::vector<float>{0.25f, 0.5f})) << "nothing before the delay has passed";

    Probe* scaled = MakeProbe(Style::Once);
    // One step lets the tween start before it is reset. Afterwards three steps give three samples,
    // not four: the first samples 0 and sets the new start time, then each adds 0.25 x 0.5 =
    // 0.125.
    world->Step(0.25f);
    scaled->ignoreTimeScale = false;
    scaled->ResetToBeginning();
    engine::Time::SetTimeScale(0.5f);
    EXPECT_EQ(Quarters(scaled, 3), (std::vector<float>{0.f, 0.125f, 0.25f}));
    engine::Time::SetTimeScale(1);

    Probe* back = MakeProbe(Style::Once);
    back->PlayReverse();
    back->ResetToBeginning();
    EXPECT_EQ(back->factors.back(), 1.f) << "a tween playing backwards begins at 1";
    EXPECT_EQ(back->tweenFactor(), 1.f);
    // The factor stands at 1 and the direction is reverse, so toggling turns it forward.
    back->Toggle();
    EXPECT_EQ(back->direction(), UITweener::Direction::Forward);
}

TEST_F(UITweenTest, ADurationOfZeroJumpsToTheEndAtTheFirstStep) {
    Probe* p = MakeProbe(Style::Once, 0);
    int finished = 0;
    p->SetOnFinished([&] { ++finished; });
    world->Step(0.25f);
    // The record was not cleared since the probe was made, so this also shows that no sample of 0
    // came before the jump.
    EXPECT_EQ(p->factors, (std::vector<float>{1.f}));
    EXPECT_EQ(finished, 1);
    world->Step(0.25f);
    EXPECT_EQ(finished, 1);
}

// The outer tween ends in its second frame and plays the inner one from its own callback. The
// inner tween's callbacks are held back until the outer's list has run through, so the order is
// begins, ends, inner, and not inner in the middle.
TEST_F(UITweenTest, FinishCallbacksOfATweenEndingInsideAnothersRunAfterThem) {
    Probe* outer = MakeProbe(Style::Once, 0.25f);
    Probe* inner = MakeProbe(Style::Once, 0);
    // Disabled, or its zero duration would finish it in the first frame, before the outer tween
    // plays it.
    inner->SetEnabled(false);
    std::vector<std::string> order;
    const UITweener* currentInInner = nullptr;
    outer->AddOnFinished([&] {
        order.push_back("outer begins");
        inner->Play();  // finishes at once
        order.push_back("outer ends");
    });
    inner->AddOnFinished([&] {
        order.push_back("inner");
        currentInInner = UITweener::current;
    });
    int once = 0;
    outer->AddOnFinished([&] { ++once; }, true);
    Quarters(outer, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"outer begins", "outer ends", "inner"}));
    // The static current names the tween whose callbacks are running, here the inner one even
    // though the outer started it, and is null again once all have run.
    EXPECT_EQ(currentInInner, inner);
    EXPECT_EQ(UITweener::current, nullptr);
    EXPECT_EQ(once, 1);

    // Played again: the kept callbacks run again, the one-shot one does not.
    order.clear();
    // The finished tween is disabled with its factor at the end, so it is rewound first and then
    // played.
    outer->ResetToBeginning();
    outer->Play();
    Quarters(outer, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"outer begins", "outer ends", "inner"}));
    EXPECT_EQ(once, 1);
}

TEST_F(UITweenTest, AFinishedTweenSendsItsMessageAndCallbacksCanBeRemoved) {
    Probe* p = MakeProbe(Style::Once, 0.25f);
    engine::GameObject* receiver = world->CreateObject("receiver");
    int messages = 0;
    // The receiver's probe serves just to hold the message handler; its own tweening is not looked
    // at. The registered name must equal callWhenFinished.
    receiver->AddComponent<Probe>()->RegisterMessage("OnTweenDone", std::function<void()>([&] { ++messages; }));
    p->eventReceiver = receiver;
    p->callWhenFinished = "OnTweenDone";
    int called = 0;
    const int id = p->AddOnFinished([&] { ++called; });
    EXPECT_TRUE(p->RemoveOnFinished(id));
    // The id was used up by the first removal, so a second attempt reports false.
    EXPECT_FALSE(p->RemoveOnFinished(id));
    Quarters(p, 2);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(called, 0);
}

TEST_F(UITweenTest, BeginTweensAPropertyFromItsValueAndReusesTheGroupZeroTween) {
    engine::GameObject* obj = world->CreateObject("image");
    auto* image = obj->AddComponent<engine::Image>();
    image->color.a = 0.2f;
    // The arguments are the object, the duration and the target value; the starting value is read
    // from the image. Two quarter steps of a one-second fade give 0.2 + 0.5 x 0.8 = 0.6.
    game::TweenAlpha* fade = game::TweenAlpha::Begin(*obj, 1, 1);
    EXPECT_FLOAT_EQ(fade->from, 0.2f);
    EXPECT_FLOAT_EQ(fade->to, 1);
    for (int i = 0; i < 2; ++i) world->Step(0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 0.6f);
    EXPECT_EQ(game::TweenAlpha::Begin(*obj, 0, 0.5f), fade) << "the same tween, jumping at once";
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_FALSE(fade->enabled());
    // Begin reuses a tween of group 0, so moving this one to group 1 makes the next call create
    // another.
    fade->tweenGroup = 1;
    EXPECT_NE(game::TweenAlpha::Begin(*obj, 1, 1), fade) << "a tween of another group is left alone";

    engine::GameObject* bare = world->CreateObject("bare");
    EXPECT_EQ(game::TweenAlpha::Begin(*bare, 1, 1)->from, 0.f) << "no graphic reads 0";
    EXPECT_EQ(game::TweenColor::Begin(*bare, 1, {1, 0, 0, 1})->from, engine::Color::White());
}

TEST_F(UITweenTest, MembersDriveTheirPropertyByTheFactor) {
    engine::GameObject* obj = world->CreateObject("widget");
    auto* group = obj->AddComponent<engine::CanvasGroup>();
    auto* camera = obj->AddComponent<engine::Camera>();
    auto* image = obj->AddComponent<engine::Image>();
    auto* pos = obj->AddComponent<game::TweenPosition>();
    pos->from = {0, 0, 0}, pos->to = {10, 20, 0};
    auto* scale = obj->AddComponent<game::TweenScale>();
    scale->from = {1, 1, 1}, scale->to = {3, 3, 3};
    auto* rot = obj->AddComponent<game::TweenRotation>();
    rot->to = {0, 0, 90};
    auto* alpha = obj->AddComponent<game::TweenCanvasGroupAlpha>();
    alpha->from = 1, alpha->to = 0;
    auto* ortho = obj->AddComponent<game::TweenOrthoSize>();
    ortho->from = 100, ortho->to = 200;
    auto* fov = obj->AddComponent<game::TweenFOV>();
    fov->from = 40, fov->to = 60;
    auto* colour = obj->AddComponent<game::TweenColor>();
    colour->from = {0, 0, 0, 1}, colour->to = {1, 1, 1, 1};
    // Each member is sampled at the halfway factor without a step, so every expected value below
    // is the midpoint of its from and to.
    for (UITweener* t : std::vector<UITweener*>{pos, scale, rot, alpha, ortho, fov, colour}) t->Sample(0.5f, false);
    EXPECT_EQ(obj->transform().localPosition(), (engine::Vector3{5, 10, 0}));
    EXPECT_EQ(obj->transform().localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_NEAR(obj->transform().localEulerAngles().z, 45, 1e-3);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 150);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50);
    EXPECT_FLOAT_EQ(image->color.r, 0.5f);
    rot->quaternionLerp = true;
    // For a turn about a single axis, blending quaternions and blending angles agree at the
    // midpoint, so the same 45 is expected.
    rot->Sample(0.5f, false);
    EXPECT_NEAR(obj->transform().localEulerAngles().z, 45, 1e-3);

    // A transform blend from the object's own placement to a target, re-parented at the end.
    engine::GameObject* target = world->CreateObject("target");
    target->transform().SetPosition({100, 0, 0});
    engine::GameObject* mover = world->CreateObject("mover");
    auto* blend = game::TweenTransform::Begin(*mover, 1, &target->transform());
    blend->parentWhenFinished = true;
    blend->Sample(0.25f, false);
    EXPECT_EQ(mover->transform().position(), (engine::Vector3{25, 0, 0}));
    // The finished flag triggers the re-parenting.
    blend->Sample(1, true);
    EXPECT_EQ(mover->transform().parent(), &target->transform());
}

TEST_F(UITweenTest, AVolumeFadeSwitchesTheSourceOffWhenSilentAndOnAgain) {
    engine::GameObject* obj = world->CreateObject("music");
    auto* source = obj->AddComponent<engine::AudioSource>();
    auto* fade = game::TweenVolume::Begin(*obj, 1, 0);
    // The volume is 1 minus the factor here. The two samples lie on either side of the cut-off,
    // 0.005 below and 0.02 above it, and their order shows that a source switched off comes back
    // on.
    fade->Sample(0.995f, false);
    EXPECT_FALSE(source->enabled()) << "at 0.005";
    fade->Sample(0.98f, false);
    EXPECT_TRUE(source->enabled()) << "at 0.02";
    fade->Sample(1, true);
    EXPECT_EQ(source->volume, 0.f);
    EXPECT_FALSE(source->enabled());

    engine::GameObject* silent = world->CreateObject("silent");
    auto* none = game::TweenVolume::Begin(*silent, 1, 1);
    EXPECT_FALSE(none->enabled()) << "no audio source: the tween stops itself";
}

TEST_F(UITweenTest, APunchSwingsAroundItsStartAndSettlesOnIt) {
    engine::GameObject* obj = world->CreateObject("punch");
    auto* punch = obj->AddComponent<game::TweenPunchScale>();
    punch->SetEnabled(false);
    punch->from = {1, 1, 1};
    punch->to = {1.5f, 0.5f, 1};  // x out, y in, z still
    // Early enough to lie in the first outward swing, so each axis is still on the side of its
    // target.
    punch->Sample(0.05f, false);
    const engine::Vector3 early = obj->transform().localScale();
    EXPECT_GT(early.x, 1);
    EXPECT_LT(early.y, 1) << "toward its smaller target";
    EXPECT_FLOAT_EQ(early.z, 1);
    punch->Sample(1, true);
    EXPECT_EQ(obj->transform().localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(game::PunchValue(2, 0, 0.3f), 0.f);
    // A quarter of the 0.3 period is the peak of the sine, leaving the decay alone: 2 x 2^(-10 x
    // 0.075), about 1.19.
    EXPECT_NEAR(game::PunchValue(2, 0.075f, 0.3f), 2 * std::pow(2.f, -0.75f), 1e-5);

    auto* move = obj->AddComponent<game::TweenPunchPosition>();
    move->SetEnabled(false);
    move->to = {0, -10, 0};
    move->Sample(0.075f, false);
    EXPECT_LT(obj->transform().localPosition().y, 0) << "a negative target swings the other way";
    move->to = {0, 0, 0};
    // The offset is below 0 at this point, so a punch that wrote 0 to the axis would be noticed.
    const float kept = obj->transform().localPosition().y;
    move->Sample(0.5f, false);
    EXPECT_EQ(obj->transform().localPosition().y, kept) << "an axis aimed at 0 keeps its offset";
}

TEST_F(UITweenTest, AWindowsOpenListPlaysItsTweensLargestDelayFirstEachAfterItsDelay) {
    engine::GameObject* window = world->CreateObject("window");
    // Inactive while the lists are filled, since activation makes the list sort its tweens,
    // disable them and reset them.
    window->SetActive(false);
    Probe* quick = window->AddComponent<Probe>();
    quick->delay = 0.25f;
    Probe* slow = window->AddComponent<Probe>();
    slow->delay = 0.5f;
    Probe* closing = window->AddComponent<Probe>();
    auto* list = window->AddComponent<game::UITweenList>();
    list->m_listTweenOpen = {quick, slow};
    list->m_listTweenClose = {closing};
    window->SetActive(true);
    ASSERT_EQ(list->listTweenOpen().size(), 2u);
    EXPECT_EQ(list->listTweenOpen()[0].Get(), slow);
    for (Probe* p : {quick, slow, closing}) {
        EXPECT_FALSE(p->enabled());
        EXPECT_EQ(p->factors, (std::vector<float>{0.f})) << "reset to its beginning";
    }
    world->Step(0.25f);
    EXPECT_EQ(quick->factors.size(), 1u) << "nothing plays before the list does";

    engine::GameObject* host = world->CreateObject("host");
    auto* player = host->AddComponent<game::UITweenListPlayer>();
    player->arrUITweenList = {list};
    player->PlayTweenListOpen();
    EXPECT_TRUE(quick->enabled() && slow->enabled());
    EXPECT_FALSE(closing->enabled());
    // Quarters clears the record of the probe it is given, so this one is cleared by hand.
    slow->factors.clear();
    // Of the three frames, quick waits through one and slow through two, which leaves two samples
    // and one.
    Quarters(quick, 3);  // 0.75 s
    EXPECT_EQ(quick->factors, (std::vector<float>{0.25f, 0.5f})) << "starts after 0.25 s";
    EXPECT_EQ(slow->factors, (std::vector<float>{0.25f})) << "starts after 0.5 s";

    player->PlayTweenListClose();
    EXPECT_TRUE(closing->enabled());
}

}  // namespace
}  // namespace screenstest
