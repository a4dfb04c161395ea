#pragma once
// A pocket standing on a cell in place of a piece for the whole level. A
// rolling candy that reaches it drops in and counts one PocketCandy goal:
// a ball flies from the pocket to the goal's icon.
#include "foundation/Side.h"
#include "pieces/BlockInterface.h"

namespace game {

class Pocket : public BlockInterface {
public:
    void Initialize() override { HoldCell(); }
    // A rolling candy dropped in, coming from `direction`.
    void GoalIn(Side direction);

protected:
    void OnCreate() override {
        BlockInterface::OnCreate();
        blockType = IBlockType::Pocket;
    }
};

}  // namespace game
