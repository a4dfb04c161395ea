#pragma once
// Base of every animated board object (pieces and obstacles): its animator
// and its idle-animation kind, through which the idle scheduler plays it.
#include <memory>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "pieces/AnimationController.h"
#include "pieces/AnimationProperty.h"

namespace game {

class AnimationObject : public engine::Component {
public:
    using IdleAnimationType = AnimationController::IdleAnimationType;

    // A component of this same object: it lives exactly as long as the
    // object, across pool uses, so a plain pointer is safe here.
    engine::Animator* animator = nullptr;
    IdleAnimationType aniType = IdleAnimationType::None;

    virtual void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop);

protected:
    // Objects whose kind is not a loop kind start still: the "NoMotion"
    // state, and their particle systems stopped until the scheduler plays them.
    void OnStart() override;
};

}  // namespace game
