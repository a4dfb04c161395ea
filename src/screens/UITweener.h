#pragma once
// The interface's own small tweens: a component on the animated object that
// runs time, delay, easing and play style and hands its subclass a factor
// from 0 to 1 (the board's moves use engine/Tween.h instead).
//
// A step runs once when the component starts, once on Play, and every frame
// while it is enabled. The (re)starting step fixes the start time (now plus
// `delay`) and adds no time; after that the factor moves by amountPerDelta
// times the frame's time (unscaled with ignoreTimeScale). Once: at the end
// the tween samples its end as finished, disables itself and runs its finish
// callbacks. Loop wraps in both directions; PingPong turns at both ends.
//
// Finish callbacks never nest: a tween that finishes while another one's
// callbacks run (`current` is set) has its own run right after those.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class UITweener : public engine::Component {
public:
    enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
    enum class Style { Once = 0, Loop = 1, PingPong = 2 };
    enum class Direction { Reverse = -1, Forward = 1 };

    struct Callback {
        int id = 0;
        std::function<void()> fn;
        bool oneShot = false;  // removed after it ran once
    };

    // The tween whose finish callbacks are running, else null (valid only during them).
    static inline UITweener* current = nullptr;

    Method method = Method::Linear;
    Style style = Style::Once;
    // Applied after the easing; empty means none.
    engine::AnimationCurve animationCurve = DefaultCurve();
    bool ignoreTimeScale = true;
    float delay = 0;
    float duration = 1;
    bool steeperCurves = false;
    int tweenGroup = 0;
    std::vector<Callback> onFinished;
    // A message of this name is sent to this object when a Once tween ends.
    engine::Ref<engine::GameObject> eventReceiver;
    std::string callWhenFinished;

    // A straight line from (0, 0) to (1, 1).
    static engine::AnimationCurve DefaultCurve();
    // The bounce of BounceIn / BounceOut (its first arc rises with 7.5685, as the game's curves do).
    static float Bounce(float v);

    float amountPerDelta();
    float tweenFactor() const { return mFactor; }
    void SetTweenFactor(float f);
    Direction direction() { return amountPerDelta() < 0 ? Direction::Reverse : Direction::Forward; }

    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void ResetToBeginning();
    void Toggle();

    // Replaces the list with this callback; the id is for RemoveOnFinished.
    int SetOnFinished(std::function<void()> fn);
    int AddOnFinished(std::function<void()> fn, bool oneShot = false);
    bool RemoveOnFinished(int id);

    // Eases the factor by `method` and the curve and hands it to the subclass.
    void Sample(float factor, bool isFinished);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // The object's T of group 0 (or a new one), reset to play once from 0
    // over `duration`, enabled. Each member's Begin sets from and to on it.
    template <class T>
    static T* Begin(engine::GameObject& go, float duration);

    bool started() const { return mStarted; }

protected:
    // The property's value for eased factor f (the design's OnUpdate of a tween).
    virtual void OnTweenUpdate(float factor, bool isFinished) = 0;

    void OnStart() override { Step(); }
    void OnUpdate() override { Step(); }
    void OnDisable() override { mStarted = false; }
    void OnDestroy() override;

    bool mStarted = false;
    float mStartTime = 0;
    float mDuration = 0;
    float mAmountPerDelta = 1000;
    float mFactor = 0;
    std::vector<Callback> mTemp;

private:
    void Step();
    void Finish();
    static void RunFinishCallbacks(UITweener& t);
    void ResetForBegin(float newDuration);
    static int NextCallbackId();
};

template <class T>
T* UITweener::Begin(engine::GameObject& go, float newDuration) {
    T* comp = go.GetComponent<T>();
    if (comp && comp->tweenGroup != 0) {
        comp = nullptr;
        for (T* c : go.GetComponents<T>())
            if (c->tweenGroup == 0) {
                comp = c;
                break;
            }
    }
    if (!comp) comp = go.AddComponent<T>();
    comp->ResetForBegin(newDuration);
    return comp;
}

}  // namespace game
