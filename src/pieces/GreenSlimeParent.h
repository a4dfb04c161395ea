#pragma once
// A green slime parent standing on a cell in place of a piece. It neither
// breeds nor takes hits: it stays on its cell for the whole level.
#include "pieces/BlockInterface.h"

namespace game {

class GreenSlimeParent : public BlockInterface {
public:
    void Initialize() override { HoldCell(); }
};

}  // namespace game
