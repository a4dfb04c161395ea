#pragma once
// A pocket standing on a cell in place of a piece for the whole level. It
// does not take candies in yet.
#include "pieces/BlockInterface.h"

namespace game {

class Pocket : public BlockInterface {
public:
    void Initialize() override { HoldCell(); }

protected:
    void OnCreate() override {
        BlockInterface::OnCreate();
        blockType = IBlockType::Pocket;
    }
};

}  // namespace game
