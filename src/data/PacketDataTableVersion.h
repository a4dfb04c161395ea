#pragma once
// One row of the table version list ("TableVersion.txt"); field names are the JSON keys.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct PacketDataTableVersion {
    int seq = 0;
    std::string table_name;  // "coin", "item", "option", "game" or "map"
    int table_version = 0;

    static PacketDataTableVersion FromJson(const nlohmann::json& j);
    nlohmann::json ToJson() const;
};

}  // namespace game
