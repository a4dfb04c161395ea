/*
 * Turns a spawn kind into an effect object from the game effect pool, using a fixed table of
 * template names. There are two routes in: effects that vary by colour or collectible go through
 * SpawnInRun, which checks the id and works out the kind, while effects with a single template
 * name their kind directly. Both end in GetSpawnEffectObject, which looks the name up and asks
 * GamePools for the object. The range check and the name table are independent, so an id can be in
 * range and its kind still have no name.
 */
#include "foundation/SpawnStringEffect.h"

#include <utility>

#include "foundation/GamePools.h"
#include "foundation/KindRun.h"

namespace game {
namespace {

// 66 names; every other kind has none.
constexpr std::pair<SpawnStringEffectType, std::string_view> kNames[] = {
    {SpawnStringEffectType::SimpleChipCrushRed, "EffSimpleRemoveR"},
    {SpawnStringEffectType::SimpleChipCrushOrange, "EffSimpleRemoveO"},
    {SpawnStringEffectType::SimpleChipCrushYellow, "EffSimpleRemoveY"},
    {SpawnStringEffectType::SimpleChipCrushGreen, "EffSimpleRemoveG"},
    {SpawnStringEffectType::SimpleChipCrushBlue, "EffSimpleRemoveB"},
    {SpawnStringEffectType::SimpleChipCrushPurple, "EffSimpleRemoveP"},
    {SpawnStringEffectType::BombCrushRed, "EffBombRemoveR"},
    {SpawnStringEffectType::BombCrushOrange, "EffBombRemoveO"},
    {SpawnStringEffectType::BombCrushYellow, "EffBombRemoveY"},
    {SpawnStringEffectType::BombCrushGreen, "EffBombRemoveG"},
    {SpawnStringEffectType::BombCrushBlue, "EffBombRemoveB"},
    {SpawnStringEffectType::BombCrushPurple, "EffBombRemoveP"},
    {SpawnStringEffectType::HBombCrushRed, "EffHBombRemoveR"},
    {SpawnStringEffectType::HBombCrushOrange, "EffHBombRemoveO"},
    {SpawnStringEffectType::HBombCrushYellow, "EffHBombRemoveY"},
    {SpawnStringEffectType::HBombCrushGreen, "EffHBombRemoveG"},
    {SpawnStringEffectType::HBombCrushBlue, "EffHBombRemoveB"},
    {SpawnStringEffectType::HBombCrushPurple, "EffHBombRemoveP"},
    {SpawnStringEffectType::VBombCrushRed, "EffVBombRemoveR"},
    {SpawnStringEffectType::VBombCrushOrange, "EffVBombRemoveO"},
    {SpawnStringEffectType::VBombCrushYellow, "EffVBombRemoveY"},
    {SpawnStringEffectType::VBombCrushGreen, "EffVBombRemoveG"},
    {SpawnStringEffectType::VBombCrushBlue, "EffVBombRemoveB"},
    {SpawnStringEffectType::VBombCrushPurple, "EffVBombRemoveP"},
    {SpawnStringEffectType::RainbowThrow, "EffRainbowThrow"},
    {SpawnStringEffectType::BombBombMixCrush, "EffBombBombMix"},
    {SpawnStringEffectType::HBombBombMixCrush, "EffHBombBombMix"},
    {SpawnStringEffectType::VBombBombMixCrush, "EffVBombBombMix"},
    {SpawnStringEffectType::HVBombMixCrush, "EffHVBombMix"},
    {SpawnStringEffectType::RainbowRainbowMixRemove, "EffRainbowRainbowMixRemove"},
    {SpawnStringEffectType::JamShootPurple, "Eff_jam_yellow_attack"},
    {SpawnStringEffectType::JamSpreadPurple, "Eff_jam_yellow_damage"},
    {SpawnStringEffectType::ScoreEffect, "ScoreEffect"},
    {SpawnStringEffectType::BringDownEffectLight, "Eff_bd_light"},
    {SpawnStringEffectType::BringDownEffectSwallowHat, "Obstacle_bd_cap"},
    {SpawnStringEffectType::BringDownEffectSwallowBag, "Obstacle_bd_bag"},
    {SpawnStringEffectType::BringDownEffectSwallowShoes, "Obstacle_bd_shoes"},
    {SpawnStringEffectType::BringDownEffectTrail, "Eff_bd_taillight"},
    {SpawnStringEffectType::BringDownUIEffectDecrease, "Eff_Collect_Obastacle"},
    {SpawnStringEffectType::CandyCollectTailRed, "Eff_Collect_Red"},
    {SpawnStringEffectType::CandyCollectTailOrange, "Eff_Collect_Orange"},
    {SpawnStringEffectType::CandyCollectTailYellow, "Eff_Collect_Yellow"},
    {SpawnStringEffectType::CandyCollectTailGreen, "Eff_Collect_Green"},
    {SpawnStringEffectType::CandyCollectTailBlue, "Eff_Collect_Blue"},
    {SpawnStringEffectType::CandyCollectTailPurple, "Eff_Collect_Purple"},
    {SpawnStringEffectType::CandyCollectTailBlockRed, "Eff_Collect_block_Red"},
    {SpawnStringEffectType::CandyCollectTailBlockOrange, "Eff_Collect_block_Orange"},
    {SpawnStringEffectType::CandyCollectTailBlockYellow, "Eff_Collect_block_Yellow"},
    {SpawnStringEffectType::CandyCollectTailBlockGreen, "Eff_Collect_block_Green"},
    {SpawnStringEffectType::CandyCollectTailBlockBlue, "Eff_Collect_block_Blue"},
    {SpawnStringEffectType::CandyCollectTailBlockPurple, "Eff_Collect_block_Purple"},
    {SpawnStringEffectType::CollectMakeRainbowBlock, "CollectMakeSpecialRainbowBlock"},
    {SpawnStringEffectType::TextEffect5Move, "Eff_txt_5move"},
    {SpawnStringEffectType::TextEffectShuffle, "Eff_txt_shuffle"},
    {SpawnStringEffectType::TextEffectSweetParty, "Eff_txt_sweet_party"},
    {SpawnStringEffectType::JellyLayerMake, "Eff_Jam_make"},
    {SpawnStringEffectType::ChocolateJailMake, "Obstacle_chocolatejail_make"},
    {SpawnStringEffectType::CollectBonusReward, "Eff_gauge_item"},
    {SpawnStringEffectType::SuccessBuyMove, "Eff_Success_Buy_Move"},
    {SpawnStringEffectType::SuccessBuyMagicHammer, "Eff_Success_Buy_magic_hammer"},
    {SpawnStringEffectType::SuccessBuyCandyPack, "Eff_Success_Buy_candy_pack"},
    {SpawnStringEffectType::SuccessBuyBoosterHBomb, "Eff_Success_Buy_H_Bomb"},
    {SpawnStringEffectType::SuccessBuyBoosterVBomb, "Eff_Success_Buy_V_Bomb"},
    {SpawnStringEffectType::TextEffectAddStuffs, "Eff_text_add_stuffs"},
    {SpawnStringEffectType::UIEffectAddMove, "Eff_move_booster"},
    {SpawnStringEffectType::RainbowIdleAnimation, "Eff_Rainbow_idle"},
};

}  // namespace

// Built from kNames by whichever call comes first and shared by all later ones; the language
// guarantees a single construction even with several threads. Callers get a const reference to a
// static, so it stays valid until the program shuts down.
const DictEnumKeyGenericVal<std::string>& SpawnStringEffect::dicSpawnStringType() {
    static const auto table = DictEnumKeyGenericVal<std::string>::FromPairs(kNames);
    return table;
}

// Whether a kind has a template can be told from this without spawning: the text is empty exactly
// when there is no name to use.
const std::string& SpawnStringEffect::Get(SpawnStringEffectType kind) { return dicSpawnStringType().GetOrEmpty(kind); }

// Every spawn in this class ends here, so this is the one place that ties effect kinds to their
// pool. The name goes to the pool as it is, even when empty.
engine::GameObject* SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType kind) {
    return GamePools::Spawn(GamePools::kGameEffect, Get(kind));
}

// Works on enum values, not on rows of kNames: the row order is free, but the enum must keep each
// run consecutive and in id order. With BombCrushRed as the first kind, index 0 adds nothing and
// gives "EffBombRemoveR", and index 5 is the last one accepted for a length of 6.
engine::GameObject* SpawnStringEffect::SpawnInRun(SpawnStringEffectType first, int index, int runLength,
                                                  std::string_view op) {
    // op is turned into a std::string because a string and a string_view cannot be joined with +
    // directly. The prefix is built before the range check, so this happens on successful calls
    // too. Colour -1 for GetSpawnEffectObjectHBombCrush logs "FennickGame SpawnStringEffect
    // GetSpawnEffectObjectHBombCrush: id -1 is outside 0..5".
    const auto kind = KindInRun(first, index, runLength, "SpawnStringEffect " + std::string(op), "id");
    // The optional is tested before it is read; an empty one means the id was already logged, so
    // null is returned with no pool call.
    return kind ? GetSpawnEffectObject(*kind) : nullptr;
}

// The first kind and the length 6 belong together: a longer length would let ids run on into
// whatever kinds follow the run in the enum.
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectSimpleChipCrush(int colour) {
    return SpawnInRun(SpawnStringEffectType::SimpleChipCrushRed, colour, 6, "GetSpawnEffectObjectSimpleChipCrush");
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectSimpleBombCrush(int colour) {
    return SpawnInRun(SpawnStringEffectType::BombCrushRed, colour, 6, "GetSpawnEffectObjectSimpleBombCrush");
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectHBombCrush(int colour) {
    return SpawnInRun(SpawnStringEffectType::HBombCrushRed, colour, 6, "GetSpawnEffectObjectHBombCrush");
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectVBombCrush(int colour) {
    return SpawnInRun(SpawnStringEffectType::VBombCrushRed, colour, 6, "GetSpawnEffectObjectVBombCrush");
}
// The first kind serves only as the integer base of the run and needs no row in kNames for the
// other ids to work. Names are found by kind alone, so colour words inside a template name play no
// part in the choice.
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectJamShoot(int colour) {
    return SpawnInRun(SpawnStringEffectType::JamShootRed, colour, 6, "GetSpawnEffectObjectJamShoot");
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectJamSpread(int colour) {
    return SpawnInRun(SpawnStringEffectType::JamSpreadRed, colour, 6, "GetSpawnEffectObjectJamSpread");
}
// Make, Remove and Line each start from their own first kind. Nothing here links the three, so a
// caller that wants more than one of them makes separate calls with the same colour.
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectSmallCandyHVMixMake(int colour) {
    return SpawnInRun(SpawnStringEffectType::SmallCandyHVMixMakeRed, colour, 6,
                      "GetSpawnEffectObjectSmallCandyHVMixMake");
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectSmallCandyHVMixRemove(int colour) {
    return SpawnInRun(SpawnStringEffectType::SmallCandyHVMixRemoveRed, colour, 6,
                      "GetSpawnEffectObjectSmallCandyHVMixRemove");
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectSmallCandyHVMixLine(int colour) {
    return SpawnInRun(SpawnStringEffectType::SmallCandyHVMixLineRed, colour, 6,
                      "GetSpawnEffectObjectSmallCandyHVMixLine");
}
// Follows the same pattern as the HV mix, but with its own first kinds, so a change to one family
// of runs does not carry over to the other.
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixMake(int colour) {
    return SpawnInRun(SpawnStringEffectType::SmallCandyBombMixMakeRed, colour, 6,
                      "GetSpawnEffectObjectSmallCandyBombMixMake");
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixRemove(int colour) {
    return SpawnInRun(SpawnStringEffectType::SmallCandyBombMixRemoveRed, colour, 6,
                      "GetSpawnEffectObjectSmallCandyBombMixRemove");
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixLine(int colour) {
    return SpawnInRun(SpawnStringEffectType::SmallCandyBombMixLineRed, colour, 6,
                      "GetSpawnEffectObjectSmallCandyBombMixLine");
}
// Takes the same collectible ids as SpawnStringBlock::GetSpawnBlockObjectBringDown, and the two
// runs must keep the same order. Id 1 gives "Obstacle_bd_bag" here and "BringDownObjectBag" there.
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectBringDownSwallow(int collectible) {
    return SpawnInRun(SpawnStringEffectType::BringDownEffectSwallowHat, collectible, 3,
                      "GetSpawnEffectObjectBringDownSwallow");
}
// The argument is unnamed because one template serves every colour. With no id to check, no value
// passed here can cause a range error, and the int parameter keeps the signature the same as that
// of the coloured spawns.
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectRainbowThrow(int) {
    return GetSpawnEffectObject(SpawnStringEffectType::RainbowThrow);
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectHBombBombMixCrush(int) {
    return GetSpawnEffectObject(SpawnStringEffectType::HBombBombMixCrush);
}
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectVBombBombMixCrush(int) {
    return GetSpawnEffectObject(SpawnStringEffectType::VBombBombMixCrush);
}
// Goes straight to the fixed kind, past SpawnInRun, so it always asks the pool for "EffHVBombMix".
engine::GameObject* SpawnStringEffect::GetSpawnEffectObjectHVBombMixCrush(int) {
    return GetSpawnEffectObject(SpawnStringEffectType::HVBombMixCrush);
}

}  // namespace game
