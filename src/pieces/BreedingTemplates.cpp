/*
 * Registers a template for each breeding effect, built in code as a single sprite on the
 * "GameEffect" layer. RegisterBreedingEffectTemplates goes through the six jam colours and then a
 * table of the other kinds, and SpriteEffect turns each pair of kind and sprite into a template.
 * It has to run before the first of these effects is spawned by name.
 */
#include "pieces/BreedingTemplates.h"

#include <string>
#include <string_view>
#include <utility>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "foundation/SpawnStringEffectType.h"
#include "pieces/PieceSpawn.h"

namespace game {
namespace {

using K = SpawnStringEffectType;

// The order must match that of the colour kinds in SpawnStringEffectType, since the loop below
// pairs them by index.
constexpr std::string_view kColourNames[6] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};

void SpriteEffect(SpawnStringEffectType kind, std::string sprite) {
    const std::string& name = PieceSpawn::EffectName(kind);
    // A kind without a name could not be found again, so it gets no template.
    if (name.empty()) return;
    // The sprite name is captured by value, because the builder can run long after this call has
    // returned.
    engine::Templates::Register(name, [sprite](engine::GameObject& root) {
        auto* r = root.AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingLayerName = "GameEffect";
    });
}

}  // namespace

void RegisterBreedingEffectTemplates() {
    for (int c = 0; c < 6; ++c) {
        const std::string colour(kColourNames[c]);
        // Counts on from the red kind: c = 2 gives JamShootRed + 2 with the sprite
        // "JamShoot_Yellow". This needs six consecutive values in the enum.
        SpriteEffect(static_cast<K>(static_cast<int>(K::JamShootRed) + c), "JamShoot_" + colour);
        SpriteEffect(static_cast<K>(static_cast<int>(K::JamSpreadRed) + c), "JamSpread_" + colour);
    }
    // Some kinds share a picture, such as the start and loop of a stun. Each still needs its own
    // row, because templates are registered by kind.
    const std::pair<K, const char*> sprites[] = {
        {K::PastryBagAction, "PastryBagAction"},
        {K::PastryBagDamaged, "PastryBagDamaged"},
        {K::PastryBagCrushed, "PastryBagCrushed"},
        {K::ThrowingChocolateDrop, "ChocolateDrop"},
        {K::ChocolateJailMake, "ChocolateJailMake"},
        {K::PastryBagStunStart, "PastryBagStun"},
        {K::PastryBagStunLoop, "PastryBagStun"},
        {K::PastryBagStunEnd, "PastryBagStunEnd"},
        {K::GreenSlimeParentBreed, "GreenSlimeBreed"},
        {K::GreenSlimePop, "GreenSlimePop"},
        {K::GreenSlimeBreedingStartT, "GreenSlimeStretch_Top"},
        {K::GreenSlimeBreedingStartB, "GreenSlimeStretch_Bottom"},
        {K::GreenSlimeBreedingStartR, "GreenSlimeStretch_Right"},
        {K::GreenSlimeBreedingStartL, "GreenSlimeStretch_Left"},
        {K::GreenSlimeBreedingEndT, "GreenSlimeStretch_Top"},
        {K::GreenSlimeBreedingEndB, "GreenSlimeStretch_Bottom"},
        {K::GreenSlimeBreedingEndR, "GreenSlimeStretch_Right"},
        {K::GreenSlimeBreedingEndL, "GreenSlimeStretch_Left"},
        {K::GreenSlimeParentDeathStart, "GreenSlimeDeath"},
        {K::GreenSlimeParentDeathLoop, "GreenSlimeDeath"},
        {K::GreenSlimeParentStunStart, "GreenSlimeStun"},
        {K::GreenSlimeParentStunLoop, "GreenSlimeStun"},
        {K::GreenSlimeParentStunEnd, "GreenSlimeStunEnd"},
    };
    for (const auto& [kind, sprite] : sprites) SpriteEffect(kind, sprite);
}

}  // namespace game
