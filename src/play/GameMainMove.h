#pragma once
// One possible swap of two neighbouring cells with its rating and the better
// of its two matches. Reached as GameMain::Move.
#include <optional>

#include "play/GameMainSolution.h"

namespace game {

struct GameMainMove {
    int fromX = 0;
    int fromY = 0;
    int potencial = 0;
    std::optional<GameMainSolution> solution;  // none for a pair of specials that mix
    int toX = 0;
    int toY = 0;
};

}  // namespace game
