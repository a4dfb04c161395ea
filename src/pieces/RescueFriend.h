#pragma once
// A rescue friend waiting on its cell, in place of a piece, for the milk
// road. It is not rescued yet, so it stays on its cell for the whole level.
#include "pieces/BlockInterface.h"

namespace game {

class RescueFriend : public BlockInterface {
public:
    void Initialize() override { HoldCell(); }
};

}  // namespace game
