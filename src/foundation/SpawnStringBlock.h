#pragma once
// Names of the "Blocks" pool's templates by spawn kind, and spawning by kind.
// A kind without a name gives empty text, and spawning it fails with the
// pool's error line.
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "foundation/DictEnumKeyGenericVal.h"
#include "foundation/SpawnStringBlockType.h"

namespace game {

class SpawnStringBlock {
public:
    // Filled on first use, never changed afterwards.
    static const DictEnumKeyGenericVal<std::string>& dicSpawnStringType();

    static const std::string& Get(SpawnStringBlockType kind);
    // The named template spawned from "Blocks"; callers place, parent and
    // return it themselves.
    static engine::GameObject* GetSpawnBlockObject(SpawnStringBlockType kind);

    // Typed spawns: a colour id 0..5 or a collectible id 0..2 (hat, bag,
    // shoes) picks the kind in its run; an id outside its range logs and
    // spawns nothing.
    static engine::GameObject* GetSpawnBlockObjectSimpleChip(int colour);
    static engine::GameObject* GetSpawnBlockObjectSimpleBomb(int colour);
    static engine::GameObject* GetSpawnBlockObjectHBomb(int colour);
    static engine::GameObject* GetSpawnBlockObjectVBomb(int colour);
    static engine::GameObject* GetSpawnBlockObjectBringDown(int collectible);
    static engine::GameObject* GetSpawnBlockObjectPlusMoveChip(int colour);
    static engine::GameObject* GetSpawnBlockObjectBombMake(int colour);
    static engine::GameObject* GetSpawnBlockObjectHBombMake(int colour);
    static engine::GameObject* GetSpawnBlockObjectVBombMake(int colour);

private:
    static engine::GameObject* SpawnInRun(SpawnStringBlockType first, int index, int runLength, std::string_view op);
};

}  // namespace game
