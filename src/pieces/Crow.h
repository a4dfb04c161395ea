#pragma once
// A crow standing on a cell in place of a piece. It neither hops nor takes
// hits: it stays on its cell for the whole level.
#include "pieces/BlockInterface.h"

namespace game {

class Crow : public BlockInterface {
public:
    int eventCountBorn = 0;  // board event of its creation or last hit

    void Initialize() override {
        HoldCell();
        eventCountBorn = CurrentEventCount();
    }
};

}  // namespace game
