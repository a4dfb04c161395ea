#pragma once
// The board animator of the game scene, reached through
// AnimationAssistant::main: the animated teleport of a piece. The swap
// animations join it with the board input.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace game {

class Chip;
class Slot;

class AnimationAssistant : public engine::Component {
public:
    static inline engine::Ref<AnimationAssistant> main;

    // A swap animation is running; a new one is refused meanwhile.
    bool Swaping() const { return swaping_; }

    // Shrinks the piece on its cell, hands it to the target and grows it there.
    void TeleportChip(Chip* chip, Slot* target);

protected:
    void OnCreate() override;
    // Fills the table of special pairs that combine when swapped.
    void OnStart() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    void SetSwaping(bool on) { swaping_ = on; }

private:
    bool swaping_ = false;
    engine::Routine TeleportChipRoutine(engine::Ref<Chip> chip, engine::Ref<Slot> target);
};

}  // namespace game
