/*
 * Moves a board record between its struct and JSON, key by key; the text fields pass through
 * undecoded.
 */
#include "level/PacketGameMapData.h"

#include "engine/Json.h"

namespace game {

// The constructor from a board is the board writer's (MapBoardDataWriter.cpp).

PacketGameMapData PacketGameMapData::FromJson(const nlohmann::json& json) {
    namespace j = engine::json;
    // Neither gid nor mid is checked here: MapData::ReceiveServerMapData skips a board whose level
    // is unknown or whose mid has no slot.
    PacketGameMapData r;
    r.board_data = j::GetString(json, "board_data");
    r.drop = j::GetString(json, "drop");
    r.drop_block_prob = j::GetString(json, "drop_block_prob");
    r.gid = j::GetInt(json, "gid");
    r.map_param = j::GetString(json, "map_param");
    r.mid = j::GetInt(json, "mid");
    r.moving = j::GetString(json, "moving");
    r.road = j::GetString(json, "road");
    r.rotation = j::GetString(json, "rotation");
    return r;
}

nlohmann::ordered_json PacketGameMapData::ToJson() const {
    // Insertion order is kept, so the keys come out in the order assigned below.
    nlohmann::ordered_json j;
    j["board_data"] = board_data;
    j["drop"] = drop;
    j["drop_block_prob"] = drop_block_prob;
    j["gid"] = gid;
    j["map_param"] = map_param;
    j["mid"] = mid;
    j["moving"] = moving;
    j["road"] = road;
    j["rotation"] = rotation;
    return j;
}

}  // namespace game
