// The level editor's cell operations. They change only the board in memory;
// nothing is stored until the editor saves.
#include <algorithm>

#include "foundation/Utils.h"
#include "level/LevelText.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"

namespace game {
namespace {

// Guards the grid indexing below: coordinates outside 0..8 are logged under the calling
// operation's name, and the caller then leaves the board unchanged.
bool OnBoard(int x, int y, std::string_view where) {
    if (MapBoardData::InBoard(x, y)) return true;
    LevelText::Reject(where, "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") is not on the board");
    return false;
}

}  // namespace

// A piece is stored as a colour in chips and a kind in powerUps, and both are overwritten so that
// nothing of the old piece remains. The kind numbers are those SpecialFromLetter gives the reader:
// an HBomb of colour 3 is stored as 3 and 4, the same as "N3H".
void MapBoardData::SetChip(int x, int y, ChipType kind, int color) {
    if (!OnBoard(x, y, "MapBoardData.SetChip")) return;
    int chip = 0;
    int power = 0;
    switch (kind) {
        case ChipType::None: break;
        case ChipType::SimpleChip: chip = color; break;
        case ChipType::BringDown: power = 11; break;
        case ChipType::SimpleBomb: chip = color; power = 1; break;
        case ChipType::RainbowBomb: power = 3; break;
        case ChipType::HBomb: chip = color; power = 4; break;
        case ChipType::VBomb: chip = color; power = 5; break;
        case ChipType::CandyChip: power = 10; break;
        case ChipType::ChamelonChip: power = 12; break;
        case ChipType::OreoCracker: power = 13; break;
        case ChipType::Empty: chip = -1; break;
        // Both values are kept, but the block check below still runs.
        default: chip = chips[x][y]; power = powerUps[x][y]; break;  // kinds the editor does not place
    }
    chips[x][y] = chip;
    powerUps[x][y] = power;
    // A block that cannot hold a piece has to go, because FirstChipGeneration would set the cell's
    // piece to -1 under it. Blocks that do hold one stay.
    if (!MapData::IsBlockTypeIncludingChip(blocks[x][y])) blocks[x][y] = IBlockType::None;
}

void MapBoardData::SetBlock(int x, int y, IBlockType kind) {
    if (OnBoard(x, y, "MapBoardData.SetBlock")) blocks[x][y] = kind;
}

void MapBoardData::SetRescueBear(int x, int y, int w, int h) {
    if (OnBoard(x, y, "MapBoardData.SetRescueBear")) rescueGinerManSize[x][y] = Utils::GetRescueGingerManSize(w, h);
}

void MapBoardData::RemoveRescueBear(int x, int y) {
    if (OnBoard(x, y, "MapBoardData.RemoveRescueBear")) rescueGinerManSize[x][y] = RescueGingerManSize::Null;
}

// A rail lives in three places, and all of them are reset so that no link or picture outlasts the
// flag.
void MapBoardData::RemoveRail(int x, int y) {
    if (!OnBoard(x, y, "MapBoardData.RemoveRail")) return;
    dicRailNextPosition.Remove(BoardPosition(x, y));
    rail[x][y] = false;
    railImage[x][y] = 0;
}

void MapBoardData::RemoveGeneratorDropList(BoardPosition cell) { dicGeneratorDropBlock.Remove(cell); }

void MapBoardData::RemoveGeneratorSpecialDropList(BoardPosition cell) { dicGeneratorSpecialDropBlock.Remove(cell); }

void MapBoardData::SetGeneratorDropBlock(BoardPosition cell, int index, std::string_view token) {
    // Checked before the record is created, so a refused index does not turn the cell into a
    // generator.
    if (index < 0 || index >= MapDataGeneratorDrop::kCount) {
        LevelText::Reject("MapBoardData.SetGeneratorDropBlock", "entry " + std::to_string(index) + " does not exist");
        return;
    }
    AddGeneratorDropList(cell);
    // The record was added just above if it was missing, so the getter cannot return null here.
    auto& entry = GetGeneratorDrop(cell)->dropBlocks[static_cast<size_t>(index)];
    entry.chipType = MapData::GetChipTypeFromString(token);
    entry.chipColor = MapData::GetChipColorFromString(token);
}

void MapBoardData::SetGeneratorSpecialDropBlock(BoardPosition cell, int index, std::string_view token, int prob) {
    if (index < 0 || index >= MapDataGeneratorSpecialDrop::kCount) {
        LevelText::Reject("MapBoardData.SetGeneratorSpecialDropBlock",
                          "entry " + std::to_string(index) + " does not exist");
        return;
    }
    AddGeneratorSpecialDropList(cell);
    // As with the scripted list, the call above makes sure that a record exists; the entry then
    // takes its kind and colour from the same token.
    auto& entry = GetGeneratorSpecialDrop(cell)->dropBlocks[static_cast<size_t>(index)];
    entry.chipType = MapData::GetChipTypeFromString(token);
    entry.chipColor = MapData::GetChipColorFromString(token);
    entry.prob = prob;
}

// The centre identifies an area: a second one on the same centre is dropped without a log line,
// even if its size or turn differs. To change an area, remove it first.
void MapBoardData::AddRotationSlot(bool isGrid, int cx, int cy, int size, bool isClockwork) {
    const bool taken = std::any_of(listRotationSlot.begin(), listRotationSlot.end(),
                                   [&](const MapDataRotationSlot& a) { return a.centerX == cx && a.centerY == cy; });
    if (!taken) listRotationSlot.emplace_back(isGrid, cx, cy, size, isClockwork);
}

void MapBoardData::RemoveRotationSlot(int cx, int cy) {
    const auto it = std::find_if(listRotationSlot.begin(), listRotationSlot.end(),
                                 [&](const MapDataRotationSlot& a) { return a.centerX == cx && a.centerY == cy; });
    // Erases the first area with this centre; without a match the list stays as it is.
    if (it != listRotationSlot.end()) listRotationSlot.erase(it);
}

void MapBoardData::AddMovingSlot(int sx, int sy, MovingDirection direction, int w, int h, int moveCount) {
    const bool taken = std::any_of(listMovingSlot.begin(), listMovingSlot.end(),
                                   [&](const MapDataMovingSlot& a) { return a.startX == sx && a.startY == sy; });
    if (taken) return;
    // The slot stores its end cell, not a direction, so the end is worked out here: from (4, 3),
    // Left with moveCount 2 ends at (2, 3). A direction outside the four leaves the end on the
    // start.
    int tx = sx;
    int ty = sy;
    switch (direction) {
        case MovingDirection::Right: tx += moveCount; break;
        case MovingDirection::Up: ty += moveCount; break;
        case MovingDirection::Left: tx -= moveCount; break;
        case MovingDirection::Down: ty -= moveCount; break;
        default: break;
    }
    listMovingSlot.emplace_back(sx, sy, tx, ty, w, h);
}

void MapBoardData::RemoveMovingSlot(int sx, int sy) {
    // The start cell is the key, as in AddMovingSlot, so the end and size are not needed to find
    // the area.
    const auto it = std::find_if(listMovingSlot.begin(), listMovingSlot.end(),
                                 [&](const MapDataMovingSlot& a) { return a.startX == sx && a.startY == sy; });
    if (it != listMovingSlot.end()) listMovingSlot.erase(it);
}

}  // namespace game
