/*
 * Drives a tween on its own object from a routine that ends when the tween is absent or is gone
 * after a wait.
 */
#include "pieces/TweenLoopAnimation.h"

#include "engine/GameObject.h"
#include "engine/TweenAnimation.h"

namespace game {

engine::Routine TweenLoopAnimation::Loop() {
    const engine::Ref<engine::TweenAnimation> animation(GetComponent<engine::TweenAnimation>());
    if (!animation) co_return;
    for (;;) {
        co_await engine::WaitSeconds(delay);
        engine::TweenAnimation* tween = animation.Get();
        if (!tween) co_return;
        tween->Restart();
    }
}

}  // namespace game
