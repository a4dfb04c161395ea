#pragma once
// A moving area: a block of cells that shuttles between its start and its
// target. A corner (x, y) is the area's top-left cell: the area covers
// columns x .. x + width - 1 and rows y - height + 1 .. y.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class MapDataMovingSlot {
public:
    bool isTrigger = false;  // a crush hit the area this turn
    std::vector<engine::Ref<engine::GameObject>> listEffects;  // outline shown in play
    int startX = 0;
    int startY = 0;
    int targetX = 0;
    int targetY = 0;
    int width = 0;
    int height = 0;
    bool isMoveReverse = false;  // the area stands at its target

    MapDataMovingSlot(int sx, int sy, int tx, int ty, int w, int h)
        : startX(sx), startY(sy), targetX(tx), targetY(ty), width(w), height(h) {}

    void InitForGamePlay();
    // Every effect still alive goes back to the board-actors pool.
    void ClearEffects();
    void TurnStartGamePlay() { isTrigger = false; }
    void MoveEndGamePlay() { isMoveReverse = !isMoveReverse; }
    void CheckTriggerCrushSlot(int x, int y);
    bool IsTriggerOnGamePlay() const { return isTrigger; }

    // True when the area lies inside a 9 by 9 board at both places.
    bool FitsBoard() const;
    // "{sx}{sy}{tx}{ty}:{w}{h}"
    std::string GetJsonFormat() const;
};

}  // namespace game
