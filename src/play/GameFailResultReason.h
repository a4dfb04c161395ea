#pragma once
// Why a level was lost.
#include <cstdint>

namespace game {

enum class GameFailResultReason : int32_t {
    None = 0,
    ScoreNoStar = 1,
    MissionFailed = 2,
    // No shuffle could make the board playable: no continue can help.
    ShuffleLimit = 3,
};

}  // namespace game
