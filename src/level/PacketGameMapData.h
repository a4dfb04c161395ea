#pragma once
// The board record: one board (sub-map) of a level as the board table
// stores it. Its six text fields use the board token format. JSON keys are
// the field names; every key is optional.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "level/GoalTarget.h"

namespace game {

class MapBoardData;

struct PacketGameMapData {
    std::string board_data;
    std::string drop;
    std::string drop_block_prob;
    int gid = 0;  // level id
    std::string map_param;
    int mid = 0;  // board number, 1..map_count
    std::string moving;
    std::string road;
    std::string rotation;

    PacketGameMapData() = default;
    // The record the editor's save writes for a board of a level with that goal.
    PacketGameMapData(int levelId, int boardNumber, GoalTarget goal, const MapBoardData& board);

    PacketGameMapData Clone() const { return *this; }

    static PacketGameMapData FromJson(const nlohmann::json& json);
    nlohmann::ordered_json ToJson() const;

    bool operator==(const PacketGameMapData&) const = default;
};

}  // namespace game
