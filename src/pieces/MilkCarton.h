#pragma once
// A milk carton standing on a cell in place of a piece. It does not raise
// the cracker milk yet, so it stays on its cell for the whole level.
#include "pieces/BlockInterface.h"

namespace game {

class MilkCarton : public BlockInterface {
public:
    void Initialize() override { HoldCell(); }
};

}  // namespace game
