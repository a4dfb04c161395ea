#pragma once
// The game's three named pools in the current world's pool registry:
// "Blocks" (pieces and the effects of piece creation and special
// combinations), "GameEffect" (crush, collect, text, purchase and obstacle
// effects) and "GamePlaying" (moving board actors). The pool scene registers
// them; until it has, the accessors give null with a log line, so callers
// that may run earlier ask IsEnable... first.
#include <string_view>

#include "engine/Pools.h"

namespace game {

class GamePools {
public:
    static constexpr std::string_view kBlocks = "Blocks";
    static constexpr std::string_view kGameEffect = "GameEffect";
    static constexpr std::string_view kGamePlaying = "GamePlaying";

    static engine::Pool* PoolGameBlocks() { return Get(kBlocks); }
    static engine::Pool* PoolGameEffect() { return Get(kGameEffect); }
    static engine::Pool* PoolGamePlaying() { return Get(kGamePlaying); }

    static bool IsEnablePoolGameBlocks() { return IsEnable(kBlocks); }
    static bool IsEnablePoolGameEffect() { return IsEnable(kGameEffect); }

    // Spawns the template from the named pool; null, with the pool's (or a
    // missing pool's) error line, when that fails.
    static engine::GameObject* Spawn(std::string_view pool, std::string_view templateName);

private:
    static engine::Pool* Get(std::string_view name);
    static bool IsEnable(std::string_view name);
};

}  // namespace game
