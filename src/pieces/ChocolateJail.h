#pragma once
// A chocolate jail over a cell's piece: the piece cannot fall or be moved
// while it stands. One hit per board event breaks it: its goal counts, its
// crush effect plays, and half a second later the cell lets pieces fall again.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "pieces/BlockInterface.h"

namespace game {

class SlotGravity;

class ChocolateJail : public BlockInterface {
public:
    static constexpr float kRemoveDelay = 0.5f;
    static constexpr float kEffectTime = 1.35f;

    // The cell's gravity, switched off while the jail stands.
    engine::Ref<SlotGravity> gravity;
    int eventCountBorn = 0;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    void PlayIdleAnimation(IdleAnimationType type, std::shared_ptr<AnimationProperty> prop) override {
        (void)type;
        PlayIdleTrigger(std::move(prop));
    }

protected:
    void OnDestroy() override;

private:
    engine::Routine RemoveLater();
    void ReleaseGravity();
};

}  // namespace game
