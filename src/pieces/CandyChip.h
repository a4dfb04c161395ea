#pragma once
// The candy. A crush replaces it by a rolling candy in its cell (see
// Chip::DestroyChip).
#include "pieces/Chip.h"

namespace game {

class CandyChip : public Chip {
public:
    // Leaves its cell and goes back to the pool at once, without effect or
    // sound; the caller puts the rolling candy in its place.
    void CrushCandyChip();

    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
    void ShowCreateEffect() override;

protected:
    void OnCreate() override;
};

}  // namespace game
