#pragma once
// The interface tweens, one property each. Each has `from` and `to`, a
// `value` read from and written to its target (found and cached on first
// use), and a Begin that tweens the object from its current value to a
// given one (a duration of 0 or less jumps there at once, as finished).
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/AudioSource.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "screens/UITweener.h"

namespace game {

// Begin of a member with a single target value.
template <class T, class V>
T* BeginTween(engine::GameObject& go, float duration, V target) {
    T* comp = UITweener::Begin<T>(go, duration);
    comp->from = comp->value();
    comp->to = target;
    if (duration <= 0) {
        comp->Sample(1, true);
        comp->SetEnabled(false);
    }
    return comp;
}

// The frame of the members that tween one value from `from` to `to`; Self
// supplies value() and SetValue(). Members with their own step (volume,
// punches) override OnTweenUpdate.
template <class Self, class T>
class ValueTween : public UITweener {
public:
    T from;
    T to;
    static Self* Begin(engine::GameObject& go, float duration, T target) {
        return BeginTween<Self>(go, duration, target);
    }
    void SetStartToCurrentValue() override { from = self().value(); }
    void SetEndToCurrentValue() override { to = self().value(); }
    void SetCurrentValueToStart() { self().SetValue(from); }
    void SetCurrentValueToEnd() { self().SetValue(to); }

protected:
    explicit ValueTween(T rest) : from(rest), to(rest) {}
    void OnTweenUpdate(float f, bool) override { self().SetValue(Mix(from, to, f)); }

private:
    Self& self() { return static_cast<Self&>(*this); }
    static float Mix(float a, float b, float f) { return engine::Lerp(a, b, f); }
    static engine::Color Mix(engine::Color a, engine::Color b, float f) { return engine::Color::Lerp(a, b, f); }
    // Not clamped: an overshooting curve overshoots.
    static engine::Vector3 Mix(engine::Vector3 a, engine::Vector3 b, float f) { return a * (1 - f) + b * f; }
};

// Alpha of the object's graphic (0 without one; writing then does nothing).
class TweenAlpha : public ValueTween<TweenAlpha, float> {
public:
    TweenAlpha() : ValueTween(1) {}
    float value();
    void SetValue(float v);

private:
    engine::Graphic* target();
    bool mCached = false;
    engine::Ref<engine::Graphic> mCR;
};

class TweenCanvasGroupAlpha : public ValueTween<TweenCanvasGroupAlpha, float> {
public:
    TweenCanvasGroupAlpha() : ValueTween(1) {}
    float value();
    void SetValue(float v);

private:
    engine::Ref<engine::CanvasGroup> mGroup;
};

// Colour of the object's graphic; without one it reads white and writing does nothing.
class TweenColor : public ValueTween<TweenColor, engine::Color> {
public:
    TweenColor() : ValueTween(engine::Color::White()) {}
    engine::Color value();
    void SetValue(engine::Color c);

private:
    engine::Ref<engine::Graphic> mGraphic;
};

// Field of view of the object's camera (0 without one).
class TweenFOV : public ValueTween<TweenFOV, float> {
public:
    TweenFOV() : ValueTween(45) {}
    float value();
    void SetValue(float v);

private:
    engine::Ref<engine::Camera> mCam;
};

// Orthographic size of the object's camera (0 without one).
class TweenOrthoSize : public ValueTween<TweenOrthoSize, float> {
public:
    TweenOrthoSize() : ValueTween(1) {}
    float value();
    void SetValue(float v);

private:
    engine::Ref<engine::Camera> mCam;
};

// World position with worldSpace, else local; not clamped (an overshooting curve overshoots).
class TweenPosition : public ValueTween<TweenPosition, engine::Vector3> {
public:
    TweenPosition() : ValueTween(engine::Vector3{}) {}
    bool worldSpace = false;
    engine::Vector3 value() const;
    void SetValue(engine::Vector3 v);
    using ValueTween::Begin;
    static TweenPosition* Begin(engine::GameObject& go, float duration, engine::Vector3 pos, bool worldSpace);
};

// Local rotation; from and to are Euler angles in degrees.
class TweenRotation : public UITweener {
public:
    engine::Vector3 from{};
    engine::Vector3 to{};
    // Spherical interpolation between the two rotations; otherwise each angle on its own.
    bool quaternionLerp = false;
    engine::Quaternion value() const;
    void SetValue(engine::Quaternion q);
    static TweenRotation* Begin(engine::GameObject& go, float duration, engine::Quaternion rot);
    void SetStartToCurrentValue() override { from = value().EulerAngles(); }
    void SetEndToCurrentValue() override { to = value().EulerAngles(); }
    void SetCurrentValueToStart() { SetValue(engine::Quaternion::Euler(from)); }
    void SetCurrentValueToEnd() { SetValue(engine::Quaternion::Euler(to)); }

protected:
    void OnTweenUpdate(float f, bool) override;
};

class TweenScale : public ValueTween<TweenScale, engine::Vector3> {
public:
    TweenScale() : ValueTween(engine::Vector3{1, 1, 1}) {}
    engine::Vector3 value() const;
    void SetValue(engine::Vector3 v);
};

// Position, local scale and rotation blended from transform `from` (or the
// object's own placement at the first step) to transform `to`; nothing without `to`.
class TweenTransform : public UITweener {
public:
    engine::Ref<engine::Transform> from;
    engine::Ref<engine::Transform> to;
    // At the finishing step the object moves under `to`.
    bool parentWhenFinished = false;
    static TweenTransform* Begin(engine::GameObject& go, float duration, engine::Transform* to);
    static TweenTransform* Begin(engine::GameObject& go, float duration, engine::Transform* from,
                                 engine::Transform* to);

protected:
    void OnTweenUpdate(float f, bool isFinished) override;

private:
    bool mRemembered = false;
    engine::Vector3 mPos{};
    engine::Quaternion mRot{};
    engine::Vector3 mScale{1, 1, 1};
};

// Volume of the object's audio source (0 without one); the tween disables
// itself when the object has none. The source plays only while its volume is
// above 0.01.
class TweenVolume : public ValueTween<TweenVolume, float> {
public:
    TweenVolume() : ValueTween(1) {}
    float value();
    void SetValue(float v);

protected:
    void OnTweenUpdate(float f, bool) override;

private:
    engine::AudioSource* audioSource();
    engine::Ref<engine::AudioSource> mSource;
};

// A damped punch of position or scale: it swings around `from` toward `to`
// and settles back on `from`. An axis whose `to` is 0 keeps its last offset.
float PunchValue(float amplitude, float t, float period);

class TweenPunchPosition : public UITweener {
public:
    engine::Vector3 from{};
    engine::Vector3 to{};
    engine::Vector3 vecGap{};
    engine::Vector3 vecAmplitude{};
    float m_fPeriod = 0.3f;
    float m_fSpace = 0;
    bool worldSpace = false;
    engine::Vector3 value() const;
    void SetValue(engine::Vector3 v);

protected:
    void OnTweenUpdate(float f, bool) override;
};

class TweenPunchScale : public UITweener {
public:
    engine::Vector3 from{1, 1, 1};
    engine::Vector3 to{1, 1, 1};
    engine::Vector3 vecGap{};
    engine::Vector3 vecAmplitude{};
    float m_fPeriod = 0.3f;
    float m_fSpace = 0;
    engine::Vector3 value() const;
    void SetValue(engine::Vector3 v);

protected:
    void OnTweenUpdate(float f, bool) override;
};

}  // namespace game
