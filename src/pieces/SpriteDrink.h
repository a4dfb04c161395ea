#pragma once
// A carbonated drink of one colour with one to three hit points, standing on
// a cell in place of a piece. It keeps its colour and level and takes no
// hits.
#include "pieces/BlockInterface.h"

namespace game {

class SpriteDrink : public BlockInterface {
public:
    int colorID = 0;     // colour id 0..5
    int levelIndex = 0;  // hit points - 1
    int eventCountBorn = 0;

    void Initialize() override {
        HoldCell();
        eventCountBorn = CurrentEventCount();
    }
    void Initialize(int colour, int level) {
        Initialize();
        colorID = colour;
        levelIndex = level;
        blockType = ToBlockType(ToInt(IBlockType::SpriteDrink_1_HP1) + 3 * colour + level);
    }
};

}  // namespace game
