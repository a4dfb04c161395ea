#pragma once
// A dig block of the digging goal (plain, with candy, a bomb or a treasure).
// It takes its whole cell and no hit reaches it: it stands for the whole
// level.
#include "pieces/BlockInterface.h"

namespace game {

class Dig : public BlockInterface {
public:
    int eventCountBorn = 0;  // board event of its creation or last hit

    void Initialize() override {
        HoldCell();
        eventCountBorn = CurrentEventCount();
    }
};

}  // namespace game
