#pragma once
// A milk carton standing on a cell in place of a piece. Every hit, however
// many reach it in one board event, raises the cracker milk by one row; when
// the milk reaches its target every carton and cow bell leaves the board and
// the generators may make crackers.
#include "pieces/BlockInterface.h"

namespace game {

class MilkCarton : public BlockInterface {
public:
    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override { HoldCell(); }
    void BlockCrush(int fromCrushId, int subId) override;
    // The common removal, at once.
    void DestroyMilkCarton() { RemoveFromCell(); }
};

}  // namespace game
