#pragma once
// Whose turn it is; level play keeps it at Player.
#include <cstdint>

namespace game {

enum class VSTurn : int32_t {
    Player = 0,
    CPU = 1,
};

}  // namespace game
