/*
 * Converts level and board tables between JSON text and records. Reading goes from the text
 * through TableArray to ReadRecords, which reports unusable input and carries on with what
 * remains. Writing produces a bare array, one of the two layouts TableArray accepts.
 */
#include "level/LevelTableText.h"

#include "engine/Json.h"
#include "level/LevelText.h"
#include "level/MapData.h"

namespace game {
namespace {

// Skipped entries leave no gap, so a record's index in the result can be lower than its index in
// the table.
template <class Record>
std::vector<Record> ReadRecords(const nlohmann::json& records, std::string_view where) {
    std::vector<Record> out;
    if (!records.is_array()) {
        LevelText::Reject(where, "the table holds no array of records");
        return out;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].is_object())
            out.push_back(Record::FromJson(records[i]));
        else
            LevelText::Reject(where, "entry " + std::to_string(i) + " is not a record, skipped");
    }
    return out;
}

// The array of a table text: bare, or under `key` of an object.
nlohmann::json TableArray(std::string_view text, std::string_view key) {
    const auto parsed = engine::json::Parse(text);
    // Unreadable text becomes a JSON null, as does a missing key, so ReadRecords reports both as a
    // table without an array.
    if (!parsed) return nullptr;
    if (parsed->is_object()) {
        const nlohmann::json* array = engine::json::Find(*parsed, key);
        return array ? *array : nlohmann::json();
    }
    return *parsed;
}

template <class Record>
std::string WriteRecords(const std::vector<Record>& records) {
    if (records.empty()) return "[]\n";
    std::string text = "[\n";
    // dump() without an indent keeps a record on one line, and the last record gets no comma, as
    // JSON requires.
    for (size_t i = 0; i < records.size(); ++i) text += records[i].ToJson().dump() + (i + 1 < records.size() ? ",\n" : "\n");
    return text + "]\n";
}

}  // namespace

std::vector<PacketGameLevelData> LevelTableText::ReadLevelRecords(const nlohmann::json& records) {
    return ReadRecords<PacketGameLevelData>(records, "LevelTableText.ReadLevelRecords");
}

std::vector<PacketGameMapData> LevelTableText::ReadBoardRecords(const nlohmann::json& records) {
    return ReadRecords<PacketGameMapData>(records, "LevelTableText.ReadBoardRecords");
}

std::vector<PacketGameLevelData> LevelTableText::ReadLevelTable(std::string_view text) {
    return ReadLevelRecords(TableArray(text, "game"));
}

std::vector<PacketGameMapData> LevelTableText::ReadBoardTable(std::string_view text) {
    return ReadBoardRecords(TableArray(text, "map"));
}

std::string LevelTableText::WriteLevelTable(const std::vector<PacketGameLevelData>& records) {
    return WriteRecords(records);
}

std::string LevelTableText::WriteBoardTable(const std::vector<PacketGameMapData>& records) {
    return WriteRecords(records);
}

PacketGameLevelData LevelTableText::LevelRecordOf(const MapData& level) { return PacketGameLevelData(level); }

std::vector<PacketGameMapData> LevelTableText::BoardRecordsOf(const MapData& level) {
    std::vector<PacketGameMapData> records;
    // Board numbers start at 1, so the board at index 0 is written as number 1. Each entry is
    // dereferenced, so the list must hold no null boards.
    for (size_t i = 0; i < level.listBoardData.size(); ++i)
        records.emplace_back(level.gid, static_cast<int>(i) + 1, level.target, *level.listBoardData[i]);
    return records;
}

}  // namespace game
