#pragma once
// A cracker block of one to three levels, taking its whole cell. Each board
// event that reaches it takes one level; the last one removes it a second
// later and counts the cracker goal.
#include <string>

#include "engine/Animator.h"
#include "pieces/BlockInterface.h"

namespace game {

class Crunky : public BlockInterface {
public:
    static constexpr float kRemoveDelay = 1.f;
    static constexpr std::string_view kLevelDownTrigger = "SetLevelDown";

    // Plays the crack of a lost level; a component of this same object.
    engine::Animator* changeAnimator = nullptr;
    int eventCountBorn = 0;  // board event of its creation or last hit
    int level = 1;

    // The sprite that shows a level (1..3).
    static std::string LevelSprite(int level) { return "Crunky_HP" + std::to_string(level); }

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
};

}  // namespace game
