#pragma once
// A wall between two cells: along the top edge of (x, y) when h, else along
// its right edge. It cuts the straight link across it and the two diagonal
// links that pass the same edge.
#include "engine/Component.h"

namespace game {

class Wall : public engine::Component {
public:
    bool h = false;
    int x = 4;
    int y = 3;

    // Cuts the links; a wall beside a missing cell removes itself instead.
    void Initialize();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
