// The level editor's operations on a level and on the level table.
#include <algorithm>

#include "level/LevelText.h"
#include "level/MapData.h"

namespace game {
namespace {

constexpr std::string_view kPasteWhere = "MapData.CopyAndPasteGameData";

// The source of a paste must have every board it declares.
bool HasAllBoards(int levelId) {
    const auto level = MapData::dicServerGameData.find(levelId);
    const auto boards = MapData::Boards().find(levelId);
    if (level == MapData::dicServerGameData.end() || boards == MapData::Boards().end()) return false;
    // all_of is true for an empty list, so a level with no board slots needs its own test.
    if (boards->second.empty()) return false;
    return std::all_of(boards->second.begin(), boards->second.end(), [](const auto& slot) { return slot.has_value(); });
}

// Both ways of opening go by level id alone, so the content to show has to be in the tables before
// this is called.
void OpenInEditor(int levelId) {
    if (MapData::editorChangeLevel)
        MapData::editorChangeLevel(levelId);
    else
        MapData::main = std::make_shared<MapData>(levelId);
}

}  // namespace

void MapData::SetCurrentOneMap() {
    // The board is held here before the list is overwritten, which would otherwise release it.
    auto current = CurrentMapBoardData();
    listBoardData.assign(1, std::move(current));
}

void MapData::RemoveSubMap(int index) {
    // The last board cannot be removed, so the list does not become empty here.
    if (SubMapCount() <= 1 || index < 0 || index >= SubMapCount()) return;
    listBoardData.erase(listBoardData.begin() + index);
    // The old indexes could point past the shortened list.
    currentBoardDataIndex = 0;
    currentLineDataIndex = 0;
}

void MapData::AddNewSubMap() {
    auto board = std::make_shared<MapBoardData>();
    board->isNewMap = true;
    listBoardData.push_back(std::move(board));
}

void MapData::MapToolReset() {
    Reset();
    // Reset runs before this, so the sample goal and the generators are set on the level it
    // leaves.
    collectBlocks[0] = MapDataCollectBlock{"O2.1", 555};
    auto board = CurrentMapBoardData();
    // Every column gets a generator drop list at y = 8.
    for (int x = 0; x < MaxWidth; ++x) board->AddGeneratorDropList(BoardPosition(x, MaxHeight - 1));
}

// The editor shows the source's content under the target id while the
// tables keep the target as stored; boards the target did not have are
// marked new so that a save adds them.
void MapData::CopyAndPasteGameData(int targetLevelId, int sourceLevelId) {
    // Tested before anything is changed, so a refused paste leaves the tables and the open level
    // as they were. It also guarantees that each slot dereferenced below holds a record.
    if (!HasAllBoards(sourceLevelId)) {
        LevelText::Reject(kPasteWhere, "level " + std::to_string(sourceLevelId) + " has no complete board records to copy");
        return;
    }
    const auto& sourceBoards = Boards().at(sourceLevelId);
    const int sourceMapCount = static_cast<int>(sourceBoards.size());
    // The record is made from a level built out of the source's tables, not copied from the stored
    // record.
    PacketGameLevelData record{MapData(sourceLevelId)};

    // An empty optional means that the target had no entry, which is undone at the end by erasing
    // and not by restoring.
    std::optional<PacketGameLevelData> keptLevel;
    std::optional<std::vector<std::optional<PacketGameMapData>>> keptBoards;
    if (auto it = dicServerGameData.find(targetLevelId); it != dicServerGameData.end()) keptLevel = it->second;
    if (auto it = Boards().find(targetLevelId); it != Boards().end()) keptBoards = it->second;

    record.gid = keptLevel ? keptLevel->gid : targetLevelId;
    // The copies are complete before the target's entry is written, so source and target may be
    // the same level.
    std::vector<std::optional<PacketGameMapData>> copies;
    for (const auto& slot : sourceBoards) {
        PacketGameMapData copy = slot->Clone();
        copy.gid = targetLevelId;
        copies.emplace_back(std::move(copy));
    }
    // These entries are temporary: they stand in for the target only while the level is reopened
    // from the tables.
    dicServerGameData[targetLevelId] = record;
    Boards()[targetLevelId] = std::move(copies);

    OpenInEditor(main ? main->gid : targetLevelId);
    if (main) {
        main->receivedServerMapCount = keptLevel ? std::clamp(keptLevel->map_count, 0, MaxMapCount) : 0;
        // Boards past the target's stored count are the new ones. With a stored map_count of 2 and
        // a source of five boards, indexes 2, 3 and 4 are marked.
        for (int i = main->receivedServerMapCount; i < sourceMapCount && i < main->SubMapCount(); ++i)
            main->listBoardData[static_cast<size_t>(i)]->isNewMap = true;
        if (!keptLevel) main->isNewLevel = true;  // nothing is stored under the target yet
    }

    // Has to come after the reopening, which would otherwise build the target's old content.
    if (keptLevel)
        dicServerGameData[targetLevelId] = *keptLevel;
    else
        dicServerGameData.erase(targetLevelId);
    if (keptBoards)
        Boards()[targetLevelId] = std::move(*keptBoards);
    else
        Boards().erase(targetLevelId);
}

void MapData::AddNewServerData(int levelId, const MapData& level) {
    PacketGameLevelData record(level);
    record.gid = levelId;
    dicServerGameData[levelId] = record;
    const MapBoardData empty;
    // A level without boards is stored with a default board. That board is a local of this
    // function, since the reference must not outlive it.
    const MapBoardData& first = level.listBoardData.empty() ? empty : *level.listBoardData.front();
    // One board record is stored, numbered 1, and it replaces the whole board list under this id.
    Boards()[levelId] = {PacketGameMapData(levelId, 1, level.target, first)};
}

}  // namespace game
