#pragma once
// The animated decorations of board features: the board line, the
// bring-down entry and exit, the rescue figure under a tile, the milk, the
// rail portal and the road exit. Each names its idle kind when it is made;
// the idle scheduler plays them through PlayIdleAnimation.
#include <memory>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "pieces/AnimationObject.h"

namespace engine {
class GameObject;
}

namespace game {

// Plays every particle system below it.
class AnimationBoardLine : public AnimationObject {
public:
    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

protected:
    void OnCreate() override { aniType = IdleAnimationType::BoardLine; }
};

// Restarts every tween animation set on its children.
class AnimationBringdownEntry : public AnimationObject {
public:
    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

protected:
    void OnCreate() override { aniType = IdleAnimationType::BringdownEntryExit; }
};

class AnimationBringdownExit : public AnimationBringdownEntry {};

// The rescue figure under a tile: its idle move, staggered with the other
// figures of the same queue entry.
class AnimationGingermanUnderTile : public AnimationObject {
public:
    static constexpr const char* kTurnedState = "Rotation_90";

    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
    // The idle trigger, unless the figure stands turned (its turn would jump).
    void SetTriggerIdleAnimation();

protected:
    void OnCreate() override { aniType = IdleAnimationType::GingermanUnderTile; }

private:
    engine::Routine ProcessIdleAnimation(std::shared_ptr<AnimationProperty> prop);
};

// The milk's effects stay off until they are played.
class AnimationMilk : public AnimationObject {
public:
    engine::Ref<engine::GameObject> milk;

    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

protected:
    void OnCreate() override { aniType = IdleAnimationType::MIlk; }
    void OnStart() override;
};

class AnimationRailPortal : public AnimationObject {
public:
    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

protected:
    void OnCreate() override { aniType = IdleAnimationType::RailPortal; }
};

class AnimationMarzipathExit : public AnimationObject {
public:
    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;

protected:
    void OnCreate() override { aniType = IdleAnimationType::MarzipathExit; }
};

}  // namespace game
