#pragma once
// A cracker block of one to three hit points. It takes its whole cell and
// no hit reaches it: it stands for the whole level.
#include "pieces/BlockInterface.h"

namespace game {

class Crunky : public BlockInterface {
public:
    int eventCountBorn = 0;  // board event of its creation or last hit

    void Initialize() override {
        HoldCell();
        eventCountBorn = CurrentEventCount();
    }
};

}  // namespace game
