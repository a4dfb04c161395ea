#pragma once
// The rainbow piece. A crush replaces it by a rainbow-with-plain-piece
// effect in its cell (see Chip::DestroyChip).
#include "pieces/Chip.h"

namespace game {

class RainbowBomb : public Chip {
public:
    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
    void ShowCreateEffect() override;

protected:
    void OnCreate() override;
};

}  // namespace game
