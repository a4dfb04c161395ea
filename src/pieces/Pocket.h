#pragma once
// A pocket standing on a cell in place of a piece for the whole level. No
// hit reaches it. A rolling candy that reaches it drops in and counts one
// PocketCandy goal: the pocket shows the candy entering from the side it
// came from and a ball flies from the pocket to the goal's icon.
#include <optional>

#include "engine/Routine.h"
#include "foundation/Side.h"
#include "foundation/SpawnStringEffectType.h"
#include "pieces/BlockInterface.h"

namespace game {

class Pocket : public BlockInterface {
public:
    static constexpr float kGoalInEffectTime = 1.667f;
    static constexpr float kFinishEffectTime = 0.8f;
    static constexpr float kReachedSoundLead = 0.15f;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    void Initialize() override { HoldCell(); }
    // A rolling candy dropped in, rolling towards `direction`.
    void GoalIn(Side direction);
    // The goal-in effect for a candy rolling towards `direction`: it enters
    // on the opposite side. None for any other side.
    static std::optional<SpawnStringEffectType> GoalInEffect(Side direction);

protected:
    void OnCreate() override {
        BlockInterface::OnCreate();
        blockType = IBlockType::Pocket;
    }

private:
    engine::Routine GoalInRoutine(Side direction);
};

}  // namespace game
