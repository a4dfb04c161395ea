#pragma once
// Why a level was lost.
#include <cstdint>

namespace game {

enum class GameFailResultReason : int32_t {
    None = 0,
    ScoreNoStar = 1,
    MissionFailed = 2,
};

}  // namespace game
