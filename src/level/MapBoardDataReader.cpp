// The board reader: a board record's token texts into a MapBoardData.
// The texts are outside input, so every index is bounded and every value the
// format does not allow is logged and left at its default.
#include <optional>

#include "engine/Json.h"
#include "foundation/Utils.h"
#include "level/LevelText.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "level/PacketGameMapData.h"

namespace game {
namespace {

constexpr std::string_view kWhere = "MapBoardData.MapBoardData";
// Nine columns by nine rows; also the highest order number a number chocolate can have.
constexpr int kCells = 81;
constexpr int kMaxPastryCount = 99;  // turns between chocolates, chocolates made

using LT = LevelText;

void Reject(const std::string& message) { LT::Reject(kWhere, message); }

std::string Cell(int x, int y) { return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") "; }

// A digit that names a board cell coordinate (0..8).
std::optional<int> Coordinate(std::string_view text, size_t index) {
    // '9' is refused because the grids end at index 8. An empty result, not a default, lets the
    // caller drop the whole entry.
    if (index >= text.size() || text[index] < '0' || text[index] > '8') return std::nullopt;
    return text[index] - '0';
}

// Unlike LevelText::ReadDigit this logs nothing, so the caller can report the whole area once.
std::optional<int> Digit(std::string_view text, size_t index) {
    if (index >= text.size() || text[index] < '0' || text[index] > '9') return std::nullopt;
    return text[index] - '0';
}

// Gives the powerUps value for a piece's third character, or -1 for an unknown letter. The values
// must stay the same as those in MapBoardData::SetChip, or read and edited pieces would differ.
int SpecialFromLetter(char letter) {
    switch (letter) {
        case 'H': return 4;
        case 'V': return 5;
        case 'B': return 1;
        case 'W': return 3;
        case 'L': return 10;
        case 'D': return 11;
        case 'R': return 12;
        case 'O': return 13;
        default: return -1;
    }
}

}  // namespace

// The board data has to be read before the drops: its "G" and "GS" flags create the generator
// records, and ReadDrop refuses an entry for a cell without one. A skipped text leaves its fields
// at their defaults, and only a missing board_data is logged.
MapBoardData::MapBoardData(const PacketGameMapData& record) {
    if (!LT::IsSkipped(record.road)) ReadRoad(record.road);
    if (!LT::IsSkipped(record.board_data))
        ReadBoardData(record.board_data);
    else
        Reject("level " + std::to_string(record.gid) + " board " + std::to_string(record.mid) +
               " has no board_data, every cell holds a random piece");
    if (!LT::IsSkipped(record.moving)) ReadMoving(record.moving);
    if (!LT::IsSkipped(record.rotation)) ReadRotation(record.rotation);
    if (!LT::IsSkipped(record.drop_block_prob)) ReadDropBlockProb(record.drop_block_prob);
    if (!LT::IsSkipped(record.drop)) ReadDrop(record.drop);
    if (!LT::IsSkipped(record.map_param)) ReadMapParam(record.map_param);
}

// Two gates "xy:xy"; a part of three or more characters ("-1-1") is unset.
void MapBoardData::ReadRoad(std::string_view text) {
    const auto parts = LT::Split(text, ':');
    if (parts.size() != 2) Reject("road " + LT::Quote(text) + " is not two gates");
    const auto readGate = [&](std::string_view gate, int& gx, int& gy) {
        if (gate.size() >= 3) {
            // "-1-1" is the normal way to say there is no gate, so it passes without a log line.
            if (gate != "-1-1") Reject("road gate " + LT::Quote(gate) + " is not a cell, left unset");
            return;
        }
        const auto x = Coordinate(gate, 0);
        const auto y = Coordinate(gate, 1);
        if (!x || !y) {
            Reject("road gate " + LT::Quote(gate) + " is not a cell, left unset");
            return;
        }
        // Written only once both digits are valid, so a gate is either a whole cell or still -1,
        // -1.
        gx = *x;
        gy = *y;
    };
    // Split gives at least one part, so only the second gate needs a size check.
    readGate(parts[0], gateEnterX, gateEnterY);
    if (parts.size() >= 2) readGate(parts[1], gateExitX, gateExitY);
}

void MapBoardData::ReadBoardData(std::string_view text) {
    const auto cells = LT::Split(text, ',');
    if (static_cast<int>(cells.size()) > kCells)
        Reject("board_data holds " + std::to_string(cells.size()) + " cells, those after 81 are ignored");
    else if (static_cast<int>(cells.size()) < kCells)
        Reject("board_data holds " + std::to_string(cells.size()) + " cells, the other " +
               std::to_string(kCells - static_cast<int>(cells.size())) + " hold random pieces");
    const int count = std::min(static_cast<int>(cells.size()), kCells);
    // Cells run along a row from the left, rows from the bottom up: entry 10 is (1, 1) and entry
    // 80 is (8, 8). Cells beyond a short text keep the random piece of an empty board.
    for (int i = 0; i < count; ++i) ReadCell(i % 9, i / 9, cells[static_cast<size_t>(i)]);
}

// The first part is the content and the others are flags. "N3H:G:DL" is a piece of colour 3 with
// special 4, on a scripted generator cell whose drop direction is left.
void MapBoardData::ReadCell(int x, int y, std::string_view text) {
    const auto parts = LT::Split(text, ':');
    if (parts[0] == "0") {
        slots[x][y] = false;  // the flags of a missing cell are not read
        return;
    }
    slots[x][y] = true;
    const std::string_view firstFlag = parts.size() > 1 ? parts[1] : std::string_view{};
    const bool firstFlagTaken = ReadCellContent(x, y, parts[0], firstFlag) && parts.size() > 1;
    // Flags start at part 2 when part 1 was used as the order number, which ReadFlag would
    // otherwise report as unknown. If the order number was bad, part 1 is read as an ordinary
    // flag.
    for (size_t k = firstFlagTaken ? 2 : 1; k < parts.size(); ++k) ReadFlag(x, y, parts[k]);
}

// True when the first flag position was the content's own (a number
// chocolate's order number).
bool MapBoardData::ReadCellContent(int x, int y, std::string_view content, std::string_view firstFlag) {
    if (content.empty()) {
        Reject(Cell(x, y) + "has no content, read as a random piece");
        return false;
    }
    // The first letter decides. 'E' stores -1 for no piece, while 'R' has nothing to store because
    // the default 0 already means random.
    switch (content[0]) {
        case 'E': chips[x][y] = -1; return false;
        case 'N': ReadPieceContent(x, y, content); return false;
        case 'O':
            blocks[x][y] = MapData::GetBlockTypeFromString(content);
            // The order number is tried only for a number chocolate; for other blocks the first
            // flag stays an ordinary one.
            return MapData::IsNumberChocolate(blocks[x][y]) && ReadOrderNumber(x, y, firstFlag);
        case 'R': return false;
        default:
            Reject(Cell(x, y) + "content " + LT::Quote(content) + " is unknown, read as a random piece");
            return false;
    }
}

// A number chocolate's order number stands in the first flag position.
bool MapBoardData::ReadOrderNumber(int x, int y, std::string_view firstFlag) {
    const auto number = engine::json::TryParseInt64(firstFlag);
    // 0 to 81 is accepted. A refused number leaves inOrder at 0, and the false result hands the
    // part back to the flag loop.
    if (!number || *number < 0 || *number > kCells) {
        Reject(Cell(x, y) + "number chocolate has no order number, read as 0");
        return false;
    }
    inOrder[x][y] = static_cast<int>(*number);
    return true;
}

// "N" + colour digit + optional special letter; "N-1" is a random piece.
void MapBoardData::ReadPieceContent(int x, int y, std::string_view content) {
    // Tested first, because '-' is not a digit and the colour check below would log this valid
    // token.
    if (content == "N-1") return;
    const auto colour = Digit(content, 1);
    // "N0" passes and is random too, since 0 is the random colour.
    if (!colour || *colour > MapData::MaxBlockColor) {
        Reject(Cell(x, y) + "piece " + LT::Quote(content) + " has no colour 0..6, read as a random piece");
        return;
    }
    chips[x][y] = *colour;
    // Logged but not refused: "N3HX" is still read as "N3H".
    if (content.size() > 3) Reject(Cell(x, y) + "piece " + LT::Quote(content) + " is too long, the rest is ignored");
    // Two characters, such as "N3", are a plain piece, so powerUps stays 0.
    if (content.size() < 3) return;
    const int special = SpecialFromLetter(content[2]);
    if (special < 0)
        Reject(Cell(x, y) + "piece " + LT::Quote(content) + " has an unknown special, read as a plain piece");
    else
        powerUps[x][y] = special;
}

// The longer names are tested before the single letters. "RBN07" and "RAIL34" also start with 'R'
// and would otherwise reach ReadRescueFlag, which refuses them.
void MapBoardData::ReadFlag(int x, int y, std::string_view flag) {
    if (flag.empty()) {
        Reject(Cell(x, y) + "has an empty flag");
    } else if (LT::StartsWith(flag, "RBN")) {
        ReadRibbonFlag(x, y, flag);
    } else if (LT::StartsWith(flag, "YARN")) {
        yarn[x][y] = true;
        // With six characters the last one is the button digit, so "YARN.3" gives button 3. The
        // yarn itself is set whatever the ending.
        if (flag.size() == 6)
            clothButton[x][y] = LT::ReadDigit(flag, 5, kWhere);
        else if (flag.size() != 4)
            Reject(Cell(x, y) + "yarn flag " + LT::Quote(flag) + " has no button digit");
    } else if (LT::StartsWith(flag, "RAIL")) {
        ReadRailFlag(x, y, flag);
    } else if (LT::StartsWith(flag, "TN")) {
        // Exactly one digit follows the name: "TN4" stores 4, while "TN12" is logged and leaves
        // the tunnel at 0.
        if (flag.size() == 3)
            tunnel[x][y] = LT::ReadDigit(flag, 2, kWhere);
        else
            Reject(Cell(x, y) + "tunnel flag " + LT::Quote(flag) + " is not one digit");
    } else if (LT::StartsWith(flag, "SAFE")) {
        safeObsSlot[x][y] = true;
    } else if (flag == "MK") {
        milkTile[x][y] = true;
    } else if (flag == "WH") {
        wallsH[x][y] = true;
    } else if (flag == "WV") {
        wallsV[x][y] = true;
    } else {
        ReadLetterFlag(x, y, flag);
    }
}

void MapBoardData::ReadLetterFlag(int x, int y, std::string_view flag) {
    // ReadFlag has already turned away an empty flag, so the first character exists.
    switch (flag[0]) {
        case 'D': ReadDirectionFlag(x, y, flag); return;
        case 'G':
            // This creates the empty record that a later drop entry fills. A cell may carry both
            // flags, as the two kinds are kept in separate maps.
            if (flag == "G")
                AddGeneratorDropList(BoardPosition(x, y));
            else if (flag == "GS")
                AddGeneratorSpecialDropList(BoardPosition(x, y));
            else
                Reject(Cell(x, y) + "generator flag " + LT::Quote(flag) + " is unknown");
            return;
        case 'J': jellyTile[x][y] = true; return;
        // A block can also come as a flag, which lets a cell have a piece as its content and a
        // block over it.
        case 'O': ReadBlockFlag(x, y, flag); return;
        case 'R': ReadRescueFlag(x, y, flag); return;
        default: break;
    }
    // The tokens starting with 'B' are compared whole, so "B3" or "BD" is logged as unknown.
    if (flag == "B1" || flag == "B2")
        rockCandyTile[x][y] = flag[1] - '0';
    else if (flag == "BDS")
        bringDownGenerator[x][y] = true;
    else if (flag == "BDE")
        bringDownGoal[x][y] = true;
    else
        Reject(Cell(x, y) + "flag " + LT::Quote(flag) + " is unknown, ignored");
}

// "D" + R/L/U/D, then "L" for a locked direction.
void MapBoardData::ReadDirectionFlag(int x, int y, std::string_view flag) {
    // A lone "D" gives the null character here, which ends in the default case and is logged.
    const char letter = flag.size() >= 2 ? flag[1] : '\0';
    switch (letter) {
        case 'R': dropDirection[x][y] = DropDirection::Right; break;
        case 'L': dropDirection[x][y] = DropDirection::Left; break;
        case 'U': dropDirection[x][y] = DropDirection::Up; break;
        case 'D': dropDirection[x][y] = DropDirection::Down; break;
        default: Reject(Cell(x, y) + "direction flag " + LT::Quote(flag) + " names no direction"); break;
    }
    // "DRL" is right and locked, "DR" is right and free. The ending is checked apart from the
    // direction letter.
    if (flag.size() == 3 && flag[2] == 'L')
        dropLock[x][y] = true;
    else if (flag.size() > 2)
        Reject(Cell(x, y) + "direction flag " + LT::Quote(flag) + " has an unknown ending");
}

// A block token; a pastry bag carries its turn and chocolate counts: "O6.t.c".
void MapBoardData::ReadBlockFlag(int x, int y, std::string_view flag) {
    const IBlockType kind = MapData::GetBlockTypeFromString(flag);
    if (kind == IBlockType::None) return;  // logged by the token reader; the cell keeps its block
    blocks[x][y] = kind;
    if (kind != IBlockType::PastryBag) return;
    const auto parts = LT::Split(flag, '.');
    if (parts.size() == 3) {
        // A count out of range becomes 0 and not the nearest limit, unlike a weight: 150 reads as
        // 0, not 99.
        const auto count = [&](std::string_view text) {
            const int value = LT::ReadInt(text, kWhere);
            if (value >= 0 && value <= kMaxPastryCount) return value;
            Reject(Cell(x, y) + "pastry bag count " + std::to_string(value) + " is not 0..99, read as 0");
            return 0;
        };
        // For "O6.3.2" this stores 3 as the turn count and 2 as the chocolate count.
        param1[x][y] = count(parts[1]);
        param2[x][y] = count(parts[2]);
    } else if (parts.size() != 1) {
        Reject(Cell(x, y) + "pastry bag " + LT::Quote(flag) + " is not O6.turns.chocolates");
    }
}

// "RB" + width + height of a rescue figure anchored at the cell.
void MapBoardData::ReadRescueFlag(int x, int y, std::string_view flag) {
    if (flag.size() != 4 || !LT::StartsWith(flag, "RB")) {
        Reject(Cell(x, y) + "flag " + LT::Quote(flag) + " is unknown, ignored");
        return;
    }
    const int w = LT::ReadDigit(flag, 2, kWhere);
    const int h = LT::ReadDigit(flag, 3, kWhere);
    // A zero side is sorted out before the size lookup. A character that is no digit also reads as
    // 0, so such a flag is ignored here too.
    const RescueGingerManSize size = w != 0 && h != 0 ? Utils::GetRescueGingerManSize(w, h) : RescueGingerManSize::Null;
    if (size == RescueGingerManSize::Null) {
        Reject(Cell(x, y) + "rescue figure " + LT::Quote(flag) + " has no size, ignored");
        return;
    }
    rescueGinerManSize[x][y] = size;
}

// "RBN" + two-digit ribbon number, then "." + knot digit.
void MapBoardData::ReadRibbonFlag(int x, int y, std::string_view flag) {
    if (flag.size() < 5) {
        Reject(Cell(x, y) + "ribbon flag " + LT::Quote(flag) + " has no two-digit number");
        return;
    }
    // Two characters are taken, so "07" gives ribbon 7. ReadInt may return a negative number,
    // hence the check that follows.
    const int number = LT::ReadInt(flag.substr(3, 2), kWhere);
    if (number < 0)
        Reject(Cell(x, y) + "ribbon number " + std::to_string(number) + " is negative, ignored");
    else
        ribbon[x][y] = number;
    // Seven characters include a knot: "RBN07.2" is ribbon 7 with knot 2. With five the knot stays
    // 0.
    if (flag.size() == 7)
        knot[x][y] = LT::ReadDigit(flag, 6, kWhere);
    else if (flag.size() != 5)
        Reject(Cell(x, y) + "ribbon flag " + LT::Quote(flag) + " has an unknown ending");
}

// "RAIL" + next x + next y, then a two-digit rail picture.
void MapBoardData::ReadRailFlag(int x, int y, std::string_view flag) {
    const auto nextX = Coordinate(flag, 4);
    const auto nextY = Coordinate(flag, 5);
    // Both coordinates are checked before anything is stored, so a bad flag leaves no half-made
    // rail.
    if (!nextX || !nextY) {
        Reject(Cell(x, y) + "rail flag " + LT::Quote(flag) + " does not name a next cell, ignored");
        return;
    }
    SetRailNextPosition(x, y, *nextX, *nextY);
    // "RAIL3412" links to (3, 4) with picture 12; "RAIL34" makes the same link and leaves the
    // picture at 0.
    if (flag.size() == 8) {
        const int image = LT::ReadInt(flag.substr(6, 2), kWhere);
        if (image < 0)
            Reject(Cell(x, y) + "rail picture " + std::to_string(image) + " is negative, ignored");
        else
            railImage[x][y] = image;
    } else if (flag.size() != 6) {
        Reject(Cell(x, y) + "rail flag " + LT::Quote(flag) + " has an unknown ending");
    }
}

// Areas "sxsytxty:wh" joined ",".
void MapBoardData::ReadMoving(std::string_view text) {
    for (std::string_view area : LT::Split(text, ',')) {
        if (area.empty()) continue;
        const auto parts = LT::Split(area, ':');
        // The lengths are checked first, because parts[1] may not exist. For a misshapen area d
        // gives nothing, and one test below catches all the errors.
        const bool shaped = parts.size() == 2 && parts[0].size() == 4 && parts[1].size() == 2;
        const auto d = [&](size_t part, size_t i) { return shaped ? Digit(parts[part], i) : std::nullopt; };
        // "1232:22" starts at (1, 2), ends at (3, 2) and covers 2 by 2 cells.
        const auto sx = d(0, 0), sy = d(0, 1), tx = d(0, 2), ty = d(0, 3), w = d(1, 0), h = d(1, 1);
        if (!sx || !sy || !tx || !ty || !w || !h) {
            Reject("moving area " + LT::Quote(area) + " is not sxsytxty:wh, ignored");
            continue;
        }
        MapDataMovingSlot slot(*sx, *sy, *tx, *ty, *w, *h);
        // Digit lets 9 through and looks at one character at a time, so whether the area stays on
        // the board can only be checked on the finished slot.
        if (!slot.FitsBoard()) {
            Reject("moving area " + LT::Quote(area) + " leaves the board, ignored");
            continue;
        }
        listMovingSlot.push_back(std::move(slot));
    }
}

// Areas "cxcy:s" + "C" (clockwise) or "R", joined ",".
void MapBoardData::ReadRotation(std::string_view text) {
    for (std::string_view area : LT::Split(text, ',')) {
        if (area.empty()) continue;
        const auto parts = LT::Split(area, ':');
        // As with moving areas, the lengths are checked before the second part is touched.
        const bool shaped = parts.size() == 2 && parts[0].size() == 2 && parts[1].size() == 2;
        const auto cx = shaped ? Digit(parts[0], 0) : std::nullopt;
        const auto cy = shaped ? Digit(parts[0], 1) : std::nullopt;
        const auto size = shaped ? Digit(parts[1], 0) : std::nullopt;
        if (!cx || !cy || !size) {
            Reject("rotating area " + LT::Quote(area) + " is not cxcy:sC, ignored");
            continue;
        }
        const char turn = parts[1][1];
        // An unknown letter does not drop the area: it is logged, and the area turns the other
        // way, as with 'R'.
        if (turn != 'C' && turn != 'R') Reject("rotating area " + LT::Quote(area) + " has no turn letter, turns back");
        // The first argument is true for an even size. "44:3C" gives false, centre (4, 4), size 3,
        // clockwise.
        MapDataRotationSlot slot(*size % 2 == 0, *cx, *cy, *size, turn == 'C');
        if (!slot.TurnsOnGrid()) {
            Reject("rotating area " + LT::Quote(area) + " has its centre off a cell, ignored");
            continue;
        }
        if (!slot.FitsBoard()) {
            Reject("rotating area " + LT::Quote(area) + " leaves the board, ignored");
            continue;
        }
        listRotationSlot.push_back(std::move(slot));
    }
}

void MapBoardData::ReadDropBlockProb(std::string_view text) {
    const auto weights = LT::Split(text, ',');
    if (weights.size() > dropBlockProb.size())
        Reject("drop_block_prob holds " + std::to_string(weights.size()) + " weights, those after 6 are ignored");
    // A shorter list changes only its leading weights: "10,20" gives 10,20,25,25,0,0. An empty
    // weight is logged and becomes 0, not the default.
    for (size_t i = 0; i < weights.size() && i < dropBlockProb.size(); ++i)
        dropBlockProb[i] = LT::ClampWeight(LT::ReadInt(weights[i], kWhere), kWhere);
}

void MapBoardData::ReadDrop(std::string_view text) {
    for (std::string_view entry : LT::Split(text, ',')) {
        // Three characters hold at most "xy=" with no piece after it. The check also lets
        // ReadScriptedDrop look at entry[2] without a size test.
        if (entry.size() <= 3) {
            // The writer leaves an empty entry for a probability list without weights.
            if (!entry.empty()) Reject("drop entry " + LT::Quote(entry) + " is too short, ignored");
            continue;
        }
        if (LT::StartsWith(entry, "GS|"))
            ReadProbabilityDrop(entry);
        else
            ReadScriptedDrop(entry);
    }
}

// "GS|xy=" + name "-" weight pairs joined ":".
void MapBoardData::ReadProbabilityDrop(std::string_view entry) {
    const auto x = Coordinate(entry, 3);
    const auto y = Coordinate(entry, 4);
    MapDataGeneratorSpecialDrop* list =
        x && y && entry.size() > 5 && entry[5] == '=' ? GetGeneratorSpecialDrop(BoardPosition(*x, *y)) : nullptr;
    if (!list) {
        Reject("drop entry " + LT::Quote(entry) + " names no probability generator cell, ignored");
        return;
    }
    const auto pairs = LT::Split(LT::After(entry, 6), ':');
    if (static_cast<int>(pairs.size()) > MapDataGeneratorSpecialDrop::kCount)
        Reject("drop entry " + LT::Quote(entry) + " holds more than 27 weights, the rest are ignored");
    for (size_t i = 0; i < pairs.size() && static_cast<int>(i) < MapDataGeneratorSpecialDrop::kCount; ++i) {
        const auto nameAndWeight = LT::Split(pairs[i], '-');
        // The name chooses the entry, so the order of the pairs does not matter and a repeated
        // name keeps its last weight. A negative weight such as "N1--5" splits into three parts
        // and is refused.
        const int index =
            nameAndWeight.size() == 2 ? MapDataGeneratorSpecialDrop::GetGeneratorSpecialBlockIndex(nameAndWeight[0]) : -1;
        if (index < 0) {
            Reject("special drop " + LT::Quote(pairs[i]) + " is not name-weight of a known drop, ignored");
            continue;
        }
        auto& drop = list->dropBlocks[static_cast<size_t>(index)];
        drop.chipType = MapData::GetChipTypeFromString(nameAndWeight[0]);
        drop.chipColor = MapData::GetChipColorFromString(nameAndWeight[0]);
        // For "GS|34=N1-30" the record at (3, 4) gets weight 30 in entry 0. Numbers above the
        // weight limit are clamped and logged.
        drop.prob = LT::ClampWeight(LT::ReadInt(nameAndWeight[1], kWhere), kWhere);
    }
}

// "xy=" + up to seven piece tokens joined ":", "0" for a random piece.
void MapBoardData::ReadScriptedDrop(std::string_view entry) {
    const auto x = Coordinate(entry, 0);
    const auto y = Coordinate(entry, 1);
    // The record exists only if the cell carried the "G" flag.
    MapDataGeneratorDrop* list = x && y && entry[2] == '=' ? GetGeneratorDrop(BoardPosition(*x, *y)) : nullptr;
    if (!list) {
        Reject("drop entry " + LT::Quote(entry) + " names no scripted generator cell, ignored");
        return;
    }
    const auto tokens = LT::Split(LT::After(entry, 3), ':');
    if (static_cast<int>(tokens.size()) > MapDataGeneratorDrop::kCount)
        Reject("drop entry " + LT::Quote(entry) + " holds more than 7 pieces, the rest are ignored");
    // The position in the text is the position in the list: "34=N1:0:N2" fills entries 0 and 2 and
    // leaves entry 1 random. A skipped token therefore does not move the later ones.
    for (size_t k = 0; k < tokens.size() && static_cast<int>(k) < MapDataGeneratorDrop::kCount; ++k) {
        if (tokens[k] == "0") continue;
        const ChipType kind = MapData::GetChipTypeFromString(tokens[k]);
        // Tested before storing, so a bad token leaves the entry as it was.
        if (kind == ChipType::None) {
            Reject("drop piece " + LT::Quote(tokens[k]) + " is not a piece token, left random");
            continue;
        }
        list->dropBlocks[k].chipType = kind;
        list->dropBlocks[k].chipColor = MapData::GetChipColorFromString(tokens[k]);
    }
}

// Parameters joined "/"; "Tutorial:x1,y1,x2,y2" names the two tutorial cells.
void MapBoardData::ReadMapParam(std::string_view text) {
    for (std::string_view param : LT::Split(text, '/')) {
        if (param.empty()) continue;
        if (!LT::StartsWith(param, "Tutorial")) {
            Reject("map_param " + LT::Quote(param) + " is unknown, ignored");
            continue;
        }
        const auto parts = LT::Split(param, ':');
        // Without exactly one ':' the list stays empty, so the count check below refuses the
        // parameter.
        const auto values = parts.size() == 2 ? LT::Split(parts[1], ',') : std::vector<std::string_view>{};
        std::array<int, 4> cells{};
        // The values are collected in a local array and checked as a group, so one bad number
        // leaves all four tutorial fields untouched. The loop stops at the first bad one.
        bool valid = values.size() == cells.size();
        for (size_t i = 0; valid && i < cells.size(); ++i) {
            cells[i] = LT::ReadInt(values[i], kWhere);
            valid = cells[i] >= 0 && cells[i] < 9;
        }
        if (!valid) {
            Reject("map_param " + LT::Quote(param) + " is not two tutorial cells, ignored");
            continue;
        }
        // "Tutorial:3,4,5,6" names the cells (3, 4) and (5, 6). A later valid parameter replaces
        // an earlier one.
        tutorial1X = cells[0];
        tutorial1Y = cells[1];
        tutorial2X = cells[2];
        tutorial2Y = cells[3];
    }
}

}  // namespace game
