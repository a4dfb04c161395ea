/*
 * Turns a spawn kind into an object from the blocks pool, by way of a fixed table that pairs kinds
 * with template names. The typed spawns hand the first kind of a run and an id to SpawnInRun,
 * which checks the id, steps to the wanted kind and passes it to GetSpawnBlockObject. That method
 * looks the name up through Get and asks GamePools for the object. The only state kept here is the
 * lookup table, which builds itself on the first lookup and so needs no setup call.
 */
#include "foundation/SpawnStringBlock.h"

#include <utility>

#include "foundation/GamePools.h"
#include "foundation/KindRun.h"

namespace game {
namespace {

// 58 names; every other kind has none.
constexpr std::pair<SpawnStringBlockType, std::string_view> kNames[] = {
    {SpawnStringBlockType::SimpleBlockRed, "EffSimpleR"},
    {SpawnStringBlockType::SimpleBlockOrange, "EffSimpleO"},
    {SpawnStringBlockType::SimpleBlockYellow, "EffSimpleY"},
    {SpawnStringBlockType::SimpleBlockGreen, "EffSimpleG"},
    {SpawnStringBlockType::SimpleBlockBlue, "EffSimpleB"},
    {SpawnStringBlockType::SimpleBlockPurple, "EffSimpleP"},
    {SpawnStringBlockType::BombRed, "EffBombR"},
    {SpawnStringBlockType::BombOrange, "EffBombO"},
    {SpawnStringBlockType::BombYellow, "EffBombY"},
    {SpawnStringBlockType::BombGreen, "EffBombG"},
    {SpawnStringBlockType::BombBlue, "EffBombB"},
    {SpawnStringBlockType::BombPurple, "EffBombP"},
    {SpawnStringBlockType::HBombRed, "EffHBombR"},
    {SpawnStringBlockType::HBombOrange, "EffHBombO"},
    {SpawnStringBlockType::HBombYellow, "EffHBombY"},
    {SpawnStringBlockType::HBombGreen, "EffHBombG"},
    {SpawnStringBlockType::HBombBlue, "EffHBombB"},
    {SpawnStringBlockType::HBombPurple, "EffHBombP"},
    {SpawnStringBlockType::VBombRed, "EffVBombR"},
    {SpawnStringBlockType::VBombOrange, "EffVBombO"},
    {SpawnStringBlockType::VBombYellow, "EffVBombY"},
    {SpawnStringBlockType::VBombGreen, "EffVBombG"},
    {SpawnStringBlockType::VBombBlue, "EffVBombB"},
    {SpawnStringBlockType::VBombPurple, "EffVBombP"},
    {SpawnStringBlockType::RainbowBomb, "EffRainbow"},
    {SpawnStringBlockType::RainbowBombUse, "EffRainbowUse"},
    {SpawnStringBlockType::BringDownObjectHat, "BringDownObjectHat"},
    {SpawnStringBlockType::BringDownObjectBag, "BringDownObjectBag"},
    {SpawnStringBlockType::BringDownObjectShoes, "BringDownObjectShoes"},
    {SpawnStringBlockType::SimpleSimpleMixEffect, "SimpleSimpleMixEffect"},
    {SpawnStringBlockType::HVBombMixEffect, "HVBombMixEffect"},
    {SpawnStringBlockType::SimpleHBombMixEffect, "SimpleHBombMixEffect"},
    {SpawnStringBlockType::SimpleVBombMixEffect, "SimpleVBombMixEffect"},
    {SpawnStringBlockType::RainbowChipMixEffect, "RainbowChipMixEffect"},
    {SpawnStringBlockType::RainbowRainbowMixEffect, "RainbowRainbowMixEffect"},
    {SpawnStringBlockType::RainbowSimpleMixEffect, "RainbowSimpleMixEffect"},
    {SpawnStringBlockType::RainbowHBombMixEffect, "RainbowHBombMixEffect"},
    {SpawnStringBlockType::RainbowVBombMixEffect, "RainbowVBombMixEffect"},
    {SpawnStringBlockType::BombMakeRed, "EffBombMakeR"},
    {SpawnStringBlockType::BombMakeOrange, "EffBombMakeO"},
    {SpawnStringBlockType::BombMakeYellow, "EffBombMakeY"},
    {SpawnStringBlockType::BombMakeGreen, "EffBombMakeG"},
    {SpawnStringBlockType::BombMakeBlue, "EffBombMakeB"},
    {SpawnStringBlockType::BombMakePurple, "EffBombMakeP"},
    {SpawnStringBlockType::HBombMakeRed, "EffHBombMakeR"},
    {SpawnStringBlockType::HBombMakeOrange, "EffHBombMakeO"},
    {SpawnStringBlockType::HBombMakeYellow, "EffHBombMakeY"},
    {SpawnStringBlockType::HBombMakeGreen, "EffHBombMakeG"},
    {SpawnStringBlockType::HBombMakeBlue, "EffHBombMakeB"},
    {SpawnStringBlockType::HBombMakePurple, "EffHBombMakeP"},
    {SpawnStringBlockType::VBombMakeRed, "EffVBombMakeR"},
    {SpawnStringBlockType::VBombMakeOrange, "EffVBombMakeO"},
    {SpawnStringBlockType::VBombMakeYellow, "EffVBombMakeY"},
    {SpawnStringBlockType::VBombMakeGreen, "EffVBombMakeG"},
    {SpawnStringBlockType::VBombMakeBlue, "EffVBombMakeB"},
    {SpawnStringBlockType::VBombMakePurple, "EffVBombMakeP"},
    {SpawnStringBlockType::RainbowBombMake, "EffRainbowMake"},
    {SpawnStringBlockType::RainbowRainbowMixMake, "EffRainbowRainbowMixMake"},
};

}  // namespace

// The function-local static is built exactly once, even if the first calls come from several
// threads. kNames is constexpr, so a call made while another file's statics are being initialised
// also finds its data ready. A new name needs only a new row in kNames.
const DictEnumKeyGenericVal<std::string>& SpawnStringBlock::dicSpawnStringType() {
    static const auto table = DictEnumKeyGenericVal<std::string>::FromPairs(kNames);
    return table;
}

// The result is passed on unchecked, so a caller that needs a real name has to test for empty
// text.
const std::string& SpawnStringBlock::Get(SpawnStringBlockType kind) { return dicSpawnStringType().GetOrEmpty(kind); }

// The name is not tested before the pool is asked: a kind without a row reaches GamePools::Spawn
// as empty text, and the failure is reported there.
engine::GameObject* SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType kind) {
    return GamePools::Spawn(GamePools::kBlocks, Get(kind));
}

// Adds the id to the integer value of the first kind, so the kinds of a run must stay adjacent in
// the enum and in id order. Moving one would make an id spawn another template without any error.
// The range check knows only runLength, which therefore has to match the real length of the run.
engine::GameObject* SpawnStringBlock::SpawnInRun(SpawnStringBlockType first, int index, int runLength,
                                                 std::string_view op) {
    // The joined text is a temporary that lives until the call returns, long enough for the
    // string_view parameter. Id 6 for GetSpawnBlockObjectHBomb logs "FennickGame SpawnStringBlock
    // GetSpawnBlockObjectHBomb: id 6 is outside 0..5".
    const auto kind = KindInRun(first, index, runLength, "SpawnStringBlock " + std::string(op), "id");
    // A refused id gives null without asking the pool, so callers must check before they place the
    // object.
    return kind ? GetSpawnBlockObject(*kind) : nullptr;
}

// The last argument only labels the log line; it repeats the method name by hand and has to be
// changed along with it.
engine::GameObject* SpawnStringBlock::GetSpawnBlockObjectSimpleChip(int colour) {
    return SpawnInRun(SpawnStringBlockType::SimpleBlockRed, colour, 6, "GetSpawnBlockObjectSimpleChip");
}
engine::GameObject* SpawnStringBlock::GetSpawnBlockObjectSimpleBomb(int colour) {
    return SpawnInRun(SpawnStringBlockType::BombRed, colour, 6, "GetSpawnBlockObjectSimpleBomb");
}
engine::GameObject* SpawnStringBlock::GetSpawnBlockObjectHBomb(int colour) {
    return SpawnInRun(SpawnStringBlockType::HBombRed, colour, 6, "GetSpawnBlockObjectHBomb");
}
engine::GameObject* SpawnStringBlock::GetSpawnBlockObjectVBomb(int colour) {
    return SpawnInRun(SpawnStringBlockType::VBombRed, colour, 6, "GetSpawnBlockObjectVBomb");
}
// Collectibles form a run of three, so id 2 is the last accepted one and id 3 logs "outside 0..2".
engine::GameObject* SpawnStringBlock::GetSpawnBlockObjectBringDown(int collectible) {
    return SpawnInRun(SpawnStringBlockType::BringDownObjectHat, collectible, 3, "GetSpawnBlockObjectBringDown");
}
engine::GameObject* SpawnStringBlock::GetSpawnBlockObjectPlusMoveChip(int colour) {
    return SpawnInRun(SpawnStringBlockType::PlusMoveChipRed, colour, 6, "GetSpawnBlockObjectPlusMoveChip");
}
// A separate run from the finished bombs: colour 0 gives "EffBombMakeR" here but "EffBombR" from
// GetSpawnBlockObjectSimpleBomb.
engine::GameObject* SpawnStringBlock::GetSpawnBlockObjectBombMake(int colour) {
    return SpawnInRun(SpawnStringBlockType::BombMakeRed, colour, 6, "GetSpawnBlockObjectBombMake");
}
engine::GameObject* SpawnStringBlock::GetSpawnBlockObjectHBombMake(int colour) {
    return SpawnInRun(SpawnStringBlockType::HBombMakeRed, colour, 6, "GetSpawnBlockObjectHBombMake");
}
engine::GameObject* SpawnStringBlock::GetSpawnBlockObjectVBombMake(int colour) {
    return SpawnInRun(SpawnStringBlockType::VBombMakeRed, colour, 6, "GetSpawnBlockObjectVBombMake");
}

}  // namespace game
