// The board writer: a MapBoardData back into the token texts of its board
// record. Every text it writes reads back to the same board, except where
// the format has no place for a value; there it writes the nearest form the
// reader takes and logs what was lost.
#include <algorithm>

#include "foundation/Utils.h"
#include "level/LevelText.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "level/PacketGameMapData.h"

namespace game {
namespace {

// Shared label for each report in this file, so a log line points to the board writer as a whole
// and not to the method that found the problem.
constexpr std::string_view kWhere = "MapBoardData.GetSlotInfoJsonFormat";

using LT = LevelText;

std::string Cell(int x, int y) { return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") "; }

// A value clamped (logged) into the range its place in the format holds.
int Fit(int value, int lo, int hi, const std::string& what) {
    if (value >= lo && value <= hi) return value;
    // With a range of 0 to 81, a value of 90 is logged and comes back as 81, and -3 comes back as
    // 0.
    const int clamped = std::clamp(value, lo, hi);
    LT::Reject(kWhere, what + " " + std::to_string(value) + " does not fit the format, written as " +
                           std::to_string(clamped));
    return clamped;
}

std::string FitText(int value, int lo, int hi, const std::string& what) {
    return std::to_string(Fit(value, lo, hi, what));
}

// Pads to a fixed width because some numbers are joined to their neighbours without a separator: 7
// becomes "07". It does not limit the value, so callers pass it through Fit with an upper bound of
// 99 first.
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

bool CellCoordinates(int x, int y) { return MapBoardData::InBoard(x, y); }

char DirectionLetter(DropDirection direction, int x, int y) {
    // There is no default case: a number outside the enum falls through to the report below and is
    // treated as down.
    switch (direction) {
        case DropDirection::Down: return 'D';
        case DropDirection::Right: return 'R';
        case DropDirection::Left: return 'L';
        case DropDirection::Up: return 'U';
    }
    LT::Reject(kWhere, Cell(x, y) + "drop direction " + std::to_string(static_cast<int>(direction)) +
                           " is unknown, written as down");
    return 'D';
}

// Joins the texts of one generator dictionary with commas, for both the scripted and the
// probability lists. A list whose cell is unusable is logged and left out, and the others are
// still written.
template <class Map>
std::string JoinLists(const Map& lists, bool skipAllRandom, std::string_view what) {
    std::string text;
    for (const auto& [cell, list] : lists) {
        // Resolved at compile time: for a list type without IsAllRandomValue the test is not
        // compiled at all, which lets one template serve both dictionaries. A list skipped here is
        // not logged.
        if constexpr (requires { list->IsAllRandomValue(); })
            if (skipAllRandom && list->IsAllRandomValue()) continue;
        // GetJsonFormat is not given the map key, so the position stored in the list has to agree
        // with it. If the two differ, the entry is dropped, since it is unclear which cell it
        // belongs to.
        if (!CellCoordinates(cell.x, cell.y) || list->generatorParseX != cell.x || list->generatorParseY != cell.y) {
            LT::Reject(kWhere, std::string(what) + " generator of cell (" + std::to_string(cell.x) + ", " +
                                   std::to_string(cell.y) + ") is not on the board, not written");
            continue;
        }
        text += list->GetJsonFormat() + ",";
    }
    // Each entry added its own comma, so the last one is surplus. The check matters because
    // pop_back on an empty string is undefined.
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace

// Fills a whole packet from one board by calling each of its text writers once. The goal affects
// only board_data, where it decides whether the bring-down flags are written.
PacketGameMapData::PacketGameMapData(int levelId, int boardNumber, GoalTarget goal, const MapBoardData& board)
    : board_data(board.GetBoardJsonFormat(goal)),
      drop_block_prob(board.GetDropBlockProbJsonFormat()),
      gid(levelId),
      map_param(board.GetMapParamJsonFormat()),
      mid(boardNumber),
      moving(board.GetMovingJsonFormat()),
      road(board.GetRoadJsonFormat()),
      rotation(board.GetRotaitonJsonFormat()) {
    const std::string scripted = board.GetGeneratorDropJsonFormat();
    const std::string probability = board.GetGeneratorSpecialDropJsonFormat();
    // Scripted entries come before probability entries. With no scripted entry the separator is
    // left out too, so the text does not begin with a comma.
    drop = scripted.empty() ? probability : scripted + "," + probability;
}

// Writes all 81 cells row by row, with x running fastest, although the arrays are indexed [x][y].
// A cell's text holds no coordinates of its own, so its place in the sequence is its address: cell
// (2, 1) is entry 1 * 9 + 2 = 11, counted from zero. Skipping a cell would shift all later ones.
std::string MapBoardData::GetBoardJsonFormat(GoalTarget goal) const {
    std::string text;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            if (x > 0 || y > 0) text += ",";
            text += GetSlotInfoJsonFormat(x, y, goal);
        }
    return text;
}

// A cell's text is one content token followed by flags that each start with a colon. A position
// off the board gives an empty text without a report.
std::string MapBoardData::GetSlotInfoJsonFormat(int x, int y, GoalTarget goal) const {
    if (!InBoard(x, y)) return {};
    if (slots[x][y]) return CellContent(x, y) + CellFlags(x, y, goal);
    // A missing cell keeps its floor flags; the reader does not take them.
    std::string text = "0";
    if (rockCandyTile[x][y] > 0) text += ":B" + FitText(rockCandyTile[x][y], 1, 2, Cell(x, y) + "rock candy");
    if (jellyTile[x][y]) text += ":J";
    if (milkTile[x][y]) text += ":MK";
    if (wallsH[x][y]) text += ":WH";
    if (wallsV[x][y]) text += ":WV";
    return text;
}

std::string MapBoardData::CellContent(int x, int y) const {
    const IBlockType block = blocks[x][y];
    // A jail shares its cell with a piece, so the piece is the content here and PieceFlags adds
    // the jail as ":O1".
    if (block == IBlockType::None || block == IBlockType::ChocolateJail) return PieceContent(x, y);
    const std::string token = MapData::GetBlockJsonFormat(block);
    if (token.empty()) {
        // Written as empty content, the cell would read back as damaged.
        LT::Reject(kWhere, Cell(x, y) + "block " + std::to_string(ToInt(block)) +
                               " has no token, the cell is written with its piece");
        return PieceContent(x, y);
    }
    // Only number chocolates carry their order number after the token. The other blocks are
    // complete with the token alone.
    if (!MapData::IsNumberChocolate(block)) return token;
    return token + ":" + FitText(inOrder[x][y], 0, 81, Cell(x, y) + "order number");
}

// Chooses the token from the special first and the colour second. For a plain piece, colour -1
// gives "E", 0 gives "R" and 3 gives "N3".
std::string MapBoardData::PieceContent(int x, int y) const {
    const int colour = chips[x][y];
    ChipType kind = MapData::GetChipTypeFromPower(powerUps[x][y]);
    if (kind == ChipType::None) {
        // "0" would delete the cell.
        LT::Reject(kWhere, Cell(x, y) + "special " + std::to_string(powerUps[x][y]) +
                               " has no token, written as a plain piece");
        kind = ChipType::SimpleChip;
    }
    if (kind == ChipType::SimpleChip) {
        if (colour == -1) return "E";
        if (colour == 0) return "R";
        // -1 and 0 are already handled, so another negative colour such as -2 is logged and
        // written as "N1".
        return "N" + FitText(colour, 1, MapData::MaxBlockColor, Cell(x, y) + "piece colour");
    }
    if (kind == ChipType::SimpleBomb || kind == ChipType::HBomb || kind == ChipType::VBomb) {
        // An unusable colour, -1 included, becomes 0 and is not clamped to the nearest one, so a
        // damaged value does not turn into a specific colour.
        const int fitted = colour >= 0 && colour <= MapData::MaxBlockColor ? colour : 0;
        if (fitted != colour)
            LT::Reject(kWhere, Cell(x, y) + "special colour " + std::to_string(colour) + " written as random");
        return MapData::GetChipJsonFormat(kind, fitted);
    }
    // The remaining specials have no colour in their token, so a colour stored on the cell is
    // dropped without a report.
    return MapData::GetChipJsonFormat(kind, 0);
}

// Flags in the order the format writes them: generators, direction, blocks
// and the rescue figure, then the floor and the links of the cell.
std::string MapBoardData::CellFlags(int x, int y, GoalTarget goal) const {
    return PieceFlags(x, y) + FloorFlags(x, y, goal) + LinkFlags(x, y);
}

std::string MapBoardData::PieceFlags(int x, int y) const {
    const BoardPosition cell(x, y);
    const std::string at = Cell(x, y);
    std::string text;
    if (dicGeneratorSpecialDropBlock.ContainsKey(cell)) text += ":GS";
    if (dicGeneratorDropBlock.ContainsKey(cell)) text += ":G";  // both kinds are read back
    const char direction = DirectionLetter(dropDirection[x][y], x, y);
    // Down is the default and is written only when locked, as ":DDL". An unlocked right gives
    // ":DR", a locked one ":DRL". The letter is fetched once above, so an unknown direction is
    // reported once.
    if (dropLock[x][y])
        text += std::string(":D") + direction + "L";
    else if (direction != 'D')
        text += std::string(":D") + direction;
    if (blocks[x][y] == IBlockType::ChocolateJail) text += ":O1";
    // Two zero counts add no flag. Otherwise both are written, even if one is zero, because their
    // position tells them apart: 3 turns and 0 chocolates give ":O6.3.0".
    if (blocks[x][y] == IBlockType::PastryBag && (param1[x][y] != 0 || param2[x][y] != 0))
        text += ":O6." + FitText(param1[x][y], 0, 99, at + "pastry bag turns") + "." +
                FitText(param2[x][y], 0, 99, at + "pastry bag chocolates");
    if (const RescueGingerManSize size = rescueGinerManSize[x][y]; size != RescueGingerManSize::Null) {
        const int w = Utils::GetRescueGingerManSizeWidth(size);
        const int h = Utils::GetRescueGingerManSizeHeight(size);
        // Width comes first and the two numbers are joined without a separator, so 1 by 2 gives
        // ":RB12". A zero or negative side marks a size that Utils does not know.
        if (w > 0 && h > 0)
            text += ":RB" + std::to_string(w) + std::to_string(h);
        else
            LT::Reject(kWhere, at + "rescue size " + std::to_string(static_cast<int>(size)) + " is unknown, not written");
    }
    return text;
}

std::string MapBoardData::FloorFlags(int x, int y, GoalTarget goal) const {
    std::string text;
    // Zero or less means no rock candy and adds nothing. A value of 5 is logged and written as
    // ":B2".
    if (rockCandyTile[x][y] > 0) text += ":B" + FitText(rockCandyTile[x][y], 1, 2, Cell(x, y) + "rock candy");
    if (jellyTile[x][y]) text += ":J";
    if (milkTile[x][y]) text += ":MK";
    // Under other goals these two markers are left out without a report, even when the board has
    // them set.
    if (goal == GoalTarget::BringDown || goal == GoalTarget::CollectCracker) {
        if (bringDownGenerator[x][y]) text += ":BDS";
        if (bringDownGoal[x][y]) text += ":BDE";  // a cell may be both
    }
    return text;
}

std::string MapBoardData::LinkFlags(int x, int y) const {
    const std::string at = Cell(x, y);
    std::string text = RailFlag(x, y);
    if (safeObsSlot[x][y]) text += ":SAFE";
    if (tunnel[x][y] > 0) text += ":TN" + FitText(tunnel[x][y], 1, 9, at + "tunnel");
    if (ribbon[x][y] > 0) {
        // The ribbon number has two digits and the knot follows after a dot, so ribbon 7 with knot
        // 2 gives ":RBN07.2". The knot exists only as a suffix of the ribbon, hence the report
        // below when the ribbon is missing.
        text += ":RBN" + TwoDigits(Fit(ribbon[x][y], 1, 99, at + "ribbon"));
        if (knot[x][y] > 0) text += "." + FitText(knot[x][y], 1, 9, at + "knot");
    } else if (knot[x][y] > 0) {
        LT::Reject(kWhere, at + "knot without a ribbon is not written");
    }
    if (yarn[x][y]) {
        text += ":YARN";
        if (clothButton[x][y] > 0) text += "." + FitText(clothButton[x][y], 1, 9, at + "cloth button");
    } else if (clothButton[x][y] > 0) {
        LT::Reject(kWhere, at + "cloth button without yarn is not written");
    }
    if (wallsH[x][y]) text += ":WH";
    if (wallsV[x][y]) text += ":WV";
    return text;
}

// Writes the link from a rail cell to the next one. A next cell at (3, 4) with picture 12 gives
// ":RAIL3412", and with no picture ":RAIL34".
std::string MapBoardData::RailFlag(int x, int y) const {
    if (!rail[x][y]) return {};
    const BoardPosition* next = dicRailNextPosition.Find(BoardPosition(x, y));
    // The board check also keeps both coordinates to a single digit, which the format needs
    // because nothing separates them.
    if (!next || !InBoard(next->x, next->y)) {
        LT::Reject(kWhere, Cell(x, y) + "rail without a next cell on the board is not written");
        return {};
    }
    std::string text = ":RAIL" + std::to_string(next->x) + std::to_string(next->y);
    if (railImage[x][y] > 0)
        text += TwoDigits(Fit(railImage[x][y], 1, 99, Cell(x, y) + "rail picture"));
    return text;
}

// Writes the entry gate, then the exit gate: (0, 4) and (8, 4) give "04:84". A gate of (-1, -1) is
// the normal unset state and is not logged, but a half-set one such as (-1, 3) is.
std::string MapBoardData::GetRoadJsonFormat() const {
    const auto gate = [](int gx, int gy) -> std::string {
        if (InBoard(gx, gy)) return std::to_string(gx) + std::to_string(gy);
        if (gx != -1 || gy != -1)
            LT::Reject(kWhere, "road gate (" + std::to_string(gx) + ", " + std::to_string(gy) +
                                   ") is not a cell, written as unset");
        return "-1-1";
    };
    return gate(gateEnterX, gateEnterY) + ":" + gate(gateExitX, gateExitY);
}

// Writes each weight in index order and skips none, so a weight keeps its position in the list.
std::string MapBoardData::GetDropBlockProbJsonFormat() const {
    std::string text;
    for (size_t i = 0; i < dropBlockProb.size(); ++i) {
        if (i > 0) text += ",";
        text += std::to_string(LT::ClampWeight(dropBlockProb[i], kWhere));
    }
    return text;
}

std::string MapBoardData::GetMovingJsonFormat() const {
    std::string text;
    for (const auto& area : listMovingSlot) {
        if (!area.FitsBoard()) {
            LT::Reject(kWhere, "moving area " + area.GetJsonFormat() + " leaves the board, not written");
            continue;
        }
        // Tests the text and not an index, because earlier areas may have been left out. If the
        // first area is rejected, the second must not start with a comma.
        if (!text.empty()) text += ",";
        text += area.GetJsonFormat();
    }
    return text;
}

std::string MapBoardData::GetRotaitonJsonFormat() const {
    std::string text;
    for (const auto& area : listRotationSlot) {
        if (!area.FitsBoard()) {
            LT::Reject(kWhere, "rotating area " + area.GetJsonFormat() + " leaves the board, not written");
            continue;
        }
        // Same separator rule as for moving areas: the comma depends on what was really written.
        if (!text.empty()) text += ",";
        text += area.GetJsonFormat();
    }
    return text;
}

// Lists that are random throughout are left out here, but PieceFlags still marks their cell with
// ":G", since it only looks at whether the dictionary has the cell.
std::string MapBoardData::GetGeneratorDropJsonFormat() const {
    return JoinLists(dicGeneratorDropBlock, true, "scripted");
}

// Probability lists are not filtered for randomness, so each one placed properly on the board is
// written.
std::string MapBoardData::GetGeneratorSpecialDropJsonFormat() const {
    return JoinLists(dicGeneratorSpecialDropBlock, false, "probability");
}

std::string MapBoardData::GetMapParamJsonFormat() const {
    const std::array<int, 4> cells{tutorial1X, tutorial1Y, tutorial2X, tutorial2Y};
    // A single -1 among the four numbers means no tutorial, so this exit is silent. Only four set
    // numbers that miss the board are reported.
    if (std::find(cells.begin(), cells.end(), -1) != cells.end()) return {};
    if (!InBoard(cells[0], cells[1]) || !InBoard(cells[2], cells[3])) {
        LT::Reject(kWhere, "tutorial cells are not on the board, not written");
        return {};
    }
    return "Tutorial:" + std::to_string(cells[0]) + "," + std::to_string(cells[1]) + "," + std::to_string(cells[2]) +
           "," + std::to_string(cells[3]);
}

}  // namespace game
