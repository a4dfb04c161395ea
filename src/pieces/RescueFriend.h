#pragma once
// A rescue friend under its tile, standing on its cell in place of a piece.
// No hit or booster reaches it: the milk road frees it once, and it flies
// to its goal icon.
#include "engine/Routine.h"
#include "pieces/BlockInterface.h"

namespace game {

class RescueFriend : public BlockInterface {
public:
    static constexpr float kCrushEffectTime = 1.f;
    static constexpr float kFlightDelay = 1.f;

    void Initialize() override;
    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override {
        (void)type;
        PlayIdleTrigger(std::move(prop));
    }
    // The road reached the cell: frees the friend, once.
    void Rescue();

private:
    engine::Routine RescueRoutine();
};

}  // namespace game
