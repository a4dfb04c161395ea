/*
 * Registers a builder by name for each yarn and ribbon object, picture and effect and for the
 * portal marks, so that later code can create them by name. The helpers store small builders that
 * put one sprite on an empty root; the two obstacles also get their behaviour component with its
 * block type. The returned list holds the names of obstacles and pictures, while effects are
 * registered under the names PieceSpawn keeps for their kinds and are not listed.
 */
#include "pieces/ChainedObstacleTemplates.h"

#include <array>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "foundation/SpawnStringEffectType.h"
#include "level/IBlockType.h"
#include "pieces/PieceSpawn.h"
#include "pieces/Ribbon.h"
#include "pieces/Yarn.h"

namespace game {
namespace {

constexpr std::array<const char*, 6> kColourNames = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
// Letters and names are read with the same index, so both arrays must keep the same order.
constexpr std::array<char, 6> kColourLetters = {'R', 'O', 'Y', 'G', 'B', 'P'};

void AddSprite(engine::GameObject& obj, const std::string& sprite, const char* layer, int order) {
    auto* r = obj.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
}

void Picture(std::vector<std::string>& names, const std::string& name, const std::string& sprite, const char* layer,
             int order) {
    names.push_back(name);
    // The strings are captured by value because the caller's texts are temporaries, gone by the
    // time a stored builder runs.
    engine::Templates::Register(name, [sprite, layer, order](engine::GameObject& root) {
        AddSprite(root, sprite, layer, order);
    });
}

void Effect(SpawnStringEffectType kind, const std::string& sprite) {
    const std::string& name = PieceSpawn::EffectName(kind);
    // A kind without a name can't be spawned by name, so nothing is registered for it.
    if (name.empty()) return;
    engine::Templates::Register(name, [sprite](engine::GameObject& root) { AddSprite(root, sprite, "GameEffect", 0); });
}

}  // namespace

std::vector<std::string> RegisterChainedObstacleTemplates() {
    std::vector<std::string> names{"Yarn", "Obstacle_Ribbon"};
    engine::Templates::Register("Yarn", [](engine::GameObject& root) {
        AddSprite(root, "Yarn", "Block", 0);
        root.AddComponent<Yarn>()->blockType = IBlockType::Yarn;
    });
    engine::Templates::Register("Obstacle_Ribbon", [](engine::GameObject& root) {
        AddSprite(root, "Ribbon", "Block", 0);
        root.AddComponent<Ribbon>()->blockType = IBlockType::Ribbon;
    });
    // The thread has order 1, between the body at 0 and the buttons and knots at 2.
    Picture(names, "YarnImg", "YarnThread", "Block", 1);
    for (int level = 1; level <= 3; ++level) {
        // Level 2 gives "ribbon_02_before" with the sprite "ClothButton_lv2", and
        // "Obstacle_Knot_2" with "Knot_lv2".
        const std::string n = std::to_string(level);
        Picture(names, "ribbon_0" + n + "_before", "ClothButton_lv" + n, "Block", 2);
        Picture(names, "Obstacle_Knot_" + n, "Knot_lv" + n, "Block", 2);
    }
    // Index 1 gives the name "EffPotalO" with the sprite "Portal_Orange".
    for (size_t c = 0; c < kColourLetters.size(); ++c)
        Picture(names, std::string("EffPotal") + kColourLetters[c], std::string("Portal_") + kColourNames[c], "Board",
                2);

    using K = SpawnStringEffectType;
    Effect(K::RemoveRibbonHV, "RibbonBurst_HV");
    Effect(K::RemoveRibbonCorner, "RibbonBurst_Corner");
    Effect(K::RemoveRibbonCornerReverse, "RibbonBurst_CornerReverse");
    Effect(K::RemoveRibbonEdge, "RibbonBurst_Edge");
    Effect(K::RemoveRibbonStart, "RibbonBurst_Start");
    Effect(K::RemoveRibbonEnd, "RibbonBurst_End");
    Effect(K::RemoveRibbonRolling, "RibbonBurst_Rolling");
    Effect(K::RemoveRibbonRollingEnd, "RibbonBurst_RollingEnd");
    Effect(K::RemoveKnotHP1, "RibbonBurst_Knot1");
    Effect(K::RemoveKnotHP2, "RibbonBurst_Knot2");
    Effect(K::RemoveKnotHP3, "RibbonBurst_Knot3");
    Effect(K::RemoveClothButtonHP1, "YarnBurst_Button1");
    Effect(K::RemoveClothButtonHP2, "YarnBurst_Button2");
    Effect(K::RemoveClothButtonHP3, "YarnBurst_Button3");
    Effect(K::RemoveClothButtonHP2Finish, "YarnBurst_Finish2");
    Effect(K::RemoveClothButtonHP3Finish, "YarnBurst_Finish3");
    Effect(K::RemoveYarn, "YarnBurst_Thread");
    return names;
}

}  // namespace game
