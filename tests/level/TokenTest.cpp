// The piece, block and collect tokens of the level format.
#include <gtest/gtest.h>

#include "level/MapDataCollectBlock.h"
#include "level/MapDataGeneratorSpecialDrop.h"
#include "LevelFixture.h"

namespace leveltest {
namespace {

using game::ChipType;
using game::CollectBlockType;
using game::IBlockType;
using game::MapData;

// Checks the level format's text codes against the enum kinds they stand for, in both directions.
// Pieces and blocks go through MapData, collect goals through MapDataCollectBlock and generator
// entries through MapDataGeneratorSpecialDrop, so the tests need no board and the class adds no
// state to its fixture. Round trips prove that the reader and the writer agree, while the tables
// pin the exact spelling, including malformed tokens, which must give None or Null. A change to a
// token therefore needs its reader, its writer and the row here changed together.
class TokenTest : public LevelFixture {};

// Every kind with a token reads back from it; the kinds without one write
// empty text.
TEST_F(TokenTest, EveryBlockTokenReadsBackToItsKind) {
    // Must exist before the first lookup, so that an error logged by a conversion inside the loop
    // is counted at the end.
    engine::LogCapture log;
    int withToken = 0;
    for (int v = 0; v <= 75; ++v) {
        const auto kind = static_cast<IBlockType>(v);
        const std::string token = MapData::GetBlockJsonFormat(kind);
        // Skipping alone would hide a kind that lost its token; the total after the loop catches
        // that, as 76 kinds less 10 leaves exactly 66.
        if (token.empty()) continue;
        ++withToken;
        EXPECT_EQ(MapData::GetBlockTypeFromString(token), kind) << token;
    }
    EXPECT_EQ(withToken, 76 - 10);  // None, FruitsBox, Mouse, MouseBlockEnd, Weed, Ribbon, DiggingBlock,
                                    // GreenSlimeChild, DiggingBlank, Yarn have none
    EXPECT_EQ(Errors(log), 0);
}

TEST_F(TokenTest, BlockTokensFollowTheirFamilies) {
    // In the O8 family the digit of the second part gives the hit points. When the third part is
    // T1, the letter of the second part picks the treasure grade: G gives G1, S gives G2 and H
    // gives G3, so "O8.G3.T1" has 3 hit points and grade G1.
    const std::pair<const char*, IBlockType> cases[] = {
        {"O8.H2", IBlockType::Digging_HP2},
        {"O8.X3", IBlockType::Digging_HP3},          // any letter before the hit points
        {"O8.H1.C1", IBlockType::Digging_HP1_Collect},
        {"O8.H2.B3", IBlockType::Digging_HP2_Bomb3},
        {"O8.G3.T1", IBlockType::Digging_HP3_Treasure_G1},
        {"O8.S1.T1x", IBlockType::Digging_HP1_Treasure_G2},  // "T1" is tested on two characters
        {"O8.H2.T1", IBlockType::Digging_HP2_Treasure_G3},
        {"O8.H2.B1.X", IBlockType::Digging_HP2},     // a third part counts only when it is the last
        {"O11.6.H3", IBlockType::SpriteDrink_6_HP3},
        {"O13", IBlockType::None},                   // the number is required
        {"O6.3.2", IBlockType::PastryBag},
        {"N3", IBlockType::None},
    };
    for (const auto& [token, kind] : cases) EXPECT_EQ(MapData::GetBlockTypeFromString(token), kind) << token;
}

TEST_F(TokenTest, PieceTokensAndSpecialsConvertBothWays) {
    // Kind and colour are read independently: "N7" and "N3X" name no kind but still yield colours
    // 7 and 3, while "E" and "X" carry no digit and yield 0.
    const std::tuple<const char*, ChipType, int> pieces[] = {
        {"N1", ChipType::SimpleChip, 1},   {"N6B", ChipType::SimpleBomb, 6}, {"N2H", ChipType::HBomb, 2},
        {"N5V", ChipType::VBomb, 5},       {"N0W", ChipType::RainbowBomb, 0}, {"N0D", ChipType::BringDown, 0},
        {"N0L", ChipType::CandyChip, 0},   {"N0R", ChipType::ChamelonChip, 0}, {"N0O", ChipType::OreoCracker, 0},
        {"E", ChipType::Empty, 0},         {"N0", ChipType::None, 0},         {"N7", ChipType::None, 7},
        {"N3X", ChipType::None, 3},        {"X", ChipType::None, 0},
    };
    for (const auto& [token, kind, colour] : pieces) {
        EXPECT_EQ(MapData::GetChipTypeFromString(token), kind) << token;
        EXPECT_EQ(MapData::GetChipColorFromString(token), colour) << token;
        // Rows of kind None cannot be written back to their token, because every None is written
        // as "0", whatever text it came from.
        if (kind != ChipType::None) {
            EXPECT_EQ(MapData::GetChipJsonFormat(kind, colour), token);
        }
    }
    EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::None, 4), "0");
    EXPECT_EQ(MapData::GetChipJsonFormat(ChipType::RainbowBomb, 4), "N0W");  // these kinds drop their colour

    for (int power : {0, 1, 3, 4, 5, 10, 11, 12, 13})
        EXPECT_EQ(MapData::ChipTypeToPowerup(MapData::GetChipTypeFromPower(power)), power) << power;
    for (int power : {2, 6, 7, 8, 9, 14, -1}) EXPECT_EQ(MapData::GetChipTypeFromPower(power), ChipType::None);
    // A kind without a power gives 0, which is also the result for power 0, so a caller cannot
    // tell the two apart by this number.
    EXPECT_EQ(MapData::ChipTypeToPowerup(ChipType::CrossBomb), 0);
}

TEST_F(TokenTest, CollectTokensAndSpecialDropNames) {
    // Collect tokens must match whole and in case: "n1" and "N1 " with its trailing space are both
    // Null.
    const std::pair<const char*, CollectBlockType> cases[] = {
        {"N1", CollectBlockType::NormalRed},         {"N6", CollectBlockType::NormalPurple},
        {"RB", CollectBlockType::RescueGingerMan},   {"B2", CollectBlockType::RockCandy},
        {"O2.3", CollectBlockType::Crunky},          {"O8.1", CollectBlockType::DiggingTreasure_G1},
        {"O8.3", CollectBlockType::DiggingTreasure_G3}, {"O11.6", CollectBlockType::CarbonatedDrink},
        {"O13.0", CollectBlockType::NumberChocolate}, {"N0P", CollectBlockType::PocketCandy},
        {"O11.7", CollectBlockType::Null},           {"n1", CollectBlockType::Null},
        {"N1 ", CollectBlockType::Null},             {"", CollectBlockType::Null},
    };
    for (const auto& [token, kind] : cases)
        EXPECT_EQ(game::MapDataCollectBlock::GetCollectBlockTypeFromString(token), kind) << token;
    EXPECT_EQ((game::MapDataCollectBlock{"O1", 5}).GetJsonFormat(), "O1:5");
    // A goal with nothing left to collect writes no text at all, not "O1:0".
    EXPECT_EQ((game::MapDataCollectBlock{"O1", 0}).GetJsonFormat(), "");

    using Names = game::MapDataGeneratorSpecialDrop;
    EXPECT_EQ(Names::GetGeneratorSpecialBlockIndex("N1"), 0);
    EXPECT_EQ(Names::GetGeneratorSpecialBlockIndex("N4V"), 15);
    EXPECT_EQ(Names::GetGeneratorSpecialBlockIndex("N0R"), 26);
    EXPECT_EQ(Names::GetGeneratorSpecialBlockIndex("N0D"), -1);
    // Every name is a piece token, so a written entry reads back to its index.
    for (int i = 0; i < Names::kCount; ++i) {
        const auto name = Names::blockListNames[static_cast<size_t>(i)];
        // The name must already be in the form the writer produces. A list entry such as "N4W"
        // would fail here, since that kind is written with colour 0.
        EXPECT_EQ(MapData::GetChipJsonFormat(MapData::GetChipTypeFromString(name), MapData::GetChipColorFromString(name)),
                  name);
    }
}

}  // namespace
}  // namespace leveltest
