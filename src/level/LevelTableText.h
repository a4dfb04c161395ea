#pragma once
// The level and board tables as JSON texts ("LevelData.txt", "MapData.txt"):
// an array of records, or an object whose "game" / "map" member holds it.
// The writers give a bare array with one record per line, keys in field
// order, which is how the shipped tables are kept.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "level/PacketGameLevelData.h"
#include "level/PacketGameMapData.h"

namespace game {

class MapData;

class LevelTableText {
public:
    // Records of a JSON array; entries that are not objects are logged and skipped.
    static std::vector<PacketGameLevelData> ReadLevelRecords(const nlohmann::json& records);
    static std::vector<PacketGameMapData> ReadBoardRecords(const nlohmann::json& records);
    // A whole table text in either form; empty (logged) when it holds no array.
    static std::vector<PacketGameLevelData> ReadLevelTable(std::string_view text);
    static std::vector<PacketGameMapData> ReadBoardTable(std::string_view text);

    static std::string WriteLevelTable(const std::vector<PacketGameLevelData>& records);
    static std::string WriteBoardTable(const std::vector<PacketGameMapData>& records);

    // The records the editor's save makes of a built level: its level record
    // and one board record per board, numbered from 1.
    static PacketGameLevelData LevelRecordOf(const MapData& level);
    static std::vector<PacketGameMapData> BoardRecordsOf(const MapData& level);
};

}  // namespace game
