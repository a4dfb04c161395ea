/*
 * Maps the kinds of the game playing pool to template names and spawns objects by kind. A request
 * goes from GetSpawnObject through Get to the table, and the name found goes to GamePools. Callers
 * pass the exact kind, so there is no id to check and no step through a run.
 */
#include "foundation/SpawnStringGamePlaying.h"

#include <string_view>
#include <utility>

#include "foundation/GamePools.h"

namespace game {
namespace {

// Rows are matched by kind, so their order is free. The names must equal those of the pool's
// templates.
constexpr std::pair<SpawnStringGamePlayingType, std::string_view> kNames[] = {
    {SpawnStringGamePlayingType::MovableBoardEffect, "Eff_board_light_04"},
    {SpawnStringGamePlayingType::BossCursorAppear, "Eff_Boss_stick_appear"},
    {SpawnStringGamePlayingType::BossCursor, "Eff_Boss_stick"},
    {SpawnStringGamePlayingType::BossAttack, "Eff_witch_hit"},
    {SpawnStringGamePlayingType::CrowMove, "Eff_Crow_move"},
    {SpawnStringGamePlayingType::CrowBeAttacked, "Eff_Crow_attack"},
    {SpawnStringGamePlayingType::CrowRemove, "Eff_Crow_remove"},
    {SpawnStringGamePlayingType::MagicalCrowMove, "Eff_MC_move"},
    {SpawnStringGamePlayingType::MagicalCrowBeAttacked, "Eff_MC_attack"},
    {SpawnStringGamePlayingType::MagicalCrowRemove, "Eff_MC_remove"},
    {SpawnStringGamePlayingType::MagicalCrowAttack, "Eff_MC_hit"},
    {SpawnStringGamePlayingType::MagicalCrowAttackedBlock, "Eff_MC_magic"},
    {SpawnStringGamePlayingType::EffectDiggingCollect, "Effect_Digging_Collect"},
    {SpawnStringGamePlayingType::EffectDiggingCollectTreasureG1, "Effect_Digging_Collect_Treasure_G1"},
    {SpawnStringGamePlayingType::EffectDiggingCollectTreasureG2, "Effect_Digging_Collect_Treasure_G2"},
    {SpawnStringGamePlayingType::EffectDiggingCollectTreasureG3, "Effect_Digging_Collect_Treasure_G3"},
    {SpawnStringGamePlayingType::PocketCollect, "Obstacle_Pocket_collect_02"},
};

}  // namespace

// Copies the rows into the lookup table once, on the first call.
const DictEnumKeyGenericVal<std::string>& SpawnStringGamePlaying::dicSpawnStringType() {
    static const auto table = DictEnumKeyGenericVal<std::string>::FromPairs(kNames);
    return table;
}

// A kind added to the enum gives empty text until it has a row in kNames.
const std::string& SpawnStringGamePlaying::Get(SpawnStringGamePlayingType kind) { return dicSpawnStringType().GetOrEmpty(kind); }

// Returns the pool's result unchanged.
engine::GameObject* SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType kind) {
    return GamePools::Spawn(GamePools::kGamePlaying, Get(kind));
}

}  // namespace game
