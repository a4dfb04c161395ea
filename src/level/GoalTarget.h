#pragma once
// The goal of a level (the level record's "game_mode").
#include <cstdint>

namespace game {

enum class GoalTarget : int32_t {
    NotAssign = -1,  // the editor has not chosen a goal yet
    Score = 0,
    BringDown = 1,
    Marzipath = 2,  // open the milk road from its entry gate to its exit gate
    RescueVS = 3,   // a boss throws obstacles
    RescueMouse = 4,
    RescueGingerMan = 5,
    BonusRoulette = 6,
    BonusScore = 7,
    Jelly = 8,
    Digging = 9,
    CollectCracker = 10,
    Max = 11,
};

}  // namespace game
