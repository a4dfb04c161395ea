/*
 * Turns frame time into a factor from 0 to 1, shapes that factor and passes it to the subclass
 * through OnTweenUpdate. Step is the driver: it fixes the start time, moves mFactor by a signed
 * rate and applies the play style, then calls Sample. A Once tween that passes its end goes on to
 * Finish, which runs callbacks at once or queues them in a list shared by all tweens. The sign of
 * mAmountPerDelta is the play direction, so code that changes the rate has to preserve it or set
 * it on purpose.
 */
#include "screens/UITweener.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <deque>

#include "engine/Time.h"

namespace game {
namespace {

// Tweens that finished while another one's callbacks ran, in finishing order.
std::deque<engine::Ref<UITweener>>& PendingFinish() {
    static std::deque<engine::Ref<UITweener>> pending;
    return pending;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

engine::AnimationCurve UITweener::DefaultCurve() {
    return engine::AnimationCurve{{0, 0, 0, 1}, {1, 1, 1, 0}};
}

// Four parabolas joined end to end, each shifted to its own centre. For 0.5 the second applies:
// 0.5 - 0.545454 is about -0.0455, which gives 7.5625 * 0.00207 + 0.75, about 0.766.
float UITweener::Bounce(float v) {
    if (v < 0.363636f) return 7.5685f * v * v;
    if (v < 0.727272f) {
        v -= 0.545454f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 0.90909f) {
        v -= 0.818181f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}

float UITweener::amountPerDelta() {
    // The rate is recomputed when `duration` has changed since the last call, and copysign keeps
    // the direction. A reversed tween set to 0.25 seconds gets -4 per second.
    if (mDuration != duration) {
        mDuration = duration;
        const float amount = duration > 0 ? 1.f / duration : 1000.f;
        mAmountPerDelta = std::copysign(amount, mAmountPerDelta);
    }
    return mAmountPerDelta;
}

void UITweener::SetTweenFactor(float f) { mFactor = Clamp01(f); }

void UITweener::Play(bool forward) {
    const float amount = std::fabs(amountPerDelta());
    mAmountPerDelta = forward ? amount : -amount;
    SetEnabled(true);
    Step();
}

void UITweener::ResetToBeginning() {
    // Clearing this makes the next step count `delay` again. The beginning depends on the
    // direction: a reversed tween rests at 1.
    mStarted = false;
    mFactor = amountPerDelta() < 0 ? 1.f : 0.f;
    Sample(mFactor, false);
}

void UITweener::Toggle() {
    // Away from 0 the direction flips, even in mid-run; at 0 there is nowhere to go back to, so it
    // runs forward.
    if (mFactor > 0)
        mAmountPerDelta = -amountPerDelta();
    else
        mAmountPerDelta = std::fabs(amountPerDelta());
    SetEnabled(true);
}

int UITweener::NextCallbackId() {
    static int next = 0;
    return ++next;
}

int UITweener::SetOnFinished(std::function<void()> fn) {
    onFinished.clear();
    return AddOnFinished(std::move(fn));
}

int UITweener::AddOnFinished(std::function<void()> fn, bool oneShot) {
    const int id = NextCallbackId();
    onFinished.push_back({id, std::move(fn), oneShot});
    return id;
}

bool UITweener::RemoveOnFinished(int id) {
    return std::erase_if(onFinished, [id](const Callback& c) { return c.id == id; }) > 0;
}

void UITweener::Sample(float factor, bool isFinished) {
    float v = Clamp01(factor);
    switch (method) {
        case Method::Linear: break;
        case Method::EaseIn:
            // A quarter sine wave: 0.5 becomes about 0.293, and squaring it for steeperCurves
            // gives about 0.086.
            v = 1 - std::sin(1.5707964f * (1 - v));
            if (steeperCurves) v *= v;
            break;
        case Method::EaseOut:
            v = std::sin(1.5707964f * v);
            if (steeperCurves) v = 1 - (1 - v) * (1 - v);
            break;
        case Method::EaseInOut:
            v = v - std::sin(6.2831855f * v) / 6.2831855f;
            if (steeperCurves) {
                // Maps v to -1..1 and pushes it towards the nearer end: 0.25 is about 0.091 after
                // the sine and about 0.017 after this.
                const float w = v * 2 - 1;
                const float sign = w < 0 ? -1.f : 1.f;
                const float r = 1 - std::fabs(w);
                v = sign * (1 - r * r) * 0.5f + 0.5f;
            }
            break;
        case Method::BounceIn: v = Bounce(v); break;
        case Method::BounceOut: v = 1 - Bounce(1 - v); break;
    }
    if (animationCurve.length() > 0) v = animationCurve.Evaluate(v);
    OnTweenUpdate(v, isFinished);
}

void UITweener::Step() {
    float delta = ignoreTimeScale ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    const float now = ignoreTimeScale ? engine::Time::UnscaledNow() : engine::Time::Now();
    if (!mStarted) {
        // The (re)starting step only fixes the start: the factor moves from the next frame on.
        delta = 0;
        mStarted = true;
        mStartTime = now + delay;
    }
    // During the delay nothing is sampled, so the property keeps whatever value it has.
    if (now < mStartTime) return;
    // A tween of no duration is at its end at its first step.
    mFactor += duration == 0 ? 1.f : amountPerDelta() * delta;

    if (style == Style::Loop) {
        // Either way round: a loop played in reverse wraps from 0 to 1.
        if (mFactor > 1 || mFactor < 0) mFactor -= std::floor(mFactor);
    } else if (style == Style::PingPong) {
        if (mFactor > 1) {
            // Overshoot is reflected back: 1.2 becomes 0.8 and the direction turns.
            mFactor = 1 - (mFactor - std::floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        } else if (mFactor < 0) {
            mFactor = -mFactor;
            mFactor -= std::floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }

    if (style == Style::Once && (duration == 0 || mFactor > 1 || mFactor < 0)) {
        mFactor = Clamp01(mFactor);
        Sample(mFactor, true);
        // Disabling comes before the callbacks, so a callback that plays this tween again leaves
        // it enabled. It also clears mStarted through OnDisable.
        SetEnabled(false);
        Finish();
    } else {
        Sample(mFactor, false);
    }
}

void UITweener::Finish() {
    auto& pending = PendingFinish();
    if (current) {
        pending.emplace_back(this);
        return;
    }
    RunFinishCallbacks(*this);
    // Callbacks run here may queue more tweens, so each entry is popped before it runs and the
    // loop goes on until the queue is empty. A tween destroyed while waiting gives null and is
    // skipped.
    while (!pending.empty()) {
        engine::Ref<UITweener> next = pending.front();
        pending.pop_front();
        if (UITweener* t = next.Get()) RunFinishCallbacks(*t);
    }
}

void UITweener::RunFinishCallbacks(UITweener& t) {
    UITweener* before = current;
    current = &t;
    // The list is moved aside so that callbacks can add to onFinished without disturbing the loop
    // over it.
    t.mTemp = std::move(t.onFinished);
    t.onFinished.clear();
    for (const Callback& c : t.mTemp)
        if (c.fn) c.fn();
    // Kept callbacks go back after any a callback added, never twice.
    for (Callback& c : t.mTemp) {
        if (c.oneShot) continue;
        const bool there = std::any_of(t.onFinished.begin(), t.onFinished.end(),
                                       [&c](const Callback& o) { return o.id == c.id; });
        if (!there) t.onFinished.push_back(std::move(c));
    }
    t.mTemp.clear();
    if (engine::GameObject* receiver = t.eventReceiver.Get(); receiver && !t.callWhenFinished.empty())
        receiver->SendMessage(t.callWhenFinished, std::any{});
    current = before;
}

void UITweener::OnDestroy() {
    if (current == this) current = nullptr;
}

void UITweener::ResetForBegin(float newDuration) {
    mStarted = false;
    duration = newDuration;
    mFactor = 0;
    // Needs the new duration set above; the absolute value turns a formerly reversed tween
    // forward. Callbacks in onFinished, the delay and the easing method stay as they were on a
    // reused tween.
    mAmountPerDelta = std::fabs(amountPerDelta());
    style = Style::Once;
    animationCurve = DefaultCurve();
    eventReceiver.Reset();
    callWhenFinished.clear();
    SetEnabled(true);
}

}  // namespace game
