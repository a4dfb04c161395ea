#pragma once
// A milk carton standing on a cell in place of a piece. It takes no hits and
// raises no cracker milk: it stays on its cell for the whole level.
#include "pieces/BlockInterface.h"

namespace game {

class MilkCarton : public BlockInterface {
public:
    void Initialize() override { HoldCell(); }
};

}  // namespace game
