#pragma once
// A fruits box: a drag target standing on a cell in place of a piece. No
// hit or booster reaches it; the board's drag input removes it. No level
// places one.
#include "pieces/BlockInterface.h"

namespace game {

class FruitsBox : public BlockInterface {
public:
    static constexpr const char* kCrushTemplate = "BlockCrush";
    static constexpr float kCrushEffectTime = 1.f;

    void Initialize() override;
    // Leaves the cell with a crush effect and goes back to the "Blocks" pool.
    void RemoveBlock();
};

}  // namespace game
