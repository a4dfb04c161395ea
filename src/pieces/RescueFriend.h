#pragma once
// A rescue friend standing on its cell in place of a piece. Nothing rescues
// it: it stays on its cell for the whole level.
#include "pieces/BlockInterface.h"

namespace game {

class RescueFriend : public BlockInterface {
public:
    void Initialize() override { HoldCell(); }
};

}  // namespace game
