#pragma once
// One match through one cell, as the board's match analysis reports it;
// level play executes it and ranks moves by it. Reached as GameMain::Solution.
#include <array>

namespace game {

struct GameMainSolution {
    int color = 0;
    int count = 0;             // pieces of the shape, the cell counted once
    bool h = false;            // a horizontal line of three or more passes the cell
    int itemBlock33Count = 0;  // 1 for a cross, L or T
    int itemBlock41Count = 0;  // axes with exactly 3 others: lines of four
    int itemBlock51Count = 0;  // axes with 4 or more others: lines of five
    int negH = 0;
    int negV = 0;
    int posH = 0;
    int posV = 0;
    int potential = 0;  // weight of the shape, for ranking moves
    bool v = false;
    int x = 0;
    int y = 0;
    // Filled only for the move finder's rating.
    int aiBackStoneCount = 0;
    int aiBackStoneNullCount = 0;
    int aiBackStoneIncludeRescueGingerManCount = 0;
    // The analysis knows no 2 by 2 shape; these stay at their start values.
    int boxCombinationCount = 0;
    std::array<bool, 4> boxCombinationPos{};

    bool operator==(const GameMainSolution&) const = default;
};

}  // namespace game
