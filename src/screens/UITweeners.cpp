/*
 * Connects the shared tween clock to actual properties: colours, cameras, transforms, audio volume
 * and punches. UITweener::Sample passes an eased factor to OnTweenUpdate, which blends `from` and
 * `to` and writes the result through SetValue. Component targets are held in a Ref and looked up
 * again when they are gone, while transform tweens go straight to the object's own transform. The
 * Begin functions reset the tween first and set its ends afterwards; for a duration of 0 or less
 * they sample the end directly and disable the tween, without going through the finish callbacks.
 */
#include "screens/UITweeners.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace game {
namespace {

// Found once and kept; looked up again only when the kept one is gone.
template <class T>
T* Cached(engine::Ref<T>& ref, const engine::GameObject& go) {
    // While the object has no such component the Ref stays empty, so every call searches again and
    // returns null.
    if (!ref) {
        if (T* found = go.GetComponent<T>()) ref = found;
    }
    return ref.Get();
}

// Blends two rotations at an even angular speed. From no rotation to a quarter turn about z, dot
// is about 0.707 and theta 45 degrees; at t = 0.5 both weights are about 0.541 and the result is
// an eighth of a turn.
engine::Quaternion Slerp(engine::Quaternion a, engine::Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0) {  // the short way round
        // A quaternion and its negative are the same rotation, so flipping b changes the path and
        // not the goal.
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa = 1 - t, wb = t;
    // For nearly equal rotations the sine of theta is close to 0 and dividing by it would be
    // unstable, so the plain linear weights stay.
    if (dot < 0.9995f) {
        const float theta = std::acos(std::clamp(dot, -1.f, 1.f));
        const float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    engine::Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    // Linear weights shorten the result, so it is scaled back to unit length; a zero sum falls
    // back to a default quaternion.
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? engine::Quaternion{q.x / n, q.y / n, q.z / n, q.w / n} : engine::Quaternion{};
}

}  // namespace

// ---------------------------------------------------------------- alpha and colour

engine::Graphic* TweenAlpha::target() {
    // Repeats the search when the kept graphic is gone, and on each call while the object has
    // none.
    if (!mCached || !mCR) {
        mCached = true;
        if (engine::Graphic* g = gameObject().GetComponent<engine::Graphic>()) mCR = g;
    }
    return mCR.Get();
}

float TweenAlpha::value() {
    engine::Graphic* g = target();
    return g ? g->color.a : 0.f;
}

void TweenAlpha::SetValue(float v) {
    // Writes alpha alone and leaves red, green and blue to whatever else sets them.
    if (engine::Graphic* g = target()) g->color.a = v;
}

float TweenCanvasGroupAlpha::value() {
    engine::CanvasGroup* g = Cached(mGroup, gameObject());
    return g ? g->alpha : 0.f;
}

void TweenCanvasGroupAlpha::SetValue(float v) {
    if (engine::CanvasGroup* g = Cached(mGroup, gameObject())) g->alpha = v;
}

engine::Color TweenColor::value() {
    engine::Graphic* g = Cached(mGraphic, gameObject());
    return g ? g->color : engine::Color::White();
}

void TweenColor::SetValue(engine::Color c) {
    // Replaces the whole colour including alpha, so with a TweenAlpha on the same graphic the
    // later write wins.
    if (engine::Graphic* g = Cached(mGraphic, gameObject())) g->color = c;
}

// ---------------------------------------------------------------- camera

float TweenFOV::value() {
    engine::Camera* c = Cached(mCam, gameObject());
    return c ? c->fieldOfView : 0.f;
}

void TweenFOV::SetValue(float v) {
    if (engine::Camera* c = Cached(mCam, gameObject())) c->fieldOfView = v;
}

float TweenOrthoSize::value() {
    engine::Camera* c = Cached(mCam, gameObject());
    return c ? c->orthographicSize : 0.f;
}

void TweenOrthoSize::SetValue(float v) {
    if (engine::Camera* c = Cached(mCam, gameObject())) c->orthographicSize = v;
}

// ---------------------------------------------------------------- transform

engine::Vector3 TweenPosition::value() const {
    return worldSpace ? transform().position() : transform().localPosition();
}

void TweenPosition::SetValue(engine::Vector3 v) {
    if (worldSpace)
        transform().SetPosition(v);
    else
        transform().SetLocalPosition(v);
}

TweenPosition* TweenPosition::Begin(engine::GameObject& go, float duration, engine::Vector3 pos, bool worldSpace) {
    TweenPosition* comp = UITweener::Begin<TweenPosition>(go, duration);
    // Has to precede value(), which reads the world or the local position depending on this flag;
    // otherwise `from` could be in a different space from `pos`.
    comp->worldSpace = worldSpace;
    comp->from = comp->value();
    comp->to = pos;
    if (duration <= 0) {
        comp->Sample(1, true);
        comp->SetEnabled(false);
    }
    return comp;
}

engine::Quaternion TweenRotation::value() const { return transform().localRotation(); }

void TweenRotation::SetValue(engine::Quaternion q) { transform().SetLocalRotation(q); }

TweenRotation* TweenRotation::Begin(engine::GameObject& go, float duration, engine::Quaternion rot) {
    TweenRotation* comp = UITweener::Begin<TweenRotation>(go, duration);
    comp->from = comp->value().EulerAngles();
    comp->to = rot.EulerAngles();
    if (duration <= 0) {
        comp->Sample(1, true);
        comp->SetEnabled(false);
    }
    return comp;
}

void TweenRotation::OnTweenUpdate(float f, bool) {
    // The two ways differ in path: from 350 to 10 degrees on one axis, separate angles pass
    // through 180 at the middle, while Slerp takes the 20 degrees through 0. Turns of more than a
    // full circle need the separate angles.
    if (quaternionLerp)
        SetValue(Slerp(engine::Quaternion::Euler(from), engine::Quaternion::Euler(to), f));
    else
        SetValue(engine::Quaternion::Euler(
            {engine::Lerp(from.x, to.x, f), engine::Lerp(from.y, to.y, f), engine::Lerp(from.z, to.z, f)}));
}

engine::Vector3 TweenScale::value() const { return transform().localScale(); }

void TweenScale::SetValue(engine::Vector3 v) { transform().SetLocalScale(v); }

TweenTransform* TweenTransform::Begin(engine::GameObject& go, float duration, engine::Transform* target) {
    return Begin(go, duration, nullptr, target);
}

TweenTransform* TweenTransform::Begin(engine::GameObject& go, float duration, engine::Transform* fromT,
                                      engine::Transform* toT) {
    TweenTransform* comp = UITweener::Begin<TweenTransform>(go, duration);
    comp->from = fromT ? engine::Ref<engine::Transform>(fromT) : engine::Ref<engine::Transform>();
    comp->to = toT ? engine::Ref<engine::Transform>(toT) : engine::Ref<engine::Transform>();
    // Makes the next step record the object's placement afresh; without it a reused tween would
    // start from where an earlier run began.
    comp->mRemembered = false;
    if (duration <= 0) {
        comp->Sample(1, true);
        comp->SetEnabled(false);
    }
    return comp;
}

void TweenTransform::OnTweenUpdate(float f, bool isFinished) {
    engine::Transform* target = to.Get();
    // Leaves before the placement is remembered, so the start is taken at the first step that has
    // a target.
    if (!target) return;
    engine::Transform& self = transform();
    if (!mRemembered) {
        mRemembered = true;
        mPos = self.position();
        mRot = self.rotation();
        mScale = self.localScale();
    }
    // Both ends are read at each step, so a moving start or target is followed. Position and
    // rotation are in world space but scale is local.
    if (engine::Transform* start = from.Get()) {
        self.SetPosition(start->position() * (1 - f) + target->position() * f);
        self.SetLocalScale(start->localScale() * (1 - f) + target->localScale() * f);
        self.SetRotation(Slerp(start->rotation(), target->rotation(), f));
    } else {
        self.SetPosition(mPos * (1 - f) + target->position() * f);
        self.SetLocalScale(mScale * (1 - f) + target->localScale() * f);
        self.SetRotation(Slerp(mRot, target->rotation(), f));
    }
    if (parentWhenFinished && isFinished) self.SetParent(target, true);
}

// ---------------------------------------------------------------- volume

engine::AudioSource* TweenVolume::audioSource() {
    engine::AudioSource* s = Cached(mSource, gameObject());
    // Reading the value is enough to get here, so value() and SetValue() both switch the tween off
    // on an object with no source.
    if (!s) SetEnabled(false);
    return s;
}

float TweenVolume::value() {
    engine::AudioSource* s = audioSource();
    return s ? s->volume : 0.f;
}

void TweenVolume::SetValue(float v) {
    if (engine::AudioSource* s = audioSource()) s->volume = v;
}

void TweenVolume::OnTweenUpdate(float f, bool) {
    // Goes first because it refreshes mSource, which the next statement reads without searching.
    SetValue(from * (1 - f) + to * f);
    // A silent source is switched off (and on again as a fade brings it back).
    if (engine::AudioSource* s = mSource.Get()) s->SetEnabled(s->volume > 0.01f);
}

// ---------------------------------------------------------------- punch

float PunchValue(float amplitude, float t, float period) {
    // The decay does not reach 0 by itself: at t = 1, amplitude 100 and period 0.3 would leave
    // about 0.08, so both ends are pinned to bring the target exactly back.
    if (t == 0 || t == 1) return 0;
    return std::pow(2.f, -10 * t) * amplitude * std::sin(t * 6.2831855f / period);
}

namespace {

engine::Vector3 PunchAmplitude(engine::Vector3 to, engine::Vector3 gap, engine::Vector3 amp, float f, float period) {
    // The sign of `to` on an axis picks the formula, and the gap gives the size. For `to` = -10
    // and `from` = 0 the result is minus the punch of 10, so the first swing goes negative.
    auto axis = [&](float target, float g, float previous) {
        if (target > 0) return PunchValue(g, f, period);
        if (target < 0) return -PunchValue(std::fabs(g), f, period);
        return previous;
    };
    return {axis(to.x, gap.x, amp.x), axis(to.y, gap.y, amp.y), axis(to.z, gap.z, amp.z)};
}

}  // namespace

engine::Vector3 TweenPunchPosition::value() const {
    return worldSpace ? transform().position() : transform().localPosition();
}

void TweenPunchPosition::SetValue(engine::Vector3 v) {
    if (worldSpace)
        transform().SetPosition(v);
    else
        transform().SetLocalPosition(v);
}

void TweenPunchPosition::OnTweenUpdate(float f, bool) {
    // Recomputed at each step, so changes to `from` or `to` take effect during a run. The previous
    // amplitude is passed in for axes whose `to` is 0.
    vecGap = to - from;
    vecAmplitude = PunchAmplitude(to, vecGap, vecAmplitude, f, m_fPeriod);
    SetValue(from + vecAmplitude);
}

engine::Vector3 TweenPunchScale::value() const { return transform().localScale(); }

void TweenPunchScale::SetValue(engine::Vector3 v) { transform().SetLocalScale(v); }

void TweenPunchScale::OnTweenUpdate(float f, bool) {
    vecGap = to - from;
    vecAmplitude = PunchAmplitude(to, vecGap, vecAmplitude, f, m_fPeriod);
    // Offsets are added to `from`, not to the current scale, so they don't accumulate. From 1 to
    // 1.2 the first peak is about 1.119 with the default period.
    SetValue(from + vecAmplitude);
}

}  // namespace game
