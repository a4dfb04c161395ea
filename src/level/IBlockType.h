#pragma once
// Obstacle block kinds of a cell (the board's blocks grid). The families
// are numbered so that a kind can be computed from its parts: a candy
// factory is 2 + colour, a crunky 8 + hit points, a dig block 20 + hit
// points, and so on.
#include <cstdint>

namespace game {

enum class IBlockType : int32_t {
    None = 0,
    ChocolateJail = 1,
    FruitsBox = 2,
    CandyFactory_1 = 3,
    CandyFactory_2 = 4,
    CandyFactory_3 = 5,
    CandyFactory_4 = 6,
    CandyFactory_5 = 7,
    CandyFactory_6 = 8,
    Crunky_HP1 = 9,
    Crunky_HP2 = 10,
    Crunky_HP3 = 11,
    Mouse = 12,
    MouseBlockEnd = 13,
    Weed = 14,
    RescueFriend = 15,
    Crow = 16,
    MagicalCrow = 17,
    PastryBag = 18,
    Ribbon = 19,
    DiggingBlock = 20,
    Digging_HP1 = 21,
    Digging_HP2 = 22,
    Digging_HP3 = 23,
    Digging_HP1_Collect = 24,
    Digging_HP2_Collect = 25,
    Digging_HP3_Collect = 26,
    Digging_HP1_Bomb1 = 27,
    Digging_HP2_Bomb1 = 28,
    Digging_HP3_Bomb1 = 29,
    Digging_HP1_Bomb2 = 30,
    Digging_HP2_Bomb2 = 31,
    Digging_HP3_Bomb2 = 32,
    Digging_HP1_Bomb3 = 33,
    Digging_HP2_Bomb3 = 34,
    Digging_HP3_Bomb3 = 35,
    GreenSlime = 36,
    GreenSlimeChild = 37,
    DiggingBlank = 38,
    MilkCarton = 39,
    Pocket = 40,
    Yarn = 41,
    Digging_HP1_Treasure_G1 = 42,
    Digging_HP2_Treasure_G1 = 43,
    Digging_HP3_Treasure_G1 = 44,
    Digging_HP1_Treasure_G2 = 45,
    Digging_HP2_Treasure_G2 = 46,
    Digging_HP3_Treasure_G2 = 47,
    Digging_HP1_Treasure_G3 = 48,
    Digging_HP2_Treasure_G3 = 49,
    Digging_HP3_Treasure_G3 = 50,
    SpriteDrink_1_HP1 = 51,
    SpriteDrink_1_HP2 = 52,
    SpriteDrink_1_HP3 = 53,
    SpriteDrink_2_HP1 = 54,
    SpriteDrink_2_HP2 = 55,
    SpriteDrink_2_HP3 = 56,
    SpriteDrink_3_HP1 = 57,
    SpriteDrink_3_HP2 = 58,
    SpriteDrink_3_HP3 = 59,
    SpriteDrink_4_HP1 = 60,
    SpriteDrink_4_HP2 = 61,
    SpriteDrink_4_HP3 = 62,
    SpriteDrink_5_HP1 = 63,
    SpriteDrink_5_HP2 = 64,
    SpriteDrink_5_HP3 = 65,
    SpriteDrink_6_HP1 = 66,
    SpriteDrink_6_HP2 = 67,
    SpriteDrink_6_HP3 = 68,
    NumberChocolate = 69,  // number not yet assigned
    NumberChocolate_1 = 70,
    NumberChocolate_2 = 71,
    NumberChocolate_3 = 72,
    NumberChocolate_4 = 73,
    NumberChocolate_5 = 74,
    NumberChocolate_6 = 75,
};

// Kinds are stored as plain integers in the grids; these keep the casts short.
constexpr int32_t ToInt(IBlockType t) { return static_cast<int32_t>(t); }
constexpr IBlockType ToBlockType(int32_t v) { return static_cast<IBlockType>(v); }

}  // namespace game
