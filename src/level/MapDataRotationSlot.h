#pragma once
// A rotating area: a square of `size` cells around a centre that turns a
// quarter at the end of a turn in which it was hit. An even size turns
// around the corner between cells (isGrid).
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class MapDataRotationSlot {
public:
    int centerX = 0;
    int centerY = 0;
    bool isClockwork = false;  // turns clockwise
    bool isGrid = false;       // even size
    bool isTrigger = false;
    std::vector<engine::Ref<engine::GameObject>> listEffects;
    int size = 0;

    MapDataRotationSlot(bool grid, int cx, int cy, int s, bool clockwise)
        : centerX(cx), centerY(cy), isClockwork(clockwise), isGrid(grid), size(s) {}

    void InitForGamePlay();
    void ClearEffects();
    void TurnStartGamePlay() { isTrigger = false; }
    void MoveEndGamePlay() {}
    void CheckTriggerCrushSlot(int x, int y);
    bool IsTriggerOnGamePlay() const { return isTrigger; }

    // The covered columns left .. left + size - 1 and rows top - size + 1 .. top.
    int Left() const { return centerX - size / 2; }
    int Top() const { return size / 2 + centerY - (isGrid ? 1 : 0); }
    bool FitsBoard() const;
    // Whether the turning point is a cell's middle (odd size) or a grid
    // corner (even size with isGrid): any other pairing turns cells off the grid.
    bool TurnsOnGrid() const { return (size % 2 == 0) == isGrid; }
    // "{cx}{cy}:{size}" and "C" for clockwise, else "R".
    std::string GetJsonFormat() const;
};

}  // namespace game
