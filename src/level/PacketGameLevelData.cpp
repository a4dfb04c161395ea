/*
 * Builds a level record from a MapData for saving, reads one from JSON, and writes one back to
 * JSON. The three paths each name the fields themselves, so a new field needs its own line in
 * every path that is to carry it; left out of FromJson, it keeps its member default.
 */
#include "level/PacketGameLevelData.h"

#include "engine/Json.h"
#include "level/MapData.h"

namespace game {

// ab_test and arrival_time are not taken from the level and keep their member defaults, "a" and 0.
PacketGameLevelData::PacketGameLevelData(const MapData& level)
    : collect_data(level.GetCollectJsonFormat()),
      game_mode(static_cast<int>(level.target)),
      gid(level.gid),
      map_count(level.SubMapCount()),
      map_mode(level.GetParamJsonFormat()),
      move_count(level.moveCount),
      res_level(level.bonusOpenConditionLevel),
      res_star(level.bonusOpenConditionStarCount),
      star_point_1(level.scorePoint[0]),
      star_point_2(level.scorePoint[1]),
      star_point_3(level.scorePoint[2]) {}

PacketGameLevelData PacketGameLevelData::FromJson(const nlohmann::json& json) {
    namespace j = engine::json;
    PacketGameLevelData r;
    // The fallback is repeated here because the assignment overwrites the member's own default.
    r.ab_test = j::GetString(json, "ab_test", "a");
    r.arrival_time = j::GetInt(json, "arrival_time");
    r.collect_data = j::GetString(json, "collect_data");
    r.game_mode = j::GetInt(json, "game_mode");
    r.gid = j::GetInt(json, "gid");
    r.map_count = j::GetInt(json, "map_count");
    r.map_mode = j::GetString(json, "map_mode");
    r.move_count = j::GetInt(json, "move_count");
    r.res_level = j::GetInt(json, "res_level");
    r.res_star = j::GetInt(json, "res_star");
    r.star_point_1 = j::GetInt(json, "star_point_1");
    r.star_point_2 = j::GetInt(json, "star_point_2");
    r.star_point_3 = j::GetInt(json, "star_point_3");
    return r;
}

nlohmann::ordered_json PacketGameLevelData::ToJson() const {
    // ordered_json keeps insertion order, so the order of these lines is the order of the keys in
    // the output.
    nlohmann::ordered_json j;
    j["ab_test"] = ab_test;
    j["arrival_time"] = arrival_time;
    j["collect_data"] = collect_data;
    j["game_mode"] = game_mode;
    j["gid"] = gid;
    j["map_count"] = map_count;
    j["map_mode"] = map_mode;
    j["move_count"] = move_count;
    j["res_level"] = res_level;
    j["res_star"] = res_star;
    j["star_point_1"] = star_point_1;
    j["star_point_2"] = star_point_2;
    j["star_point_3"] = star_point_3;
    return j;
}

}  // namespace game
