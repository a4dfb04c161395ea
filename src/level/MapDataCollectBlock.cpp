/*
 * Turns a goal's collect token into its kind through one constant table, and writes a goal back as
 * text. The lookup and the token list read the same table, so a token added there is both
 * recognised and listed.
 */
#include "level/MapDataCollectBlock.h"

#include <array>
#include <utility>

namespace game {
namespace {

using CBT = CollectBlockType;

// Several tokens can share a kind ("O2" and "O2.1" both give Crunky), so a kind does not lead back
// to its token. The size has to equal the number of rows: with too few rows the spare entries
// would hold empty text and match an empty token.
constexpr std::array<std::pair<std::string_view, CBT>, 48> kTokens{{
    {"N1", CBT::NormalRed},       {"N2", CBT::NormalOrange},     {"N3", CBT::NormalYellow},
    {"N4", CBT::NormalGreen},     {"N5", CBT::NormalBlue},       {"N6", CBT::NormalPurple},
    {"RB", CBT::RescueGingerMan}, {"N0D", CBT::BringDown},       {"B", CBT::RockCandy},
    {"B1", CBT::RockCandy},       {"B2", CBT::RockCandy},        {"O4", CBT::Crow},
    {"O5", CBT::RescueFriend},    {"O2", CBT::Crunky},           {"O2.1", CBT::Crunky},
    {"O2.2", CBT::Crunky},        {"O2.3", CBT::Crunky},         {"O1", CBT::ChocolateJail},
    {"J", CBT::Jelly},            {"N0R", CBT::Chameleon},       {"O6", CBT::PastryBag},
    {"O7", CBT::MagicalCrow},     {"N0B", CBT::MakeSimpleBomb},  {"N0H", CBT::MakeHBomb},
    {"N0V", CBT::MakeVBomb},      {"N0L", CBT::MakeCandyChip},   {"N0W", CBT::MakeRainbowChip},
    {"O8", CBT::DiggingCandy},    {"O8.3", CBT::DiggingTreasure_G3}, {"O8.2", CBT::DiggingTreasure_G2},
    {"O8.1", CBT::DiggingTreasure_G1}, {"N0O", CBT::OreoCracker}, {"O11", CBT::CarbonatedDrink},
    {"N0P", CBT::PocketCandy},    {"O13", CBT::NumberChocolate}, {"O13.0", CBT::NumberChocolate},
    {"O13.1", CBT::NumberChocolate}, {"O13.2", CBT::NumberChocolate}, {"O13.3", CBT::NumberChocolate},
    {"O13.4", CBT::NumberChocolate}, {"O13.5", CBT::NumberChocolate}, {"O13.6", CBT::NumberChocolate},
    {"O11.1", CBT::CarbonatedDrink}, {"O11.2", CBT::CarbonatedDrink}, {"O11.3", CBT::CarbonatedDrink},
    {"O11.4", CBT::CarbonatedDrink}, {"O11.5", CBT::CarbonatedDrink}, {"O11.6", CBT::CarbonatedDrink},
}};

}  // namespace

CollectBlockType MapDataCollectBlock::GetCollectBlockTypeFromString(std::string_view token) {
    // The whole text has to match, so "O2.4" gives Null although "O2" is listed.
    for (const auto& [text, type] : kTokens)
        if (text == token) return type;
    return CBT::Null;
}

std::vector<std::string_view> MapDataCollectBlock::Tokens() {
    // The views point at string literals, so they stay valid after the vector is gone.
    std::vector<std::string_view> out;
    out.reserve(kTokens.size());
    for (const auto& entry : kTokens) out.push_back(entry.first);
    return out;
}

std::string MapDataCollectBlock::GetJsonFormat() const {
    // A goal of "O2.1" with count 555 becomes "O2.1:555".
    if (blockType.empty() || count == 0) return {};
    return blockType + ":" + std::to_string(count);
}

}  // namespace game
