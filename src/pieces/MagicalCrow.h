#pragma once
// A magical crow: in the board's turn it first looks for a special piece
// (anything but a plain piece or a bring-down object) next to it and eats
// it, without an explosion, in place of a hop; with none around it hops like
// a crow, a frame after the others have chosen. It counts toward the
// magical-crow goal.
#include <vector>

#include "pieces/Crow.h"

namespace game {

class MagicalCrow : public Crow {
public:
    // Attack timeline: the peck, the magic on the piece, the piece gone, the body back.
    static constexpr float kAttackEffectTime = 1.117f;
    static constexpr float kPeckDelay = 0.26f;
    static constexpr float kMagicDelay = 0.34f;
    static constexpr float kMagicEffectTime = 0.667f;
    static constexpr float kEatDelay = 0.1f;
    static constexpr float kShowBodyDelay = 0.4f;

    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
    void Initialize() override;
    engine::Routine RemoveCrow() override;
    engine::Routine DoMoveCrow() override;
    // A hop and then an attack from the new cell.
    engine::Routine DoMoveNormal();

private:
    struct Target {
        Slot* cell;
        Side side;
    };
    // The neighbours holding a special piece no magical crow has chosen yet.
    std::vector<Target> AttackCandidates() const;
    engine::Routine Attack(std::vector<Target> candidates);
    static HopLook MagicalHop();
};

}  // namespace game
