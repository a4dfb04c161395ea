#pragma once
// Names of the "GamePlaying" pool's templates by spawn kind (every kind has
// one), and spawning by kind.
#include <string>

#include "engine/GameObject.h"
#include "foundation/DictEnumKeyGenericVal.h"
#include "foundation/SpawnStringGamePlayingType.h"

namespace game {

class SpawnStringGamePlaying {
public:
    // Filled on first use, never changed afterwards.
    static const DictEnumKeyGenericVal<std::string>& dicSpawnStringType();

    // Empty text for a value outside the enumeration.
    static const std::string& Get(SpawnStringGamePlayingType kind);
    // The named template spawned from "GamePlaying"; callers place, parent
    // and return it themselves.
    static engine::GameObject* GetSpawnObject(SpawnStringGamePlayingType kind);
};

}  // namespace game
