#pragma once
// A jam bottle standing on a cell in place of a piece. It neither fills nor
// spews: it stays on its cell for the whole level.
#include "pieces/BlockInterface.h"

namespace game {

class CandyFactory : public BlockInterface {
public:
    int eventCountBorn = 0;  // board event of its creation or last hit

    void Initialize() override {
        HoldCell();
        eventCountBorn = CurrentEventCount();
    }
};

}  // namespace game
