// Cell queries, link maintenance, train placement and the digging queries.
#include <algorithm>

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "board/SlotGravity.h"
#include "board/Wall.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "level/MapBoardData.h"
#include "pieces/BlockInterface.h"
#include "pieces/Chip.h"

namespace game {
namespace {

// The two straight sides a tunnel code cuts; the open passage is the other two.
constexpr Side kTunnelCuts[6][2] = {
    {Side::Top, Side::Bottom},   // 1: left-right
    {Side::Left, Side::Right},   // 2: top-bottom
    {Side::Top, Side::Right},    // 3: bottom-left
    {Side::Top, Side::Left},     // 4: bottom-right
    {Side::Left, Side::Bottom},  // 5: top-right
    {Side::Right, Side::Bottom}  // 6: top-left
};

}  // namespace

// Clamped to the array bounds, and 0 without board data, so loops up to these limits index the
// per-cell arrays in range and do nothing when no board is loaded.
int BoardManager::BoardWidth() const { return boardData ? std::clamp(boardData->width, 0, MapData::MaxWidth) : 0; }
int BoardManager::BoardHeight() const { return boardData ? std::clamp(boardData->height, 0, MapData::MaxHeight) : 0; }

BlockInterface* BoardManager::GetBlock(int x, int y) const {
    Slot* slot = GetSlot(x, y);
    return slot ? slot->GetBlock() : nullptr;
}

Slot* BoardManager::GetNearSlot(int x, int y, Side side) const {
    return GetSlot(x + Utils::SideOffsetX(side), y + Utils::SideOffsetY(side));
}

// The board is centred on its origin: at width 9, x = 4 gets offset 0 and x = 0 gets -4 *
// slotoffset. At width 8 the middle is 3.5, which is why the sizes are floats. The result is also
// stored in retPosition.
engine::Vector3 BoardManager::GetSlotPosition(int x, int y) {
    engine::Vector3 origin = slotGroup ? slotGroup->transform().position() : boardPosition;
    const float w = boardData ? static_cast<float>(boardData->width) : static_cast<float>(width);
    const float h = boardData ? static_cast<float>(boardData->height) : static_cast<float>(height);
    retPosition = origin + engine::Vector3{-slotoffset * ((w - 1) / 2 - x), -slotoffset * ((h - 1) / 2 - y), 0};
    return retPosition;
}

// Matches the coordinates held in each slot, not the key it is filed under; the first match in
// column order wins.
Slot* BoardManager::GetSlotFromSlotPosition(int x, int y) const {
    for (int cx = 0; cx < MapData::MaxWidth; ++cx)
        for (int cy = 0; cy < MapData::MaxHeight; ++cy)
            if (Slot* slot = GetSlot(cx, cy); slot && slot->x == x && slot->y == y) return slot;
    return nullptr;
}

// True means the position lies on the board: at width 9, x = 8 passes and x = 9 does not. Callers
// test it before indexing per-cell data.
bool BoardManager::IsInvalidCoordi(int x, int y) const {
    return boardData && x >= 0 && x < boardData->width && y >= 0 && y < boardData->height;
}

void BoardManager::RefreshWall() {
    for (const engine::Ref<Wall>& wall : listWall)
        if (Wall* w = wall.Get()) w->Initialize();
}

// The whole grid is relinked before the later steps run, so anything they read from nearSlot is
// the new layout and not a mix of old and new links.
void BoardManager::RefreshNearSlots() {
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y)
            if (Slot* slot = slots[SlotKey(x, y)].Get())
                for (Side side : Utils::allSides) slot->nearSlot[static_cast<int>(side)] = GetNearSlot(x, y, side);
    BoardChanges::NoteLinks();
    RefreshTunnelWall();
    RefreshWall();
    SlotGravity::Reshading();
}

// Only adds walls. Code 3, for example, cuts the slanted sides plus Top and Right, which leaves
// the passage between Bottom and Left.
void BoardManager::RefreshTunnelWall() {
    if (!boardData) return;
    for (int x = 0; x < BoardWidth(); ++x)
        for (int y = 0; y < BoardHeight(); ++y) {
            const int code = boardData->tunnel[x][y];
            Slot* slot = code != 0 ? slots[SlotKey(x, y)].Get() : nullptr;
            if (!slot) continue;
            for (Side side : Utils::slantedSides) slot->SetWall(side);
            if (code >= 1 && code <= 6) {
                slot->SetWall(kTunnelCuts[code - 1][0]);
                slot->SetWall(kTunnelCuts[code - 1][1]);
            }  // other codes cut only the diagonals
        }
}

// Puts the chip exactly one slotoffset behind the chip in the next cell of its drop path and
// copies that chip's velocity, so the two keep an even gap. Nothing changes when either chip is
// missing or the one ahead has move unset.
void BoardManager::SetChipPositionNextDownChip(int x, int y) {
    Slot* slot = GetSlot(x, y);
    Chip* chip = slot ? slot->GetChip() : nullptr;
    Slot* down = slot ? slot->GetNearSlotDropDown() : nullptr;
    Chip* ahead = down ? down->GetChip() : nullptr;
    if (!chip || !ahead || !ahead->move) return;
    engine::Vector3 p = ahead->transform().position();
    switch (slot->DropDir()) {
        case DropDirection::Down: p.y += slotoffset; break;
        case DropDirection::Right: p.x -= slotoffset; break;
        case DropDirection::Left: p.x += slotoffset; break;
        case DropDirection::Up: p.y -= slotoffset; break;
    }
    chip->transform().SetPosition(p);
    chip->velocity = ahead->velocity;
}

// Answers from the board record, not from the block standing in the cell. Both range tests count
// every enumerator between their end values as a dig block, so a new block type numbered into a
// range becomes one.
bool BoardManager::IsDigBlock(int x, int y) const {
    if (!boardData || !boardData->GetSlot(x, y)) return false;
    const int v = ToInt(boardData->blocks[x][y]);
    return (v >= ToInt(IBlockType::Digging_HP1) && v <= ToInt(IBlockType::Digging_HP3_Bomb3)) ||
           (v >= ToInt(IBlockType::Digging_HP1_Treasure_G1) && v <= ToInt(IBlockType::Digging_HP3_Treasure_G3));
}

// A result of 0 can mean that no dig block was found as well as that one lies at the edge counted
// from.
int BoardManager::SearchHighestDigBlock() const {
    const MapData* level = MapData::main.get();
    if (!level) return 0;
    const int last = MapData::MaxWidth - 1;
    switch (level->diggingScrollDirection) {
        case 1:  // highest row holding a dig block
            for (int y = last; y >= 0; --y)
                for (int x = 0; x <= last; ++x)
                    if (IsDigBlock(x, y)) return y;
            return 0;
        case 2:  // 8 minus the lowest such row
            // Counted from the opposite edge: with last = 8, a lowest dig row of 3 gives 5.
            for (int y = 0; y <= last; ++y)
                for (int x = 0; x <= last; ++x)
                    if (IsDigBlock(x, y)) return last - y;
            return 0;
        case 3:  // highest such column
            for (int x = last; x >= 0; --x)
                for (int y = 0; y <= last; ++y)
                    if (IsDigBlock(x, y)) return x;
            return 0;
        case 4:  // 8 minus the lowest such column
            for (int x = 0; x <= last; ++x)
                for (int y = 0; y <= last; ++y)
                    if (IsDigBlock(x, y)) return last - x;
            return 0;
        default: return 0;
    }
}

// The index must exceed the dig extent: with heightDig 5, index 5 is still false and 6 is true.
bool BoardManager::DigCheckLineDataIndexEnd() const {
    const MapData* level = MapData::main.get();
    if (!level) return false;
    switch (level->diggingScrollDirection) {
        case 1:
        case 2: return level->currentLineDataIndex > level->heightDig;
        case 3:
        case 4: return level->currentLineDataIndex > level->widthDig;
        default: return false;
    }
}

}  // namespace game
