#pragma once
// The blank cell of a digging board: walled, uncrushable and uncontrollable
// (the board build sets that); it takes its cell and nothing hits it.
#include "pieces/BlockInterface.h"

namespace game {

class DigBlank : public BlockInterface {
public:
    int eventCountBorn = 0;

    void Initialize() override {
        HoldCell();
        eventCountBorn = CurrentEventCount();
    }
};

}  // namespace game
