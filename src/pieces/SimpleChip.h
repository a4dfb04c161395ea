#pragma once
// The plain coloured piece, with its chameleon and extra-move variants.
#include "engine/GameObject.h"
#include "pieces/Chip.h"

namespace game {

enum class SimpleChipSubType : int32_t {
    None = 0,
    Chameleon = 1,
};

class SimpleChip : public Chip {
public:
    // Life of the colour-change effect; the new piece replaces the chameleon
    // 0.4 s before it ends.
    float chameleonChangeDelay = 1.0f;
    // The chameleon idle object is shown at this local scale on its piece,
    // so its template draws it this many times smaller than a cell.
    static constexpr float kChameleonIdleScale = 35;
    bool haveOCCToken = false;
    // Extra-move piece: its destruction adds 5 moves.
    bool increaseMoveCount = false;
    engine::Ref<engine::GameObject> ObjChameleonIdle;
    engine::Ref<engine::GameObject> OCCToken;
    SimpleChipSubType subType = SimpleChipSubType::None;

    void SetPowerupChameleon();
    // The turn hook: a chameleon starts its colour change.
    void DoDynamic();
    // Event tokens are not part of this game.
    void AttachOCCToken() {}

    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override;
    engine::Routine DestroyChipFunction() override;

protected:
    void OnCreate() override;
    void OnDespawn() override;

private:
    engine::Routine ChameleonChangeRandomColor();
    void ReleaseChameleonIdle();
};

}  // namespace game
