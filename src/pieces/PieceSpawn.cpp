/*
 * Turns a block or effect kind into a name, spawns a pooled object under that name and gives it
 * back later. BlockName and EffectName ask the foundation's table first and fall back on a map
 * kept here; Block, Effect and their colour and position variants all go through those two. The
 * maps are built on first use and not changed afterwards, so references into them stay valid.
 * Returning an object looks its pool up by name on each call, so no pool pointer is kept between
 * calls.
 */
#include "pieces/PieceSpawn.h"

#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/Pools.h"
#include "foundation/GamePools.h"
#include "foundation/KindRun.h"
#include "foundation/SpawnStringBlock.h"
#include "foundation/SpawnStringEffect.h"

namespace game {
namespace {

// Indexed by colour id 0..5, in the same order as the colour runs of the kind enums. The letter
// becomes the last character of a name, so id 3 gives 'G'.
constexpr std::string_view kColourLetters = "ROYGBP";

// Names of the kinds the foundation's tables leave empty.
const std::unordered_map<int, std::string>& OwnBlockNames() {
    // Built by the lambda on the first call, so it is ready even when another static object asks
    // for a name during start-up.
    static const std::unordered_map<int, std::string> names = [] {
        std::unordered_map<int, std::string> n;
        using K = SpawnStringBlockType;
        n[static_cast<int>(K::SmallCandy)] = "EffSmallCandy";
        n[static_cast<int>(K::LargeCandyMixEffect)] = "LargeCandyMixEffect";
        n[static_cast<int>(K::SmallCandyMixEffect)] = "SmallCandyMixEffect";
        n[static_cast<int>(K::SmallCandyHVBombMixEffect)] = "SmallCandyHVBombMixEffect";
        n[static_cast<int>(K::SmallCandySimpleBombMixEffect)] = "SmallCandySimpleBombMixEffect";
        n[static_cast<int>(K::SmallCandyRainbowBombMixEffect)] = "SmallCandyRainbowBombMixEffect";
        n[static_cast<int>(K::SmallCandyMake)] = "EffSmallCandyMake";
        n[static_cast<int>(K::CandyAfterMixEffectBomb)] = "CandyAfterMixEffectBomb";
        n[static_cast<int>(K::CandyAfterMixEffectHVBomb)] = "CandyAfterMixEffectHVBomb";
        n[static_cast<int>(K::LargeCandyMake)] = "EffLargeCandyMake";
        n[static_cast<int>(K::SmallCandyRolling)] = "EffSmallCandyRolling";
        n[static_cast<int>(K::LargeCandyRolling)] = "EffLargeCandyRolling";
        n[static_cast<int>(K::OreoCracker)] = "EffOreoCracker";
        n[static_cast<int>(K::NumberChocolate)] = "EffNumberChocolate";
        // The six kinds must follow each other in the enum in the order of the letters: c = 2
        // names the kind two past red "EffPlusMoveY".
        for (int c = 0; c < 6; ++c)
            n[static_cast<int>(K::PlusMoveChipRed) + c] = std::string("EffPlusMove") + kColourLetters[c];
        return n;
    }();
    return names;
}

const std::unordered_map<int, std::string>& OwnEffectNames() {
    static const std::unordered_map<int, std::string> names = [] {
        std::unordered_map<int, std::string> n;
        using K = SpawnStringEffectType;
        n[static_cast<int>(K::ChameleonChipIdle)] = "EffChameleonIdle";
        n[static_cast<int>(K::ChameleonChipAction)] = "EffChameleonAction";
        n[static_cast<int>(K::CandyCrush)] = "EffCandyCrush";
        n[static_cast<int>(K::LargeCandyCrush)] = "EffLargeCandyCrush";
        n[static_cast<int>(K::RescueFriendCrush)] = "EffRescueFriendCrush";
        n[static_cast<int>(K::RescueFriendCollect)] = "EffRescueFriendCollect";
        n[static_cast<int>(K::PocketCollectFinish)] = "EffPocketCollectFinish";
        n[static_cast<int>(K::PocketGoalInTop)] = "EffPocketGoalInTop";
        n[static_cast<int>(K::PocketGoalInBottom)] = "EffPocketGoalInBottom";
        n[static_cast<int>(K::PocketGoalInRight)] = "EffPocketGoalInRight";
        n[static_cast<int>(K::PocketGoalInLeft)] = "EffPocketGoalInLeft";
        // Each run is filled by its distance from its red kind. A kind inserted in the middle of a
        // run would shift the names of the colours after it.
        for (int c = 0; c < 6; ++c) {
            n[static_cast<int>(K::SmallCandyHVMixMakeRed) + c] =
                std::string("EffSmallCandyHVMixMake") + kColourLetters[c];
            n[static_cast<int>(K::SmallCandyHVMixLineRed) + c] =
                std::string("EffSmallCandyHVMixLine") + kColourLetters[c];
            n[static_cast<int>(K::SmallCandyBombMixMakeRed) + c] =
                std::string("EffSmallCandyBombMixMake") + kColourLetters[c];
            n[static_cast<int>(K::SmallCandyBombMixLineRed) + c] =
                std::string("EffSmallCandyBombMixLine") + kColourLetters[c];
        }
        for (int c = 0; c < 6; ++c) {
            n[static_cast<int>(K::SmallCandyBombMixRemoveRed) + c] =
                std::string("EffSmallCandyBombMixRemove") + kColourLetters[c];
            n[static_cast<int>(K::SmallCandyHVMixRemoveRed) + c] =
                std::string("EffSmallCandyHVMixRemove") + kColourLetters[c];
        }
        // Breeding obstacles: jam runs (purple has its shared name), pastry
        // bags and green slime.
        for (int c = 0; c < 5; ++c) {
            // The loop above ends at 4, so the last names written here are "EffJamShootB" and
            // "EffJamSpreadB" for blue.
            n[static_cast<int>(K::JamShootRed) + c] = std::string("EffJamShoot") + kColourLetters[c];
            n[static_cast<int>(K::JamSpreadRed) + c] = std::string("EffJamSpread") + kColourLetters[c];
        }
        // These kinds have no colour run to count through, so each is paired with its name by
        // hand; a new kind needs its own entry here.
        for (auto [kind, name] : std::initializer_list<std::pair<K, const char*>>{
                 {K::PastryBagAction, "EffPastryBagAction"},
                 {K::PastryBagDamaged, "EffPastryBagDamaged"},
                 {K::PastryBagCrushed, "EffPastryBagCrushed"},
                 {K::ThrowingChocolateDrop, "EffThrowingChocolateDrop"},
                 {K::PastryBagStunStart, "EffPastryBagStunStart"},
                 {K::PastryBagStunLoop, "EffPastryBagStunLoop"},
                 {K::PastryBagStunEnd, "EffPastryBagStunEnd"},
                 {K::GreenSlimeParentBreed, "EffGreenSlimeParentBreed"},
                 {K::GreenSlimePop, "EffGreenSlimePop"},
                 {K::GreenSlimeBreedingStartT, "EffGreenSlimeBreedingStartT"},
                 {K::GreenSlimeBreedingStartB, "EffGreenSlimeBreedingStartB"},
                 {K::GreenSlimeBreedingStartR, "EffGreenSlimeBreedingStartR"},
                 {K::GreenSlimeBreedingStartL, "EffGreenSlimeBreedingStartL"},
                 {K::GreenSlimeBreedingEndT, "EffGreenSlimeBreedingEndT"},
                 {K::GreenSlimeBreedingEndB, "EffGreenSlimeBreedingEndB"},
                 {K::GreenSlimeBreedingEndR, "EffGreenSlimeBreedingEndR"},
                 {K::GreenSlimeBreedingEndL, "EffGreenSlimeBreedingEndL"},
                 {K::GreenSlimeParentDeathStart, "EffGreenSlimeParentDeathStart"},
                 {K::GreenSlimeParentDeathLoop, "EffGreenSlimeParentDeathLoop"},
                 {K::GreenSlimeParentStunStart, "EffGreenSlimeParentStunStart"},
                 {K::GreenSlimeParentStunLoop, "EffGreenSlimeParentStunLoop"},
                 {K::GreenSlimeParentStunEnd, "EffGreenSlimeParentStunEnd"},
             })
            n[static_cast<int>(kind)] = name;
        return n;
    }();
    return names;
}

// A shared name wins whenever it is not empty, so an entry in the own map takes effect only where
// the foundation has none. A kind in neither place gives an empty string rather than an error. The
// result is a reference to one of the three strings, not a copy.
template <class Kind>
const std::string& Lookup(const std::string& shared, const std::unordered_map<int, std::string>& own, Kind kind) {
    if (!shared.empty()) return shared;
    // Returned by reference, so the empty answer has to outlive the call.
    static const std::string none;
    auto it = own.find(static_cast<int>(kind));
    return it != own.end() ? it->second : none;
}

// Does nothing without a pool or an object, so a caller may pass on the null of a failed spawn.
// The IsSpawned test also makes a second return of the same object harmless once the first has
// gone through.
void Despawn(engine::Pool* pool, engine::GameObject* obj, float delay) {
    if (!pool || !obj || !pool->IsSpawned(obj)) return;
    // Zero and negative delays both take the immediate call.
    if (delay > 0)
        pool->Despawn(obj, delay);
    else
        pool->Despawn(obj);
}

// Asks the current world every time, so a change of world is followed. Without a world the result
// is null, which Despawn accepts.
engine::Pool* FindPool(std::string_view name) {
    engine::World* world = engine::World::Current();
    return world ? world->pools().Find(name) : nullptr;
}

}  // namespace

// Template registration uses this same function, so the name a piece is registered under and the
// name it is spawned by cannot drift apart.
const std::string& PieceSpawn::BlockName(SpawnStringBlockType kind) {
    return Lookup(SpawnStringBlock::Get(kind), OwnBlockNames(), kind);
}

const std::string& PieceSpawn::EffectName(SpawnStringEffectType kind) {
    return Lookup(SpawnStringEffect::Get(kind), OwnEffectNames(), kind);
}

engine::GameObject* PieceSpawn::Block(SpawnStringBlockType kind) {
    return GamePools::Spawn(GamePools::kBlocks, BlockName(kind));
}

engine::GameObject* PieceSpawn::Effect(SpawnStringEffectType kind) {
    return GamePools::Spawn(GamePools::kGameEffect, EffectName(kind));
}

// The return is scheduled at once when life is above 0, so the caller need not keep the pointer.
// With a life of 0 or less the caller has to call DespawnEffect itself.
engine::GameObject* PieceSpawn::EffectAt(SpawnStringEffectType kind, engine::Vector3 position, float life) {
    engine::GameObject* effect = Effect(kind);
    if (!effect) return nullptr;
    effect->transform().SetPosition(position);
    if (life > 0) DespawnEffect(effect, life);
    return effect;
}

// KindInRun checks the colour against a run of six before stepping: colour 4 gives the kind four
// past `first`. `first` must therefore be the red kind of a run, since the step is counted from
// it.
engine::GameObject* PieceSpawn::BlockOfColour(SpawnStringBlockType first, int colour) {
    const auto kind = KindInRun(first, colour, 6, "PieceSpawn BlockOfColour", "colour");
    return kind ? Block(*kind) : nullptr;
}

engine::GameObject* PieceSpawn::EffectOfColour(SpawnStringEffectType first, int colour) {
    const auto kind = KindInRun(first, colour, 6, "PieceSpawn EffectOfColour", "colour");
    return kind ? Effect(*kind) : nullptr;
}

// Has to name the pool that Block spawns from; an effect passed here is not spawned in that pool
// and so stays where it is.
void PieceSpawn::DespawnBlock(engine::GameObject* obj, float delay) {
    Despawn(FindPool(GamePools::kBlocks), obj, delay);
}

void PieceSpawn::DespawnEffect(engine::GameObject* obj, float delay) {
    Despawn(FindPool(GamePools::kGameEffect), obj, delay);
}

}  // namespace game
