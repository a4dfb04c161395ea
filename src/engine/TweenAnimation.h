#pragma once
// A tween set up as data on an object: a template fills the fields, and the
// animation plays when the object is enabled (autoPlay) or when code asks.
//
// The tween is built on the first play, from the object's values at that
// moment, and kept after it completes (unless autoKill), so Restart replays
// it from those same start values. If the tween died (autoKill, a Kill, or
// the pooled object being reused) the next Play or Restart builds a new one
// from the values the object has then. With autoPlay it first plays when the
// component starts (just before the first update after it was enabled, so
// fields set right after AddComponent count); every later enable restarts it.
//
// Move, LocalMove and Scale go to endValue; Rotate to the Euler angles in
// endValue (degrees, the short way); Fade to endAlpha and Color to endColor
// on the object's SpriteRenderer, else its UI graphic (an Image, a Text, ...),
// else (Fade only) its CanvasGroup.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

enum class TweenAnimationKind { Move, LocalMove, Scale, Rotate, Fade, Color };

class TweenAnimation : public Component {
public:
    TweenAnimationKind kind = TweenAnimationKind::Move;
    Vector3 endValue{};
    float endAlpha = 0;
    Color endColor = Color::White();
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool autoPlay = true;
    bool autoKill = false;
    bool ignoreTimeScale = false;
    std::string id;  // given to the tween, for tween::Kill(id)
    std::function<void()> onComplete;

    // Plays (building the tween if there is none); a completed one stays completed.
    void Play();
    void Pause();
    // From the start values again, delay included.
    void Restart();
    // Back to the start values, paused.
    void Rewind();
    void Complete();
    void Kill();

    bool IsPlaying() const { return tween_.IsPlaying(); }
    const Tween& tween() const { return tween_; }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    bool Build();

    Tween tween_;
    bool enabledOnce_ = false;
    bool built_ = false;
};

}  // namespace engine
