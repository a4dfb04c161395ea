#pragma once
// One row of the table version list ("TableVersion.txt"); field names are the JSON keys.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Json.h"

namespace game {

struct PacketDataTableVersion {
    int seq = 0;
    std::string table_name;  // "coin", "item", "option", "game" or "map"
    int table_version = 0;

    static PacketDataTableVersion FromJson(const nlohmann::json& j) {
        namespace js = engine::json;
        return {js::GetInt(j, "seq"), js::GetString(j, "table_name"), js::GetInt(j, "table_version")};
    }
    nlohmann::json ToJson() const { return {{"seq", seq}, {"table_name", table_name}, {"table_version", table_version}}; }
};

}  // namespace game
