/*
 * Registers builders that assemble obstacles and their effects from sprites and components.
 * Registering only stores a builder under a name; it runs later, when an object of that name is
 * made, so builders capture loop values and strings by value. Obstacles go through add, which also
 * collects the names to return, while effects are registered directly and stay out of that list.
 */
#include "pieces/StaticObstacleTemplates.h"

#include <memory>
#include <string_view>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "foundation/SpawnStringEffectType.h"
#include "level/IBlockType.h"
#include "pieces/ChocolateJail.h"
#include "pieces/Crunky.h"
#include "pieces/MilkCarton.h"
#include "pieces/NumberChocolateBlock.h"
#include "pieces/PieceSpawn.h"
#include "pieces/Pocket.h"
#include "pieces/RescueFriend.h"
#include "pieces/RockCandy.h"
#include "pieces/SpriteDrink.h"

namespace game {
namespace {

using engine::GameObject;

// This table and the letters below are both indexed by the drink's colour id, so their order has
// to agree: id 3 is Green here and G there. Reordering one alone would put a colour's sprites
// under another colour's template name.
constexpr std::string_view kColourNames[6] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
constexpr std::string_view kColourLetters = "ROYGBP";
// Shared by the jail's builder and the effect's registration, so the jail asks for the same name
// that is registered.
constexpr const char* kJailCrushEffect = "Obstacle_chocolatejail_remove";

std::string N(int n) { return std::to_string(n); }

engine::SpriteRenderer* AddSprite(GameObject& obj, const std::string& sprite, const char* layer, int order) {
    auto* r = obj.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

// The cracker's crack: "SetLevelDown" plays it once, then it rests again.
std::shared_ptr<const engine::AnimatorController> CrunkyAnimatorController() {
    // The lambda runs once, on first use, so crackers of the three levels share one const
    // controller instead of building one each.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddTrigger(std::string(Crunky::kLevelDownTrigger));
        auto& base = c->AddLayer("Base");
        base.AddState("Idle", 1.f, true);
        base.AddState("LevelDown", 0.3f);
        // The trigger starts the crack from any state, and the transition at its end leads back to
        // Idle, so the cracker needs no second trigger to come to rest.
        base.AddTransition(engine::AnimatorController::kAnyState, "LevelDown")
            .Trigger(std::string(Crunky::kLevelDownTrigger));
        base.AddTransition("LevelDown", "Idle").AtEnd();
        return c;
    }();
    return controller;
}

void SpriteEffect(SpawnStringEffectType kind, std::string sprite) {
    // The sprite name is copied into the builder because the parameter is gone by the time the
    // builder runs.
    engine::Templates::Register(PieceSpawn::EffectName(kind),
                                [sprite](GameObject& root) { AddSprite(root, sprite, "GameEffect", 0); });
}

void RegisterEffects() {
    engine::Templates::Register(kJailCrushEffect,
                                [](GameObject& root) { AddSprite(root, "ChocolateJailCrush", "GameEffect", 0); });
    SpriteEffect(SpawnStringEffectType::PocketGoalInTop, "PocketGoalIn_Top");
    SpriteEffect(SpawnStringEffectType::PocketGoalInBottom, "PocketGoalIn_Bottom");
    SpriteEffect(SpawnStringEffectType::PocketGoalInRight, "PocketGoalIn_Right");
    SpriteEffect(SpawnStringEffectType::PocketGoalInLeft, "PocketGoalIn_Left");
    SpriteEffect(SpawnStringEffectType::PocketCollectFinish, "PocketCollectFinish");
    SpriteEffect(SpawnStringEffectType::RescueFriendCrush, "RescueFriendCrush");
    SpriteEffect(SpawnStringEffectType::RescueFriendCollect, "RescueFriendCollect");
    engine::Templates::Register("BlockCrush", [](GameObject& root) { AddSprite(root, "BlockCrush", "GameEffect", 0); });
}

}  // namespace

std::vector<std::string> RegisterStaticObstacleTemplates() {
    std::vector<std::string> names;
    auto add = [&names](const std::string& name, engine::Templates::Builder build) {
        // Listing and registering in one step keeps the returned names in line with the templates;
        // an obstacle registered without add would be missing from the result.
        names.push_back(name);
        engine::Templates::Register(name, std::move(build));
    };

    add("ChocolateJail", [](GameObject& root) {
        AddSprite(root, "ChocolateJail", "Block", 0);
        auto* jail = root.AddComponent<ChocolateJail>();
        jail->blockType = IBlockType::ChocolateJail;
        jail->CrushPoolObjectTemplate = kJailCrushEffect;
    });
    // Each level is a template of its own: hp 2 gives Obstacle_Crunky_lv2, whose kind is
    // Crunky_HP1 plus 1 and whose level is 2.
    for (int hp = 1; hp <= 3; ++hp)
        add("Obstacle_Crunky_lv" + N(hp), [hp](GameObject& root) {
            AddSprite(root, Crunky::LevelSprite(hp), "Block", 0);
            root.AddComponent<engine::Animator>()->SetController(CrunkyAnimatorController());
            auto* cracker = root.AddComponent<Crunky>();
            cracker->blockType = ToBlockType(ToInt(IBlockType::Crunky_HP1) + hp - 1);
            cracker->level = hp;
        });
    for (int c = 0; c < 6; ++c) {
        const std::string colour(kColourNames[c]);
        add(std::string("Obstacle_Sprite_Drink_") + kColourLetters[c], [colour, c](GameObject& root) {
            // Starts on the sprite of level 3, the default of SpriteDrink::Level; an Initialize
            // with a lower level then picks its sprite from levelSprites.
            auto* sprite = AddSprite(root, "SpriteDrink_" + colour + "_3", "Block", 0);
            auto* drink = root.AddComponent<SpriteDrink>();
            drink->DrinkID = c;
            drink->spriteRenderer = sprite;
            for (int level = 1; level <= 3; ++level)
                drink->levelSprites[static_cast<size_t>(level - 1)] = "SpriteDrink_" + colour + "_" + N(level);
        });
    }
    add("Obstacle_Number_Chocolate", [](GameObject& root) {
        auto* sprite = AddSprite(root, "NumberChocolateBlock_1", "Block", 0);
        auto* block = root.AddComponent<NumberChocolateBlock>();
        block->spriteRenderer = sprite;
        // The sprite for number n sits at index n - 1, so number 9 fills index 8.
        for (int n = 1; n <= 9; ++n) block->deactiveBlockSprites[static_cast<size_t>(n - 1)] = "NumberChocolateBlock_" + N(n);
    });
    add("Obstacle_gingerman_idle", [](GameObject& root) {
        AddSprite(root, "RescueFriend", "Block", 0);
        // The tile the friend waits under, drawn over it.
        AddSprite(*root.CreateChild("Tile"), "RescueFriendTile", "Block", 1);
        root.AddComponent<RescueFriend>()->blockType = IBlockType::RescueFriend;
    });
    add("Obstacle_MilkCarton", [](GameObject& root) {
        AddSprite(root, "MilkCarton", "Block", 0);
        root.AddComponent<MilkCarton>()->blockType = IBlockType::MilkCarton;
    });
    add("Obstacle_Pocket", [](GameObject& root) {
        AddSprite(root, "Pocket", "Block", 0);
        root.AddComponent<Pocket>();
    });
    add("RockCandy", [](GameObject& root) {
        // Tile and overlay share the Board layer, where order 4 puts the overlay above the tile at
        // 3; the obstacles above use the Block layer instead.
        auto* tile = AddSprite(root, "RockCandy_lv1", "Board", 3);
        auto* overlay = AddSprite(*root.CreateChild(RockCandy::kEffectChild), "", "Board", 4);
        auto* rock = root.AddComponent<RockCandy>();
        rock->tileRenderer = tile;
        rock->effectRenderer = overlay;
        rock->sprites = {"RockCandy_lv1", "RockCandy_lv2"};
    });
    RegisterEffects();
    return names;
}

}  // namespace game
