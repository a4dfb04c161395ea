#pragma once
// The level record: one level's settings as the level table stores them.
// Its JSON keys are its field names; every key is optional.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

class MapData;

struct PacketGameLevelData {
    std::string ab_test = "a";  // variant label, always "a"
    int arrival_time = 0;       // carried, read by nothing
    std::string collect_data;   // the collect goals, "token:count" joined ","
    int game_mode = 0;          // the level goal, a GoalTarget value
    int gid = 0;                // level id
    int map_count = 0;          // number of boards
    std::string map_mode;       // goal-mode parameters
    int move_count = 0;
    int res_level = 0;          // 1 or 3 mark a hard level
    int res_star = 0;
    int star_point_1 = 0;
    int star_point_2 = 0;
    int star_point_3 = 0;

    PacketGameLevelData() = default;
    // The record the editor's save writes for a built level.
    explicit PacketGameLevelData(const MapData& level);

    // Lenient: a missing key or null keeps the default, a bad number reads as 0.
    static PacketGameLevelData FromJson(const nlohmann::json& json);
    // Every key, in field order.
    nlohmann::ordered_json ToJson() const;

    bool operator==(const PacketGameLevelData&) const = default;
};

}  // namespace game
