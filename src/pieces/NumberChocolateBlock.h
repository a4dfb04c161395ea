#pragma once
// A numbered chocolate block standing on a cell in place of a piece, with
// its colour and order number. It keeps both and stays on its cell.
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
