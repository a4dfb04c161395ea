/*
 * Turns the local JSON table files into in-memory rows and derives the game settings from the
 * option rows. For coins, options and shop items a read step parses the text into an optional and
 * a load step takes it over: an empty optional leaves the old rows in place and the file unmarked,
 * so a later load pass tries that file again. Option rows are then copied into typed members,
 * which keep their present value when an option is missing. Level and board texts take another
 * path, through one shared reader that passes the parsed records on to MapData, the boards not
 * until a hook asks for them.
 */
#include "data/ServerDataTable.h"

#include "level/LevelTableText.h"
#include "level/MapData.h"

#include <algorithm>

#include "data/IntText.h"
#include "data/LocalDataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace game {
namespace {

using engine::Log;

constexpr const char* kLoadLog = "FennickGame ServerDataTable.LoadTableFromLocalFile ";

// The JSON array of a table text; std::nullopt (logged unless the text is
// empty) for anything else.
std::optional<nlohmann::json> ReadArray(std::string_view text, std::string_view what) {
    if (text.empty()) return std::nullopt;
    auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_array()) {
        Log::Error(std::string(kLoadLog) + "ex: " + std::string(what) + " is not a JSON array");
        return std::nullopt;
    }
    return parsed;
}

template <class Row>
std::optional<std::vector<Row>> ReadRows(std::string_view text, std::string_view what) {
    const auto array = ReadArray(text, what);
    if (!array) return std::nullopt;
    std::vector<Row> rows;
    // Elements that are not objects are dropped without a log. An empty array still gives an empty
    // vector, not std::nullopt, so the loader that receives it clears its table and marks it
    // loaded.
    for (const auto& row : *array)
        if (row.is_object()) rows.push_back(Row::FromJson(row));
    return rows;
}

void LogDuplicate(std::string_view table, const std::string& key) {
    Log::Error("FennickGame ServerDataTable." + std::string(table) + ": key " + key + " is repeated, the first row stays");
}

}  // namespace

bool ServerDataTable::IsLoaded(std::string_view fileName) const {
    return std::find(listLoadedTable.begin(), listLoadedTable.end(), fileName) != listLoadedTable.end();
}

// Adds a name once, so reloading a table does not grow the list.
void ServerDataTable::MarkLoaded(std::string_view fileName) {
    if (!IsLoaded(fileName)) listLoadedTable.emplace_back(fileName);
}

// A table already in the list came from a server in this run; no server
// table is ever held here, so there is no copy to write for it.
void ServerDataTable::LoadTableFromLocalFile() {
    Log::Info("Load Table From Local File");
    using LDM = LocalDataManager;
    if (!IsLoaded(LDM::FILE_NAME_TABLE_SPEC_COIN))
        LoadTableSpecCoin(ReadCoinRows(LDM::GetFileContents(LDM::FILE_NAME_TABLE_SPEC_COIN)));
    if (!IsLoaded(LDM::FILE_NAME_TABLE_OPTION))
        LoadTableSpecOption(ReadOptionRows(LDM::GetFileContents(LDM::FILE_NAME_TABLE_OPTION)));
    if (!IsLoaded(LDM::FILE_NAME_TABLE_SPEC_ITEM))
        LoadTableSpecItem(ReadItemTable(LDM::GetFileContents(LDM::FILE_NAME_TABLE_SPEC_ITEM)));
    if (!IsLoaded(LDM::FILE_NAME_TABLE_LEVEL_DATA)) LoadGameLevelDataFromLocalFile();
    // The boards are the largest table and nothing before a level needs them.
    if (!IsLoaded(LDM::FILE_NAME_TABLE_MAP_DATA))
        MapData::pendingBoards = [] {
            // The hook captures nothing and looks the instance up when it runs, so it holds no
            // pointer to a table object that may be gone by then.
            if (ServerDataTable* tables = ServerDataTable::Instance()) tables->LoadGameMapDataFromLocalFile();
        };
}

std::optional<std::vector<PacketDataSpecCoin>> ServerDataTable::ReadCoinRows(std::string_view text) {
    return ReadRows<PacketDataSpecCoin>(text, LocalDataManager::FILE_NAME_TABLE_SPEC_COIN);
}

std::optional<std::vector<PacketDataOption>> ServerDataTable::ReadOptionRows(std::string_view text) {
    return ReadRows<PacketDataOption>(text, LocalDataManager::FILE_NAME_TABLE_OPTION);
}

// Expects one object, where the coin and option texts are arrays. A missing shop_ingame is not
// rejected here; LoadTableSpecItem checks for it.
std::optional<PacketDataSpecItem> ServerDataTable::ReadItemTable(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_object()) {
        Log::Error(std::string(kLoadLog) + "ex: " + LocalDataManager::FILE_NAME_TABLE_SPEC_ITEM +
                   " is not a JSON object");
        return std::nullopt;
    }
    return PacketDataSpecItem::FromJson(*parsed);
}

void ServerDataTable::LoadTableSpecCoin(const std::optional<std::vector<PacketDataSpecCoin>>& rows) {
    if (!rows) return;
    m_dicTableCoin.Clear();
    for (const auto& row : *rows)
        if (!m_dicTableCoin.Add(row.lid, row)) LogDuplicate("LoadTableSpecCoin", std::to_string(row.lid));
    MarkLoaded(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN);
}

void ServerDataTable::LoadTableSpecItem(const std::optional<PacketDataSpecItem>& table) {
    if (!table) return;
    // Tested before the clear below, so a table without the array neither empties the shop nor
    // counts as loaded.
    if (!table->shop_ingame) {
        Log::Error("FennickGame ServerDataTable.LoadTableSpecItem: " +
                   std::string(LocalDataManager::FILE_NAME_TABLE_SPEC_ITEM) +
                   " holds no shop_ingame array, the shop keeps its rows");
        return;
    }
    m_dicTableItemShop.Clear();
    std::map<int, std::vector<int>> boosterItems;
    // Creates an empty list for each of the four kinds up front. The row loop looks kinds up and
    // never adds them, so a kind without rows still has an entry, and a row whose iid_seq is
    // another number goes into the shop table alone.
    for (ServerItemIndex kind : {ServerItemIndex::BoosterHammer, ServerItemIndex::BoosterCandyPack,
                                 ServerItemIndex::BoosterHBomb, ServerItemIndex::BoosterVBomb})
        boosterItems[static_cast<int>(kind)];
    for (const auto& row : *table->shop_ingame) {
        // A repeated iid is skipped entirely: if its second row names a different booster kind,
        // that kind does not gain the id.
        if (!m_dicTableItemShop.Add(row.iid, row)) {
            LogDuplicate("LoadTableSpecItem", std::to_string(row.iid));
            continue;
        }
        auto list = boosterItems.find(row.iid_seq);
        if (list != boosterItems.end() &&
            std::find(list->second.begin(), list->second.end(), row.iid) == list->second.end())
            list->second.push_back(row.iid);
    }
    // The map was built aside and replaces the player's whole list, so ids from an earlier load do
    // not linger. Without a player instance the hand-over is skipped.
    if (PlayerDataManager* player = PlayerDataManager::Instance()) player->dicBoosterItemList = std::move(boosterItems);
    MarkLoaded(LocalDataManager::FILE_NAME_TABLE_SPEC_ITEM);
}

// Reads the option file again without asking IsLoaded, so a call replaces options that are already
// loaded.
void ServerDataTable::LoadTableSpecOption() {
    LoadTableSpecOption(ReadOptionRows(LocalDataManager::GetFileContents(LocalDataManager::FILE_NAME_TABLE_OPTION)));
}

void ServerDataTable::LoadTableSpecOption(const std::optional<std::vector<PacketDataOption>>& rows) {
    if (!rows) return;
    m_dicTableOption.clear();
    // The parsed push list comes from the old options; dropping it makes IsEnableLocalPush parse
    // the new text at its next call.
    listEnabledLocalPushIndex.reset();
    for (const auto& row : *rows)
        if (!m_dicTableOption.emplace(row.option_id, row.option_value).second)
            LogDuplicate("LoadTableSpecOption", row.option_id);
    MarkLoaded(LocalDataManager::FILE_NAME_TABLE_OPTION);
    // Has to follow the loop, because the settings are looked up in the map just filled.
    ApplyOptions();
}

void ServerDataTable::ApplyOptions() {
    // A level count that is not a positive number would lock every level and
    // pull the player's current level down to it, so it is not taken.
    int maxLevel = MAX_LEVEL;
    // Starting from the current MAX_LEVEL lets a missing option pass the check unchanged. Text
    // that is no number arrives as 0 and is refused; 9999 is the highest count taken, since
    // kLevelIdLimit is 10000.
    SetOptionValue("MAX_LEVEL", maxLevel);
    if (maxLevel >= 1 && maxLevel < PlayerDataManager::kLevelIdLimit)
        MAX_LEVEL = maxLevel;
    else
        Log::Error("FennickGame ServerDataTable.LoadTableSpecOption: MAX_LEVEL " + std::to_string(maxLevel) +
                   " is not a level count, keeping " + std::to_string(MAX_LEVEL));
    SetOptionValue("SESSION_TIME_MINUTE", SessionTimeMinute);
    SetOptionValue("CP_ENABLE", EnableLarkwoodCrossPromotion);
    // Option names count from 1 and the array from 0: TUTORIAL_LV_3 fills TutorialOpenLevel[2].
    for (int i = 1; i <= kTutorialCount; ++i)
        SetOptionValue("TUTORIAL_LV_" + std::to_string(i), TutorialOpenLevel[static_cast<size_t>(i - 1)]);
    SetOptionValue("Interstitial_GameClear_Count", InterstitalGameClearCount);
    dailyBonusTable.SetTableFromOptionTable();
}

// Returns false for an empty text alone; a damaged one is reported and still gives true, so true
// does not mean that records were delivered. The receiver runs before the return and gets a
// reference into the local parse result, so it must copy what it keeps.
bool ServerDataTable::LoadRecordTable(std::string_view fileName, std::string_view key,
                                      const RecordsReceiver& receiver, bool logCount) {
    // logCount also picks the method name for the log: true stands for the level table, false for
    // the boards.
    const std::string log = "FennickGame ServerDataTable." + std::string(logCount ? "LoadGameLevelDataFromLocalFile"
                                                                                  : "LoadGameMapDataFromLocalFile");
    const std::string text = LocalDataManager::GetFileContents(fileName);
    if (text.empty()) return false;
    const std::string objectStart = "{\"" + std::string(key);
    // Two layouts are accepted, told apart by the first characters: {"game":[...]} is looked up by
    // key, while [...] is itself the record array. The prefix must match exactly, with no space
    // after the brace.
    const bool objectForm = text.size() > 10 && text.compare(0, objectStart.size(), objectStart) == 0;
    const auto parsed = engine::json::Parse(text);
    const nlohmann::json* records = nullptr;
    if (parsed) records = objectForm ? engine::json::Find(*parsed, key) : &*parsed;
    if (!records || !records->is_array()) {
        // Remembers the hash of the last damaged text per file, so rereading the same text stays
        // quiet while a changed but still damaged one is logged again.
        const size_t hash = std::hash<std::string>{}(text);
        const auto reported = reportedDamage_.find(fileName);
        if (reported == reportedDamage_.end() || reported->second != hash) {
            Log::Error(log + " ex:" + std::string(fileName) + " holds no array of records");
            reportedDamage_.insert_or_assign(std::string(fileName), hash);
        }
        return true;
    }
    if (receiver) receiver(*records);
    if (logCount) Log::Info(log + (objectForm ? " totalLevel1:" : " totalLevel2:") + std::to_string(records->size()));
    return true;
}

bool ServerDataTable::LoadGameLevelDataFromLocalFile() {
    Log::Info("FennickGame ServerDataTable.LoadGameLevelDataFromLocalFile");
    return LoadRecordTable(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA, "game",
                           [](const nlohmann::json& r) { MapData::ReceiveServerGameData(LevelTableText::ReadLevelRecords(r)); },
                           true);
}

bool ServerDataTable::LoadGameMapDataFromLocalFile() {
    Log::Info("FennickGame ServerDataTable.LoadGameMapDataFromLocalFile");
    return LoadRecordTable(LocalDataManager::FILE_NAME_TABLE_MAP_DATA, "map",
                           [](const nlohmann::json& r) { MapData::ReceiveServerMapData(LevelTableText::ReadBoardRecords(r)); },
                           false);
}

void ServerDataTable::SetOptionValue(std::string_view key, int& target) const {
    // The map's std::less<> comparator allows the search by string_view without building a
    // std::string.
    const auto it = m_dicTableOption.find(key);
    if (it != m_dicTableOption.end()) target = TryParseInt32(it->second).value_or(0);
}

void ServerDataTable::SetOptionValue(std::string_view key, bool& target) const {
    const auto it = m_dicTableOption.find(key);
    if (it != m_dicTableOption.end()) target = it->second == "1";
}

void ServerDataTable::SetOptionValue(std::string_view key, std::string& target) const {
    const auto it = m_dicTableOption.find(key);
    if (it != m_dicTableOption.end()) target = it->second;
}

// Gives the zero-based slot of the first match, or -1. With opening levels 3, 5 and 9 in front,
// level 5 gives 1. Slots without an option stay 0, so level 0 would match the first of those.
int ServerDataTable::GetTutorialIndex(int level) const {
    const auto it = std::find(TutorialOpenLevel.begin(), TutorialOpenLevel.end(), level);
    return it == TutorialOpenLevel.end() ? -1 : static_cast<int>(it - TutorialOpenLevel.begin());
}

// Mirrors GetBoosterTypeFromServerItemIndex. A new booster with an item kind needs a case in both
// switches and a place in the kind list of LoadTableSpecItem.
ServerItemIndex ServerDataTable::GetBoosterItemIndex(BoosterType type) {
    switch (type) {
        case BoosterType::Hammer: return ServerItemIndex::BoosterHammer;
        case BoosterType::CandyPack: return ServerItemIndex::BoosterCandyPack;
        case BoosterType::HBomb: return ServerItemIndex::BoosterHBomb;
        case BoosterType::VBomb: return ServerItemIndex::BoosterVBomb;
        default: return ServerItemIndex::None;  // the shuffle has no item kind
    }
}

// Any item other than the four boosters gives NONE, which callers must handle before using the
// result as a booster.
BoosterType ServerDataTable::GetBoosterTypeFromServerItemIndex(ServerItemIndex item) {
    switch (item) {
        case ServerItemIndex::BoosterHammer: return BoosterType::Hammer;
        case ServerItemIndex::BoosterCandyPack: return BoosterType::CandyPack;
        case ServerItemIndex::BoosterHBomb: return BoosterType::HBomb;
        case ServerItemIndex::BoosterVBomb: return BoosterType::VBomb;
        default: return BoosterType::NONE;
    }
}

bool ServerDataTable::IsEnableLocalPush(int index) {
    // An unset optional means not parsed yet, while an empty list is a finished result: with the
    // option missing, the text is parsed once and every index is reported as disabled.
    if (!listEnabledLocalPushIndex) {
        std::vector<int> list;
        std::string text;
        SetOptionValue("LOCAL_PUSH_ENABLE_INDEX", text);
        size_t start = 0;
        // For "1,3" the first pass takes "1" and moves start to 2, the second takes "3" and moves
        // start to 4, past the size of 3, which ends the loop. The empty test keeps a missing
        // option from adding an entry. A piece that is no number is stored as 0, so "1,x" gives 1
        // and 0.
        while (!text.empty() && start <= text.size()) {
            size_t end = text.find(',', start);
            if (end == std::string::npos) end = text.size();
            list.push_back(TryParseInt32(std::string_view(text).substr(start, end - start)).value_or(0));
            start = end + 1;
        }
        listEnabledLocalPushIndex = std::move(list);
    }
    return std::find(listEnabledLocalPushIndex->begin(), listEnabledLocalPushIndex->end(), index) !=
           listEnabledLocalPushIndex->end();
}

}  // namespace game
