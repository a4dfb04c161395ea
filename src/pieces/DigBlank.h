#pragma once
// The blank cell of a digging board: walled, uncrushable and uncontrollable
// (the board build sets that). It takes its cell, and a hit does nothing to it.
#include "engine/Animator.h"
#include "pieces/BlockInterface.h"

namespace game {

class DigBlank : public BlockInterface {
public:
    engine::Animator* changeAnimator = nullptr;
    int eventCountBorn = 0;

    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
};

}  // namespace game
