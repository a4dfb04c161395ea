/*
 * Copies a board and manages its rail links and generator records. A record has to be added for a
 * cell before its getter returns anything but null, which is how the readers tell a generator cell
 * from others.
 */
#include "level/MapBoardData.h"

namespace game {

MapBoardData MapBoardData::Clone() const {
    MapBoardData copy(*this);
    // The member-wise copy shares the records, so each pointer is replaced by a new record.
    for (auto& [cell, list] : copy.dicGeneratorDropBlock) list = std::make_shared<MapDataGeneratorDrop>(*list);
    for (auto& [cell, list] : copy.dicGeneratorSpecialDropBlock)
        list = std::make_shared<MapDataGeneratorSpecialDrop>(*list);
    return copy;
}

void MapBoardData::SetRailNextPosition(int x, int y, int nextX, int nextY) {
    if (!InBoard(x, y)) return;
    // The link and the rail flag are set together; RemoveRail clears both.
    dicRailNextPosition.Set(BoardPosition(x, y), BoardPosition(nextX, nextY));
    rail[x][y] = true;
}

void MapBoardData::AddGeneratorDropList(BoardPosition cell) {
    // An existing record stays, so a repeated call keeps its entries.
    if (!dicGeneratorDropBlock.ContainsKey(cell))
        dicGeneratorDropBlock.Add(cell, std::make_shared<MapDataGeneratorDrop>(cell.x, cell.y));
}

void MapBoardData::AddGeneratorSpecialDropList(BoardPosition cell) {
    if (!dicGeneratorSpecialDropBlock.ContainsKey(cell))
        dicGeneratorSpecialDropBlock.Add(cell, std::make_shared<MapDataGeneratorSpecialDrop>(cell.x, cell.y));
}

MapDataGeneratorDrop* MapBoardData::GetGeneratorDrop(BoardPosition cell) {
    auto* list = dicGeneratorDropBlock.Find(cell);
    return list ? list->get() : nullptr;
}

MapDataGeneratorSpecialDrop* MapBoardData::GetGeneratorSpecialDrop(BoardPosition cell) {
    auto* list = dicGeneratorSpecialDropBlock.Find(cell);
    return list ? list->get() : nullptr;
}

}  // namespace game
