/*
 * Turns a collect goal into words and an icon through one table indexed by the goal's enum value.
 * Both public functions go through the same lookup and differ only in the field they take and in
 * their fallback.
 */
#include "screens/GoalText.h"

#include <array>

namespace game {
namespace {

struct Entry {
    const char* name;
    const char* sprite;
};

// Row order must follow CollectBlockType, since the value is the index. A row left out would shift
// the later ones and leave null pointers at the end. Sprites may repeat, as RescueFriend does, so
// a sprite does not identify a kind.
constexpr std::array<Entry, static_cast<size_t>(CollectBlockType::Max)> kEntries{{
    {"red pieces", "Chip_Red"},
    {"orange pieces", "Chip_Orange"},
    {"yellow pieces", "Chip_Yellow"},
    {"green pieces", "Chip_Green"},
    {"blue pieces", "Chip_Blue"},
    {"purple pieces", "Chip_Purple"},
    {"gingerbread friends", "RescueFriend"},
    {"hats and shoes", "BringDown_Hat"},
    {"rock candies", "RockCandy"},
    {"crows", "Crow"},
    {"friends", "RescueFriend"},
    {"crunchy blocks", "Crunky_HP1"},
    {"chocolate jails", "ChocolateJail"},
    {"jelly", "JellyTile"},
    {"chameleons", "Chip_Green"},
    {"pastry bags", "PastryBag"},
    {"magical crows", "MagicalCrow"},
    {"bombs made", "SimpleBomb_Red"},
    {"row bombs made", "HBomb_Red"},
    {"column bombs made", "VBomb_Red"},
    {"candies made", "Candy"},
    {"rainbow pieces made", "RainbowBomb"},
    {"buried candies", "DigCandy"},
    {"road", "MilkTile"},
    {"large treasures", "DigTreasureG3_HP1"},
    {"treasures", "DigTreasureG2_HP1"},
    {"small treasures", "DigTreasureG1_HP1"},
    {"crackers", "OreoCracker"},
    {"drinks", "SpriteDrink_Blue"},
    {"pocket candies", "Pocket"},
    {"number chocolates", "NumberChocolate_Red_1"},
}};

const Entry* Find(CollectBlockType type) {
    const auto i = static_cast<int>(type);
    // Values below zero or past the table give null, which callers turn into their fallback: -1
    // becomes "goal -1".
    if (i < 0 || i >= static_cast<int>(kEntries.size())) return nullptr;
    return &kEntries[static_cast<size_t>(i)];
}

}  // namespace

std::string GoalText::Name(CollectBlockType type) {
    const Entry* e = Find(type);
    return e ? e->name : "goal " + std::to_string(static_cast<int>(type));
}

std::string GoalText::IconSprite(CollectBlockType type) {
    const Entry* e = Find(type);
    return e ? e->sprite : "Goal";
}

}  // namespace game
