#pragma once
// A carbonated drink of one colour with one to three hit points. The
// obstacle issue gives it its hits; until then it keeps its colour and level.
#include "pieces/BlockInterface.h"

namespace game {

class SpriteDrink : public BlockInterface {
public:
    int colorID = 0;     // colour id 0..5
    int levelIndex = 0;  // hit points - 1

    using BlockInterface::Initialize;
    void Initialize(int colour, int level) {
        colorID = colour;
        levelIndex = level;
        Initialize();
    }
};

}  // namespace game
