#pragma once
// Spawning and returning the pooled objects of the pieces. Names come from
// the foundation's name tables; the kinds those tables leave without a name
// (the candy, the extra-move pieces, the cracker, the numbered chocolate,
// some creation and crush effects) get theirs here, and their templates are
// registered under them.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "foundation/SpawnStringBlockType.h"
#include "foundation/SpawnStringEffectType.h"

namespace game {

class PieceSpawn {
public:
    static const std::string& BlockName(SpawnStringBlockType kind);
    static const std::string& EffectName(SpawnStringEffectType kind);

    // Spawned from "Blocks" / "GameEffect"; null with the pool's log line
    // when that fails.
    static engine::GameObject* Block(SpawnStringBlockType kind);
    static engine::GameObject* Effect(SpawnStringEffectType kind);
    // An effect placed at `position` and given back after `life` seconds
    // (kept when life is 0 or less); null when none spawned.
    static engine::GameObject* EffectAt(SpawnStringEffectType kind, engine::Vector3 position, float life);
    // The kind `colour` steps into a colour run (colour id 0..5); null
    // (with a log line) for a colour outside the run.
    static engine::GameObject* BlockOfColour(SpawnStringBlockType first, int colour);
    static engine::GameObject* EffectOfColour(SpawnStringEffectType first, int colour);

    // Back to the pool when it is still spawned there (now, or after delay
    // seconds of game time); anything else is left alone.
    static void DespawnBlock(engine::GameObject* obj, float delay = 0);
    static void DespawnEffect(engine::GameObject* obj, float delay = 0);
};

}  // namespace game
