/*
 * Stills an object when it starts, unless its idle kind is None or a registered loop kind, and
 * gives idle playback an empty default for derived classes to override.
 */
#include "pieces/AnimationObject.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

namespace game {

void AnimationObject::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {}

void AnimationObject::OnStart() {
    animator = GetComponent<engine::Animator>();
    if (aniType == IdleAnimationType::None) return;
    AnimationController* scheduler = AnimationController::Instance();
    if (scheduler && scheduler->IsRegistedLoopAnimation(aniType)) return;
    if (animator) {
        const std::string noMotion(AnimationController::NoAnimationName);
        // A negative index means no such layer, and the animator is then left as it is.
        int layer = animator->GetLayerIndex(noMotion);
        if (layer >= 0) animator->Play(noMotion, layer);
    }
    for (engine::ParticleSystem* ps : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->playOnAwake = false;
        ps->loop = false;
        ps->Stop();
    }
}

}  // namespace game
