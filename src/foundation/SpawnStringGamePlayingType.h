/*
 * Numbers the kinds from 0 without gaps beside a separate count, so a value is valid when it is at
 * least 0 and below that count.
 */
#pragma once
// Spawn kinds of the "GamePlaying" pool: the moving board actors.
#include <cstdint>

namespace game {

enum class SpawnStringGamePlayingType : int32_t {
    MovableBoardEffect = 0,
    BossCursorAppear = 1,
    BossCursor = 2,
    BossAttack = 3,
    CrowMove = 4,
    CrowBeAttacked = 5,
    CrowRemove = 6,
    MagicalCrowMove = 7,
    MagicalCrowBeAttacked = 8,
    MagicalCrowRemove = 9,
    MagicalCrowAttack = 10,
    MagicalCrowAttackedBlock = 11,
    EffectDiggingCollect = 12,
    EffectDiggingCollectTreasureG1 = 13,
    EffectDiggingCollectTreasureG2 = 14,
    EffectDiggingCollectTreasureG3 = 15,
    PocketCollect = 16,
};

// Not derived from the enum: it must stay one past PocketCollect (16 + 1), so appending a kind
// means raising it too.
inline constexpr int kSpawnStringGamePlayingTypeCount = 17;

}  // namespace game
