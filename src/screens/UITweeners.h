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

// Alpha of the object's graphic (0 without one; writing then does nothing).
class TweenAlpha : public UITweener {
public:
    float from = 1;
    float to = 1;
    float value();
    void SetValue(float v);
    static TweenAlpha* Begin(engine::GameObject& go, float duration, float alpha) {
        return BeginTween<TweenAlpha>(go, duration, alpha);
    }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    void OnTweenUpdate(float f, bool) override { SetValue(engine::Lerp(from, to, f)); }

private:
    engine::Graphic* target();
    bool mCached = false;
    engine::Ref<engine::Graphic> mCR;
};

class TweenCanvasGroupAlpha : public UITweener {
public:
    float from = 1;
    float to = 1;
    float value();
    void SetValue(float v);
    static TweenCanvasGroupAlpha* Begin(engine::GameObject& go, float duration, float alpha) {
        return BeginTween<TweenCanvasGroupAlpha>(go, duration, alpha);
    }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

protected:
    void OnTweenUpdate(float f, bool) override { SetValue(engine::Lerp(from, to, f)); }

private:
    engine::Ref<engine::CanvasGroup> mGroup;
};

// Colour of the object's graphic; without one it reads white and writing does nothing.
class TweenColor : public UITweener {
public:
    engine::Color from = engine::Color::White();
    engine::Color to = engine::Color::White();
    engine::Color value();
    void SetValue(engine::Color c);
    static TweenColor* Begin(engine::GameObject& go, float duration, engine::Color color) {
        return BeginTween<TweenColor>(go, duration, color);
    }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    void OnTweenUpdate(float f, bool) override { SetValue(engine::Color::Lerp(from, to, f)); }

private:
    engine::Ref<engine::Graphic> mGraphic;
};

// Field of view of the object's camera (0 without one).
class TweenFOV : public UITweener {
public:
    float from = 45;
    float to = 45;
    float value();
    void SetValue(float v);
    static TweenFOV* Begin(engine::GameObject& go, float duration, float fov) {
        return BeginTween<TweenFOV>(go, duration, fov);
    }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

protected:
    void OnTweenUpdate(float f, bool) override { SetValue(engine::Lerp(from, to, f)); }

private:
    engine::Ref<engine::Camera> mCam;
};

// Orthographic size of the object's camera (0 without one).
class TweenOrthoSize : public UITweener {
public:
    float from = 1;
    float to = 1;
    float value();
    void SetValue(float v);
    static TweenOrthoSize* Begin(engine::GameObject& go, float duration, float size) {
        return BeginTween<TweenOrthoSize>(go, duration, size);
    }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

protected:
    void OnTweenUpdate(float f, bool) override { SetValue(engine::Lerp(from, to, f)); }

private:
    engine::Ref<engine::Camera> mCam;
};

// World position with worldSpace, else local; not clamped (an overshooting curve overshoots).
class TweenPosition : public UITweener {
public:
    engine::Vector3 from{};
    engine::Vector3 to{};
    bool worldSpace = false;
    engine::Vector3 value() const;
    void SetValue(engine::Vector3 v);
    static TweenPosition* Begin(engine::GameObject& go, float duration, engine::Vector3 pos) {
        return BeginTween<TweenPosition>(go, duration, pos);
    }
    static TweenPosition* Begin(engine::GameObject& go, float duration, engine::Vector3 pos, bool worldSpace);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    void OnTweenUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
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

class TweenScale : public UITweener {
public:
    engine::Vector3 from{1, 1, 1};
    engine::Vector3 to{1, 1, 1};
    engine::Vector3 value() const;
    void SetValue(engine::Vector3 v);
    static TweenScale* Begin(engine::GameObject& go, float duration, engine::Vector3 scale) {
        return BeginTween<TweenScale>(go, duration, scale);
    }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { SetValue(from); }
    void SetCurrentValueToEnd() { SetValue(to); }

protected:
    void OnTweenUpdate(float f, bool) override { SetValue(from * (1 - f) + to * f); }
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
class TweenVolume : public UITweener {
public:
    float from = 1;
    float to = 1;
    float value();
    void SetValue(float v);
    static TweenVolume* Begin(engine::GameObject& go, float duration, float targetVolume) {
        return BeginTween<TweenVolume>(go, duration, targetVolume);
    }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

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
