// The piece and block tokens of the board format, shared by the reader,
// the writer and the editor.
#include <array>
#include <cstdint>
#include <utility>

#include "engine/Json.h"
#include "level/LevelText.h"
#include "level/MapData.h"

namespace game {
namespace {

constexpr std::string_view kBlockWhere = "MapData.GetBlockTypeFromString";

// Whole tokens, matched before the colour rule: the 0 in N0 is outside its colours 1..6, so the N0
// tokens would otherwise read as None.
constexpr std::array<std::pair<std::string_view, ChipType>, 6> kColourlessPieces{{
    {"N0W", ChipType::RainbowBomb},
    {"N0D", ChipType::BringDown},
    {"N0L", ChipType::CandyChip},
    {"N0R", ChipType::ChamelonChip},
    {"N0O", ChipType::OreoCracker},
    {"E", ChipType::Empty},
}};

// Compared with the first dotted part only, so further parts are ignored: "O1.5" reads as
// ChocolateJail.
constexpr std::array<std::pair<std::string_view, IBlockType>, 8> kPlainBlocks{{
    {"O1", IBlockType::ChocolateJail},
    {"O4", IBlockType::Crow},
    {"O5", IBlockType::RescueFriend},
    {"O6", IBlockType::PastryBag},
    {"O7", IBlockType::MagicalCrow},
    {"O9", IBlockType::GreenSlime},
    {"O10", IBlockType::MilkCarton},
    {"O12", IBlockType::Pocket},
}};

// Part `index` of a block token as a number in lo..hi; nullopt (logged) when
// it is missing, not a number or out of range.
std::optional<int> BlockNumber(std::string_view token, std::string_view part, bool present, int lo, int hi) {
    if (!present) {
        LevelText::Reject(kBlockWhere, "block token " + LevelText::Quote(token) + " misses a number, read as None");
        return std::nullopt;
    }
    const auto value = engine::json::TryParseInt64(part);
    // The range is tested on the 64-bit value, so the later cast to int cannot cut off a large
    // number.
    if (!value || *value < lo || *value > hi) {
        LevelText::Reject(kBlockWhere, "block token " + LevelText::Quote(token) + " has number " +
                                           LevelText::Quote(part) + " outside " + std::to_string(lo) + ".." +
                                           std::to_string(hi) + ", read as None");
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// Hit points written after a letter ("H2", "G1").
std::optional<int> HitPoints(std::string_view token, const std::vector<std::string_view>& parts, size_t i) {
    // Needs the letter and at least one more character: "H2" yields 2, a bare "H" counts as
    // missing. The letter itself is not checked here.
    const bool present = i < parts.size() && parts[i].size() >= 2;
    return BlockNumber(token, present ? parts[i].substr(1) : std::string_view{}, present, 1, 3);
}

// Maps a dig token to its block number, where groups of three hold hit points 1..3: 21..23 plain,
// 24..26 with C1, 27..35 with B1 to B3, 42..50 with T1. GetBlockJsonFormat reverses these ranges,
// so both must change together.
IBlockType DigBlock(std::string_view token, const std::vector<std::string_view>& parts) {
    const auto h = HitPoints(token, parts, 1);
    if (!h) return IBlockType::None;
    // Any part count other than three gives the plain block, without a message.
    if (parts.size() != 3) return ToBlockType(20 + *h);
    const std::string_view third = parts[2];
    if (third == "C1") return ToBlockType(23 + *h);
    // For "O8.H2.B3" this is 23 + 9 + 2 = 34; B1 with one hit point gives 27, right after the C1
    // group.
    if (third == "B1" || third == "B2" || third == "B3") return ToBlockType(23 + 3 * (third[1] - '0') + *h);
    if (LevelText::StartsWith(third, "T1")) {
        // HitPoints has already proved that parts[1] has two characters, so index 0 exists. G2
        // gives 43, S1 gives 45, and a letter other than G or S uses the last group, 48..50.
        const char grade = parts[1][0];
        return ToBlockType((grade == 'G' ? 41 : grade == 'S' ? 44 : 47) + *h);
    }
    LevelText::Reject(kBlockWhere, "dig token " + LevelText::Quote(token) + " has an unknown part, read as a plain dig block");
    return ToBlockType(20 + *h);
}

}  // namespace

// Exact table tokens go first, then N with a colour 1..6 and at most one suffix letter: N3 is a
// plain piece, N3B a bomb. Other text gives None with no message.
ChipType MapData::GetChipTypeFromString(std::string_view token) {
    for (const auto& [text, kind] : kColourlessPieces)
        if (text == token) return kind;
    const bool colour = token.size() >= 2 && token[0] == 'N' && token[1] >= '1' && token[1] <= '6';
    if (!colour) return ChipType::None;
    if (token.size() == 2) return ChipType::SimpleChip;
    if (token.size() != 3) return ChipType::None;
    switch (token[2]) {
        case 'B': return ChipType::SimpleBomb;
        case 'H': return ChipType::HBomb;
        case 'V': return ChipType::VBomb;
        default: return ChipType::None;
    }
}

// Takes just the digit after N, so N3H gives 3 and N0W gives 0. Tokens without a digit there, such
// as E, also give 0.
int MapData::GetChipColorFromString(std::string_view token) {
    if (token.size() >= 2 && token[0] == 'N' && token[1] >= '0' && token[1] <= '9') return token[1] - '0';
    return 0;
}

// Does not check the colour; GetChipJsonFormatChecked does. A kind with no case of its own is
// written as a plain coloured piece.
std::string MapData::GetChipJsonFormat(ChipType kind, int color) {
    if (kind == ChipType::Empty) return "E";
    if (kind == ChipType::None) return "0";
    const std::string coloured = "N" + std::to_string(color);
    switch (kind) {
        case ChipType::SimpleBomb: return coloured + "B";
        case ChipType::HBomb: return coloured + "H";
        case ChipType::VBomb: return coloured + "V";
        case ChipType::RainbowBomb: return "N0W";
        case ChipType::BringDown: return "N0D";
        case ChipType::CandyChip: return "N0L";
        case ChipType::ChamelonChip: return "N0R";
        case ChipType::OreoCracker: return "N0O";
        default: return coloured;
    }
}

// Corrects what GetChipJsonFormat would write unchanged: a colour below 1 becomes 1, one above
// MaxBlockColor becomes MaxBlockColor, and each correction is logged under `where`.
std::string MapData::GetChipJsonFormatChecked(ChipType kind, int color, std::string_view where) {
    switch (kind) {
        case ChipType::SimpleChip:
        case ChipType::SimpleBomb:
        case ChipType::HBomb:
        case ChipType::VBomb:
            if (color < 1 || color > MaxBlockColor) {
                const int clamped = color < 1 ? 1 : MaxBlockColor;
                LevelText::Reject(where, "piece colour " + std::to_string(color) + " has no token, written as " +
                                             std::to_string(clamped));
                color = clamped;
            }
            return GetChipJsonFormat(kind, color);
        // These tokens hold no colour of the piece, so the colour passed in is dropped without a
        // message.
        case ChipType::Empty:
        case ChipType::RainbowBomb:
        case ChipType::BringDown:
        case ChipType::CandyChip:
        case ChipType::ChamelonChip:
        case ChipType::OreoCracker: return GetChipJsonFormat(kind, 0);
        default:
            LevelText::Reject(where, "piece kind " + std::to_string(static_cast<int>(kind)) +
                                         " has no token, written as a random piece");
            return "0";
    }
}

// Numbers follow the Powerup enum; its values 2 and 6..9 have no piece kind here and give None.
ChipType MapData::GetChipTypeFromPower(int powerUp) {
    switch (powerUp) {
        case 0: return ChipType::SimpleChip;
        case 1: return ChipType::SimpleBomb;
        case 3: return ChipType::RainbowBomb;
        case 4: return ChipType::HBomb;
        case 5: return ChipType::VBomb;
        case 10: return ChipType::CandyChip;
        case 11: return ChipType::BringDown;
        case 12: return ChipType::ChamelonChip;
        case 13: return ChipType::OreoCracker;
        default: return ChipType::None;
    }
}

// Reverses GetChipTypeFromPower for the special pieces. SimpleChip, Empty and None all give 0, so
// the way back turns each of them into SimpleChip.
int MapData::ChipTypeToPowerup(ChipType kind) {
    switch (kind) {
        case ChipType::SimpleBomb: return 1;
        case ChipType::RainbowBomb: return 3;
        case ChipType::HBomb: return 4;
        case ChipType::VBomb: return 5;
        case ChipType::CandyChip: return 10;
        case ChipType::BringDown: return 11;
        case ChipType::ChamelonChip: return 12;
        case ChipType::OreoCracker: return 13;
        default: return 0;
    }
}

// Picks the family from the first part, then adds the token's numbers to that family's base. A
// failed number is already logged by BlockNumber and becomes None.
IBlockType MapData::GetBlockTypeFromString(std::string_view token) {
    const auto parts = LevelText::Split(token, '.');
    const std::string_view family = parts[0];
    for (const auto& [text, kind] : kPlainBlocks)
        if (text == family) return kind;
    const bool second = parts.size() >= 2;
    const std::string_view part1 = second ? parts[1] : std::string_view{};
    if (family == "O2") {
        const auto h = BlockNumber(token, part1, second, 1, 3);
        return h ? ToBlockType(8 + *h) : IBlockType::None;
    }
    if (family == "O3") {
        const auto c = BlockNumber(token, part1, second, 1, MaxBlockColor);
        return c ? ToBlockType(2 + *c) : IBlockType::None;
    }
    if (family == "O8") return DigBlock(token, parts);
    if (family == "O11") {
        const auto d = BlockNumber(token, part1, second, 1, MaxBlockColor);
        // The hit points are read only after a good first number, so a bad token is logged once.
        const auto h = d ? HitPoints(token, parts, 2) : std::nullopt;
        // Three hit-point steps per first number: "O11.4.H1" gives 47 + 12 + 1 = 60.
        return h ? ToBlockType(47 + 3 * *d + *h) : IBlockType::None;
    }
    if (family == "O13") {
        // Zero is allowed here, unlike in O3 and O11, so "O13.0" gives 69.
        const auto n = BlockNumber(token, part1, second, 0, MaxBlockColor);
        return n ? ToBlockType(69 + *n) : IBlockType::None;
    }
    LevelText::Reject(kBlockWhere, "unknown block token " + LevelText::Quote(token) + ", read as None");
    return IBlockType::None;
}

// Each range takes off the base that GetBlockTypeFromString added. A kind with no token gives an
// empty string and no message, so a caller has to handle that case.
std::string MapData::GetBlockJsonFormat(IBlockType kind) {
    const int v = ToInt(kind);
    const auto n = [](int value) { return std::to_string(value); };
    if (kind == IBlockType::ChocolateJail) return "O1";
    if (v >= 3 && v <= 8) return "O3." + n(v - 2);
    if (v >= 9 && v <= 11) return "O2." + n(v - 8);
    if (kind == IBlockType::RescueFriend) return "O5";
    if (kind == IBlockType::Crow) return "O4";
    if (kind == IBlockType::MagicalCrow) return "O7";
    if (kind == IBlockType::PastryBag) return "O6";
    if (v >= 21 && v <= 23) return "O8.H" + n(v - 20);
    if (v >= 24 && v <= 26) return "O8.H" + n(v - 23) + ".C1";
    // Value 34 is 7 into the range: remainder 1 gives H2 and quotient 2 gives B3, so the text is
    // "O8.H2.B3".
    if (v >= 27 && v <= 35) return "O8.H" + n((v - 27) % 3 + 1) + ".B" + n((v - 27) / 3 + 1);
    if (kind == IBlockType::GreenSlime) return "O9";
    if (kind == IBlockType::MilkCarton) return "O10";
    if (kind == IBlockType::Pocket) return "O12";
    if (v >= 42 && v <= 50) {
        static constexpr const char* kGrade[] = {"G", "S", "B"};
        return std::string("O8.") + kGrade[(v - 42) / 3] + n((v - 42) % 3 + 1) + ".T1";
    }
    if (v >= 51 && v <= 68) return "O11." + n((v - 51) / 3 + 1) + ".H" + n((v - 51) % 3 + 1);
    if (v >= 69 && v <= 75) return "O13." + n(v - 69);
    return {};
}

// The same range that the O13 tokens are written from.
bool MapData::IsNumberChocolate(IBlockType kind) { return ToInt(kind) >= 69 && ToInt(kind) <= 75; }

bool MapData::IsBlockTypeIncludingChip(IBlockType kind) {
    return kind == IBlockType::ChocolateJail || kind == IBlockType::GreenSlimeChild;
}

}  // namespace game
