/*
 * Plays the idle moves of board decorations in three ways: by starting the particle systems found
 * on the object, by restarting its tweens, or by firing the idle trigger of an animator. The
 * figure under a tile alone runs a routine, which waits for its turn through a counter in the
 * shared property object.
 */
#include "pieces/IdleDecorations.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/TweenAnimation.h"

namespace game {
namespace {

void PlayParticles(const engine::GameObject& obj) {
    for (engine::ParticleSystem* ps : obj.GetComponentsInChildren<engine::ParticleSystem>()) ps->Play(false);
}

}  // namespace

void AnimationBoardLine::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
    PlayParticles(gameObject());
}

void AnimationBringdownEntry::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
    for (engine::TweenAnimation* tween : gameObject().GetComponentsInChildren<engine::TweenAnimation>())
        tween->Restart();
}

void AnimationGingermanUnderTile::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty> prop) {
    if (!prop) return;
    // With -1 the figure moves at once, without the stagger of the routine.
    if (prop->numOfAniObj == -1) {
        if (animator) SetTriggerIdleAnimation();
        return;
    }
    StartRoutine(ProcessIdleAnimation(std::move(prop)));
}

engine::Routine AnimationGingermanUnderTile::ProcessIdleAnimation(std::shared_ptr<AnimationProperty> prop) {
    if (!animator) co_return;
    for (int i = 0; i < prop->numOfAni; ++i) {
        // The counter belongs to the shared property, so figures holding the same one take
        // successive numbers: the first waits one AnimationTerm, the second two. Later rounds go
        // on counting, so their waits grow as well.
        ++prop->aniCount;
        co_await engine::WaitSeconds(AnimationController::AnimationTerm * static_cast<float>(prop->aniCount));
        SetTriggerIdleAnimation();
    }
}

void AnimationGingermanUnderTile::SetTriggerIdleAnimation() {
    // The state is read when the trigger is due, after the wait, so a figure that turned meanwhile
    // is left alone.
    if (!animator || animator->GetCurrentState(0).name == kTurnedState) return;
    animator->SetTrigger(AnimationController::IdleAnimationName);
}

void AnimationMilk::OnStart() {
    AnimationObject::OnStart();
    engine::GameObject* effects = milk.Get();
    if (!effects) return;
    for (engine::ParticleSystem* ps : effects->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        ps->playOnAwake = false;
        // With looping off, a later PlayIdleAnimation gives one run of each effect.
        ps->loop = false;
        ps->Stop(false);
    }
}

void AnimationMilk::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
    PlayParticles(gameObject());
}

void AnimationRailPortal::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
    PlayParticles(gameObject());
}

void AnimationMarzipathExit::PlayIdleAnimation(IdleAnimationType, std::shared_ptr<AnimationProperty>) {
    if (animator) animator->SetTrigger(AnimationController::IdleAnimationName);
}

}  // namespace game
