#pragma once
// A green slime child covering a cell's piece: while it stands, the piece
// under it can neither fall nor be moved. Nothing breeds children or hits
// them.
#include "engine/Object.h"
#include "pieces/BlockInterface.h"

namespace game {

class GreenSlimeParent;
class SlotGravity;

class GreenSlimeChild : public BlockInterface {
public:
    // The cell's gravity, switched off while the child stands.
    engine::Ref<SlotGravity> gravity;
    int eventCountBorn = 0;
    engine::Ref<GreenSlimeParent> parentSlime;

    // A child is only made by its parent.
    void Initialize() override {}
    void Initialize(GreenSlimeParent* parent);

protected:
    void OnDestroy() override;
};

}  // namespace game
