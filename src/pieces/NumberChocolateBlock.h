#pragma once
// A numbered chocolate block: it turns into its piece when the chocolate
// numbered one lower is destroyed. The obstacle issue gives it that turn;
// until then it keeps its colour and number and stands on its cell.
#include "pieces/BlockInterface.h"

namespace game {

class NumberChocolateBlock : public BlockInterface {
public:
    int colorID = 0;
    int inOrder = 0;  // 1..9

    using BlockInterface::Initialize;
    void Initialize(int colour, int order) {
        colorID = colour;
        inOrder = order;
        Initialize();
    }
    // Turns the block into its piece when order is its own number.
    void ActiveNumberChocolate(int /*order*/) {}
};

}  // namespace game
