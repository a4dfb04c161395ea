#include "pieces/ObstacleTemplates.h"

#include <functional>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "level/IBlockType.h"
#include "pieces/CandyFactory.h"
#include "pieces/ChainedObstacleTemplates.h"
#include "pieces/ChocolateJail.h"
#include "pieces/Crow.h"
#include "pieces/Crunky.h"
#include "pieces/Dig.h"
#include "pieces/DigBlank.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/MagicalCrow.h"
#include "pieces/MilkCarton.h"
#include "pieces/NumberChocolateBlock.h"
#include "pieces/PastryBag.h"
#include "pieces/Pocket.h"
#include "pieces/RescueFriend.h"
#include "pieces/RockCandy.h"
#include "pieces/SpriteDrink.h"

namespace game {
namespace {

constexpr std::string_view kColourNames[6] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
constexpr std::string_view kColourLetters = "ROYGBP";

std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

void AddSprite(engine::GameObject& obj, const std::string& sprite, int order) {
    auto* r = obj.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = "Block";
    r->sortingOrder = order;
}

// One obstacle template: its sprite and its component, with the kind when
// the template stands for exactly one (IBlockType::None leaves it to the build).
template <class T>
void Obstacle(const std::string& name, const std::string& sprite, IBlockType kind) {
    Names().push_back(name);
    engine::Templates::Register(name, [sprite, kind](engine::GameObject& root) {
        AddSprite(root, sprite, 0);
        root.AddComponent<T>()->blockType = kind;
    });
}

IBlockType Kind(int value) { return ToBlockType(value); }
std::string N(int n) { return std::to_string(n); }

void RegisterDigTemplates() {
    for (int hp = 1; hp <= 3; ++hp) {
        Obstacle<Dig>("Obstacle_D_normal_lv" + N(hp), "Dig_HP" + N(hp), Kind(20 + hp));
        Obstacle<Dig>("Obstacle_D_normal_Candy_lv" + N(hp), "DigCandy_HP" + N(hp), Kind(23 + hp));
        for (int bomb = 1; bomb <= 3; ++bomb)
            Obstacle<Dig>("Obstacle_D_Question_b" + N(bomb) + "_lv" + N(hp), "DigBomb" + N(bomb) + "_HP" + N(hp),
                          Kind(23 + 3 * bomb + hp));
        // Treasure kinds are set by the build (the component's kind is the cell's).
        for (int grade = 1; grade <= 3; ++grade)
            Obstacle<Dig>("Obstacle_D_normal_Treasure_G" + N(grade) + "_lv" + N(hp),
                          "DigTreasureG" + N(grade) + "_HP" + N(hp), IBlockType::None);
    }
    // The blank's art is on a child: the board's test layer takes that renderer.
    Names().push_back("Obstacle_D_Blank");
    engine::Templates::Register("Obstacle_D_Blank", [](engine::GameObject& root) {
        root.AddComponent<DigBlank>()->blockType = IBlockType::DiggingBlank;
        AddSprite(*root.CreateChild("Blank"), "DigBlank", 0);
    });
}

}  // namespace

void RegisterObstacleTemplates() {
    Names().clear();
    Obstacle<ChocolateJail>("ChocolateJail", "ChocolateJail", IBlockType::ChocolateJail);
    for (int c = 0; c < 6; ++c) {
        Obstacle<CandyFactory>(std::string("Eff_jam_") + kColourLetters[c],
                               "CandyFactory_" + std::string(kColourNames[c]), Kind(3 + c));
        Obstacle<SpriteDrink>(std::string("Obstacle_Sprite_Drink_") + kColourLetters[c],
                              "SpriteDrink_" + std::string(kColourNames[c]), IBlockType::None);
    }
    for (int hp = 1; hp <= 3; ++hp) Obstacle<Crunky>("Obstacle_Crunky_lv" + N(hp), "Crunky_HP" + N(hp), Kind(8 + hp));
    Obstacle<RescueFriend>("Obstacle_gingerman_idle", "RescueFriend", IBlockType::RescueFriend);
    Obstacle<Crow>("Eff_Crow_idle", "Crow", IBlockType::Crow);
    Obstacle<MagicalCrow>("Eff_MC_idle", "MagicalCrow", IBlockType::MagicalCrow);
    Obstacle<PastryBag>("Obstacle_pastrybag_idle", "PastryBag", IBlockType::PastryBag);
    Obstacle<GreenSlimeParent>("Obstacle_Slime_body_idle", "GreenSlime", IBlockType::GreenSlime);
    Obstacle<MilkCarton>("Obstacle_MilkCarton", "MilkCarton", IBlockType::MilkCarton);
    Obstacle<Pocket>("Obstacle_Pocket", "Pocket", IBlockType::Pocket);
    Obstacle<NumberChocolateBlock>("Obstacle_Number_Chocolate", "NumberChocolate", IBlockType::None);
    RegisterDigTemplates();
    for (std::string& name : RegisterChainedObstacleTemplates()) Names().push_back(std::move(name));

    Names().push_back("RockCandy");
    engine::Templates::Register("RockCandy", [](engine::GameObject& root) {
        root.AddComponent<RockCandy>();
        auto* r = root.AddComponent<engine::SpriteRenderer>();
        r->sprite = "RockCandy";
        r->sortingLayerName = "Board";
        r->sortingOrder = 3;
    });
    Names().push_back("Obstacle_pastrybag_tray");
    engine::Templates::Register("Obstacle_pastrybag_tray",
                                [](engine::GameObject& root) { AddSprite(root, "PastryBagTray", -1); });
}

std::vector<std::string> ObstacleContentItemNames() { return Names(); }

}  // namespace game
