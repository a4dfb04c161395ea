/*
 * Builds the state of a level from its table record and its board records. Construction first
 * resets to defaults with one empty board, so a failed lookup still leaves a usable object, and
 * BuildFromTables then overwrites those defaults and replaces the board list. Settings that depend
 * on the player or the editor arrive through LevelBuildInput. Unusable values are logged and
 * replaced instead of stopping the build. Code that needs a board should go through
 * CurrentMapBoardData, which creates one if the list is empty.
 */
#include "level/MapData.h"

#include <algorithm>
#include <climits>

#include "data/Context.h"
#include "data/PlayerDataManager.h"
#include "engine/Log.h"
#include "level/LevelText.h"

namespace game {
namespace {

constexpr std::string_view kWhere = "MapData.MapData";

int SaturatingAdd(int a, int b) {
    // Adds in 64 bits because signed overflow of int is undefined. INT_MAX plus 5 stays at
    // INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// A level's moves from its record: a count the editor cannot give would end
// the level at once (none) or keep the end-of-level festival converting moves
// for ever (a huge one).
int ReadMoveCount(int levelId, int recorded) {
    if (recorded >= MapData::kMinMoveCount && recorded <= MapData::kMaxMoveCount) return recorded;
    // A count that is too large is cut to the maximum, but one that is too small, zero or negative
    // gets the default and not the minimum.
    const int moves = recorded > MapData::kMaxMoveCount ? MapData::kMaxMoveCount : MapData::kDefaultMoveCount;
    LevelText::Reject(kWhere, "level " + std::to_string(levelId) + " move_count " + std::to_string(recorded) +
                                  (recorded == 0 ? " (missing or not a number)" : "") + " is not " +
                                  std::to_string(MapData::kMinMoveCount) + ".." +
                                  std::to_string(MapData::kMaxMoveCount) + ", playing " + std::to_string(moves) +
                                  " moves");
    return moves;
}

}  // namespace

// Collects the global state the build depends on in one place, so a caller can also pass its own
// values. Without a player manager, the maximum level stands in for the player's level.
LevelBuildInput LevelBuildInput::ForLevel(int levelId) {
    LevelBuildInput input;
    input.difficultyBonus = Context::GetDifficultLevel(levelId);
    input.playerLevel =
        PlayerDataManager::HasInstance() ? PlayerDataManager::Instance()->CurrentLevelNo : Context::MaxLevel;
    input.inEditor = Context::InEditorScene();
    return input;
}

MapData::MapData() { Reset(); }

MapData::MapData(int levelId) : MapData(levelId, LevelBuildInput::ForLevel(levelId)) {}

// Delegating to the default constructor runs Reset first, so the early returns leave a complete
// default level. An empty level table marks level and board as new, while an unknown id in a
// filled table is only logged.
MapData::MapData(int levelId, const LevelBuildInput& input) : MapData() {
    if (LevelCount() == 0) {
        isNewLevel = true;
        CurrentMapBoardData()->isNewMap = true;
        return;
    }
    const auto it = dicServerGameData.find(levelId);
    if (it == dicServerGameData.end()) {
        LevelText::Reject(kWhere, "level " + std::to_string(levelId) + " is not in the level table (" +
                                      std::to_string(LevelCount()) + " levels), building an empty default level");
        return;
    }
    BuildFromTables(levelId, it->second, input);
}

// Leaves exactly one empty board, with both indices at zero. The drop probabilities add up to 100.
// Fields not set here, such as gid and isNewLevel, keep their values.
void MapData::Reset() {
    reducingMoveCount = 0;
    target = GoalTarget::Score;
    moveCount = kDefaultMoveCount;
    orgMoveCount = kDefaultMoveCount;
    scorePoint = {1000, 3000, 5000};
    dropBringDownProb = {33, 33, 34};
    collectBlocks.fill(MapDataCollectBlock{});
    listBoardData.clear();
    currentBoardDataIndex = 0;
    currentLineDataIndex = 0;
    listBoardData.push_back(std::make_shared<MapBoardData>());
}

std::shared_ptr<MapBoardData> MapData::CurrentMapBoardData() {
    // An index outside the list falls back to the first board without correcting the index. If the
    // list is empty, a board marked as new is added first, so front() is valid.
    if (currentBoardDataIndex >= 0 && currentBoardDataIndex < SubMapCount())
        return listBoardData[static_cast<size_t>(currentBoardDataIndex)];
    if (listBoardData.empty()) {
        auto board = std::make_shared<MapBoardData>();
        board->isNewMap = true;
        listBoardData.push_back(std::move(board));
    }
    return listBoardData.front();
}

// Expects a freshly reset object, because a rejected goal simply leaves the target that Reset set.
// It also changes global state by making this level the current one.
void MapData::BuildFromTables(int levelId, const PacketGameLevelData& record, const LevelBuildInput& input) {
    Context::CurrentLevel = levelId;
    engine::Log::Info("Current Lv: " + std::to_string(levelId) + "-Max Lv: " + std::to_string(input.playerLevel));
    receivedServerMapCount = std::clamp(record.map_count, 0, MaxMapCount);
    gid = record.gid;
    if (record.game_mode >= static_cast<int>(GoalTarget::NotAssign) && record.game_mode < static_cast<int>(GoalTarget::Max)) {
        target = static_cast<GoalTarget>(record.game_mode);
    } else {
        LevelText::Reject(kWhere, "level " + std::to_string(levelId) + " has no goal " +
                                      std::to_string(record.game_mode) + ", playing for score");
    }
    orgMoveCount = ReadMoveCount(levelId, record.move_count);
    const int bonus = input.difficultyBonus;
    // The sum saturates before it is clamped, so an extreme bonus ends at a limit instead of
    // wrapping round. orgMoveCount keeps the count without the bonus.
    moveCount = std::clamp(SaturatingAdd(orgMoveCount, bonus), kMinMoveCount, 2 * kMaxMoveCount);
    if (moveCount != SaturatingAdd(orgMoveCount, bonus))
        LevelText::Reject(kWhere, "level " + std::to_string(levelId) + " difficulty bonus " + std::to_string(bonus) +
                                      " is out of range, playing " + std::to_string(moveCount) + " moves");
    scorePoint = {record.star_point_1, record.star_point_2, record.star_point_3};
    bonusOpenConditionStarCount = record.res_star;
    bonusOpenConditionLevel = record.res_level;
    if (!LevelText::IsSkipped(record.collect_data)) ReadCollectData(record.collect_data);

    // Removes the default board from Reset. Otherwise the level's own boards would be appended
    // behind it, and ReadBoards would never find the list empty.
    listBoardData.clear();
    currentBoardDataIndex = 0;
    currentLineDataIndex = 0;
    // In the editor, missing boards are announced through the callback, if one is set. The return
    // leaves the board list empty and skips the map mode, and isNewLevel is not cleared.
    if (input.inEditor && !Boards().contains(levelId)) {
        LevelText::Reject(kWhere, std::string(kBoardDataLostText) + " (level " + std::to_string(levelId) + ")");
        if (onMapBoardDataLost) onMapBoardDataLost(kBoardDataLostTitle, kBoardDataLostText);
        return;
    }
    ReadBoards(levelId);
    if (!LevelText::IsSkipped(record.map_mode)) ReadMapMode(record.map_mode);
    isNewLevel = false;
}

// Copies the records into boards in their stored order. Null records are skipped and later boards
// move up: a record, a null and a record give boards 0 and 1.
void MapData::ReadBoards(int levelId) {
    if (const auto it = Boards().find(levelId); it != Boards().end())
        for (const auto& record : it->second)
            if (record) listBoardData.push_back(std::make_shared<MapBoardData>(*record));
    if (listBoardData.empty()) {
        // A level without boards cannot be played; it gets an empty board.
        LevelText::Reject(kWhere, "level " + std::to_string(levelId) + " has no board records, using an empty board");
        // Called for its side effect: on an empty list it adds a board marked as new. The returned
        // pointer is not needed.
        CurrentMapBoardData();
    }
}

}  // namespace game
