#pragma once
// Names of the "GameEffect" pool's templates by spawn kind, and spawning by
// kind. A kind without a name gives empty text, and spawning it fails with
// the pool's error line.
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "foundation/DictEnumKeyGenericVal.h"
#include "foundation/SpawnStringEffectType.h"

namespace game {

class SpawnStringEffect {
public:
    // Filled on first use, never changed afterwards.
    static const DictEnumKeyGenericVal<std::string>& dicSpawnStringType();

    static const std::string& Get(SpawnStringEffectType kind);
    // The named template spawned from "GameEffect"; callers place, parent and
    // return it themselves.
    static engine::GameObject* GetSpawnEffectObject(SpawnStringEffectType kind);

    // Typed spawns: a colour id 0..5 or a collectible id 0..2 (hat, bag,
    // shoes) picks the kind in its run; an id outside its range logs and
    // spawns nothing. The single-kind spawns ignore their argument.
    static engine::GameObject* GetSpawnEffectObjectSimpleChipCrush(int colour);
    static engine::GameObject* GetSpawnEffectObjectSimpleBombCrush(int colour);
    static engine::GameObject* GetSpawnEffectObjectHBombCrush(int colour);
    static engine::GameObject* GetSpawnEffectObjectVBombCrush(int colour);
    static engine::GameObject* GetSpawnEffectObjectRainbowThrow(int unused = 0);
    static engine::GameObject* GetSpawnEffectObjectHBombBombMixCrush(int unused = 0);
    static engine::GameObject* GetSpawnEffectObjectVBombBombMixCrush(int unused = 0);
    static engine::GameObject* GetSpawnEffectObjectHVBombMixCrush(int unused = 0);
    static engine::GameObject* GetSpawnEffectObjectJamShoot(int colour);
    static engine::GameObject* GetSpawnEffectObjectJamSpread(int colour);
    static engine::GameObject* GetSpawnEffectObjectSmallCandyHVMixMake(int colour);
    static engine::GameObject* GetSpawnEffectObjectSmallCandyHVMixRemove(int colour);
    static engine::GameObject* GetSpawnEffectObjectSmallCandyHVMixLine(int colour);
    static engine::GameObject* GetSpawnEffectObjectSmallCandyBombMixMake(int colour);
    static engine::GameObject* GetSpawnEffectObjectSmallCandyBombMixRemove(int colour);
    static engine::GameObject* GetSpawnEffectObjectSmallCandyBombMixLine(int colour);
    static engine::GameObject* GetSpawnEffectObjectBringDownSwallow(int collectible);

private:
    static engine::GameObject* SpawnInRun(SpawnStringEffectType first, int index, int runLength, std::string_view op);
};

}  // namespace game
