// The level and board tables of the run, filled by the table loader.
#include <algorithm>
#include <climits>

#include "data/ServerDataTable.h"
#include "level/LevelTableText.h"
#include "level/LevelText.h"
#include "level/MapData.h"

namespace game {
namespace {

// Boards a record may own: its map_count, bounded.
int BoardSlots(const PacketGameLevelData& record) { return std::clamp(record.map_count, 0, MapData::MaxMapCount); }

}  // namespace

// Runs a deferred board read on first access, so code that needs the boards must come through here
// and not read dicArrayServerMapData directly.
std::map<int, std::vector<std::optional<PacketGameMapData>>>& MapData::Boards() {
    if (pendingBoards) {
        // The reader is moved out and the member cleared before the call: a nested Boards() then
        // finds nothing pending and cannot recurse, and ReceiveServerMapData may reset
        // pendingBoards without destroying the callable that is running.
        const auto read = std::move(pendingBoards);
        pendingBoards = nullptr;
        read();
    }
    return dicArrayServerMapData;
}

void MapData::ClearTables() {
    // A reader left pending would run at the next Boards() call and could refill the cleared
    // boards.
    pendingBoards = nullptr;
    dicServerGameData.clear();
    dicArrayServerMapData.clear();
    MaxEpisode = 1;
}

void MapData::ReceiveServerGameData(const std::vector<PacketGameLevelData>& records) {
    constexpr std::string_view kWhere = "MapData.ReceiveServerGameData";
    dicServerGameData.clear();
    MaxEpisode = 1;
    for (const auto& record : records) {
        // emplace leaves an existing key alone, which is what keeps the first record.
        if (!dicServerGameData.emplace(record.gid, record).second) {
            LevelText::Reject(kWhere, "level " + std::to_string(record.gid) + " is listed twice, the first record stays");
            continue;
        }
        // Only a message: the stored record keeps its raw map_count, and the code that sizes the
        // board slots bounds it again through BoardSlots.
        if (BoardSlots(record) != record.map_count)
            LevelText::Reject(kWhere, "level " + std::to_string(record.gid) + " asks for " +
                                          std::to_string(record.map_count) + " boards, taken as " +
                                          std::to_string(BoardSlots(record)));
    }
    // INT_MIN marks a table with no ordinary level; MaxEpisode then stays 1. Ids from
    // kSpecialLevelIdStart up do not count towards it.
    int highest = INT_MIN;
    for (const auto& [id, record] : dicServerGameData)
        if (id < kSpecialLevelIdStart) highest = std::max(highest, id);
    if (highest != INT_MIN) MaxEpisode = std::max(1, GetEpsidoeNoByLevel(highest));
}

void MapData::ReceiveServerMapData(const std::vector<PacketGameMapData>& records) {
    pendingBoards = nullptr;
    dicArrayServerMapData.clear();
    // Slot counts come from the level records, so an empty level table is loaded before the boards
    // are placed.
    if (dicServerGameData.empty())
        if (ServerDataTable* tables = ServerDataTable::Instance()) tables->LoadGameLevelDataFromLocalFile();
    for (const auto& record : records) {
        const auto level = dicServerGameData.find(record.gid);
        if (level == dicServerGameData.end()) continue;
        // The first board of a level creates all its slots empty, later ones reuse them: with
        // map_count 3, mid 2 fills slots[1] and the others stay nullopt until their records
        // arrive. A repeated mid overwrites the earlier record.
        auto& slots = dicArrayServerMapData
                          .try_emplace(record.gid, static_cast<size_t>(BoardSlots(level->second)))
                          .first->second;
        if (record.mid < 1 || record.mid > static_cast<int>(slots.size())) continue;
        slots[static_cast<size_t>(record.mid - 1)] = record;
    }
}

void MapData::UpdateServerGameData(int levelId, const std::vector<PacketGameLevelData>& response) {
    const auto it = dicServerGameData.find(levelId);
    if (it == dicServerGameData.end()) return;
    if (response.empty()) {
        LevelText::Reject("MapData.UpdateServerGameData", "the reply holds no level record");
        return;
    }
    it->second = response.front();
}

void MapData::UpdateServerMapData(int levelId, const std::vector<PacketGameMapData>& response) {
    constexpr std::string_view kWhere = "MapData.UpdateServerMapData";
    const auto level = dicServerGameData.find(levelId);
    if (level == dicServerGameData.end()) {
        LevelText::Reject(kWhere, "level " + std::to_string(levelId) + " is not in the level table");
        return;
    }
    // Taking the smaller of the two counts keeps response[i] in range for the loop below.
    const size_t n = std::min(static_cast<size_t>(BoardSlots(level->second)), response.size());
    std::vector<std::optional<PacketGameMapData>> slots(n);
    for (size_t i = 0; i < n; ++i) {
        const int mid = response[i].mid;
        if (mid < 1 || mid > static_cast<int>(n)) {
            LevelText::Reject(kWhere, "board " + std::to_string(mid) + " has no slot among " + std::to_string(n));
            continue;
        }
        slots[static_cast<size_t>(mid - 1)] = response[i];
    }
    // Boards() runs a deferred read first, so that read cannot run later and replace the boards
    // stored here.
    Boards()[levelId] = std::move(slots);
}

GoalTarget MapData::GetGoalTarget(int levelId) {
    const auto it = dicServerGameData.find(levelId);
    if (it == dicServerGameData.end()) return GoalTarget::Score;
    const int mode = it->second.game_mode;
    // Max is a bound and not a goal, so it is excluded; the cast happens only for a value inside
    // the range, and others fall back to Score.
    const bool known = mode >= static_cast<int>(GoalTarget::NotAssign) && mode < static_cast<int>(GoalTarget::Max);
    return known ? static_cast<GoalTarget>(mode) : GoalTarget::Score;
}

bool MapData::IsHardLevel(int levelId) {
    const auto it = dicServerGameData.find(levelId);
    return it != dicServerGameData.end() && (it->second.res_level == 1 || it->second.res_level == 3);
}

// Looks for a collect goal on one of four special-piece tokens, only in mode 0. "N1:20,N0B:5"
// gives true through its second entry; the count is not read, and an entry that does not split
// into two parts is skipped.
bool MapData::IsCollectMakeSpecial(int levelId) {
    const auto it = dicServerGameData.find(levelId);
    if (it == dicServerGameData.end() || it->second.game_mode != 0 || it->second.collect_data.empty()) return false;
    for (std::string_view entry : LevelText::Split(it->second.collect_data, ',')) {
        const auto parts = LevelText::Split(entry, ':');
        if (parts.size() != 2) continue;
        if (parts[0] == "N0B" || parts[0] == "N0H" || parts[0] == "N0L" || parts[0] == "N0W") return true;
    }
    return false;
}

}  // namespace game
