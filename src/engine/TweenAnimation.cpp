/*
 * Turns the component's public fields into one tween and passes playback calls on to it. Play and
 * Restart go through Build when the held tween is no longer active; otherwise they act on the
 * existing one, so field changes made meanwhile wait for the next build. The first enable only
 * sets a flag and leaves the start to OnStart, while later enables restart. Destroying the
 * component kills the tween.
 */
#include "engine/TweenAnimation.h"

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace engine {

bool TweenAnimation::Build() {
    Transform& t = transform();
    Tween made;
    switch (kind) {
        case TweenAnimationKind::Move: made = tween::Move(t, endValue, duration); break;
        case TweenAnimationKind::LocalMove: made = tween::LocalMove(t, endValue, duration); break;
        case TweenAnimationKind::Scale: made = tween::Scale(t, endValue, duration); break;
        case TweenAnimationKind::Rotate: made = tween::Rotate(t, endValue, duration); break;
        case TweenAnimationKind::Fade:
            if (auto* s = GetComponent<SpriteRenderer>())
                made = tween::Fade(s, endAlpha, duration);
            else if (auto* i = GetComponent<Graphic>())
                made = tween::Fade(i, endAlpha, duration);
            else if (auto* g = GetComponent<CanvasGroup>())
                made = tween::Fade(g, endAlpha, duration);
            break;
        case TweenAnimationKind::Color:
            if (auto* s = GetComponent<SpriteRenderer>())
                made = tween::Tint(s, endColor, duration);
            else if (auto* i = GetComponent<Graphic>())
                made = tween::Tint(i, endColor, duration);
            break;
    }
    // Fade and Color leave the handle empty when no suitable component is found. tween_ and built_
    // then stay as they were, so a later Play tries again.
    if (!made) {
        Log::Error("TweenAnimation on '" + gameObject().name() + "': nothing to animate");
        return false;
    }
    made.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetRelative(relative).SetUpdate(ignoreTimeScale)
        .SetAutoKill(autoKill);
    if (!id.empty()) made.SetId(id);
    // Through a Ref: the callback may outlive this component.
    Ref<TweenAnimation> self(this);
    made.OnComplete([self] {
        if (TweenAnimation* a = self.Get())
            if (a->onComplete) a->onComplete();
    });
    tween_ = made;
    built_ = true;
    return true;
}

void TweenAnimation::Play() {
    if (!tween_.IsActive()) {
        // A new tween starts out playing, so no Play call follows.
        Build();
        return;
    }
    tween_.Play();
}

void TweenAnimation::Pause() { tween_.Pause(); }

void TweenAnimation::Restart() {
    if (!tween_.IsActive()) {
        Build();
        return;
    }
    tween_.Restart();
}

void TweenAnimation::Rewind() { tween_.Rewind(); }
void TweenAnimation::Complete() { tween_.Complete(); }
void TweenAnimation::Kill() { tween_.Kill(); }

void TweenAnimation::OnEnable() {
    // The first time, wait for OnStart: fields set right after AddComponent still count.
    if (!enabledOnce_) {
        enabledOnce_ = true;
        return;
    }
    // Restart, because Play would leave a completed tween at its end.
    if (autoPlay) Restart();
}

void TweenAnimation::OnStart() {
    // Tests built_, not IsActive: a tween already built and killed before this point is not
    // started a second time.
    if (autoPlay && !built_) Play();
}

void TweenAnimation::OnDestroy() { tween_.Kill(); }

}  // namespace engine
