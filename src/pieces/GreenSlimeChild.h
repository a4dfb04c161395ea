#pragma once
// A green slime child covering a cell's piece: while it stands, the piece
// under it can neither fall nor be moved. One hit per board event pops it,
// and its parent skips its next breeding.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "pieces/BlockInterface.h"

namespace game {

class GreenSlimeParent;
class SlotGravity;

class GreenSlimeChild : public BlockInterface {
public:
    static constexpr float kPopTime = 1.0f;
    static constexpr float kRemoveDelay = 0.333f;

    // The cell's gravity, switched off while the child stands.
    engine::Ref<SlotGravity> gravity;
    int eventCountBorn = 0;
    engine::Ref<GreenSlimeParent> parentSlime;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    bool CanBeCrushedByNearSlot() const override { return true; }
    // A child is only made by its parent.
    void Initialize() override {}
    void Initialize(GreenSlimeParent* parent);
    void BlockCrush(int fromCrushId, int subId) override;

protected:
    void OnDestroy() override;

private:
    engine::Routine RemoveLater();
    void ReleaseGravity();
};

}  // namespace game
