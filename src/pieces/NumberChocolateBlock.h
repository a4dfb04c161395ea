#pragma once
// A numbered chocolate block standing on a cell in place of a piece: it
// turns into its piece when the chocolate numbered one lower is destroyed.
// That turn is not built yet; the block keeps its colour and number.
#include "pieces/BlockInterface.h"

namespace game {

class NumberChocolateBlock : public BlockInterface {
public:
    int colorID = 0;
    int inOrder = 0;  // 1..9

    void Initialize() override { HoldCell(); }
    void Initialize(int colour, int order) {
        Initialize();
        colorID = colour;
        inOrder = order;
        blockType = ToBlockType(ToInt(IBlockType::NumberChocolate_1) + colour);
    }
    // Turns the block into its piece when order is its own number.
    void ActiveNumberChocolate(int /*order*/) {}
};

}  // namespace game
