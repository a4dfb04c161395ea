#pragma once
// One row of the option table ("Option.txt"); field names are the JSON keys.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct PacketDataOption {
    std::string option_id;  // unique
    std::string option_value;

    static PacketDataOption FromJson(const nlohmann::json& j);
    nlohmann::json ToJson() const;
};

}  // namespace game
