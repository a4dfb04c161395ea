#pragma once
// One row of the option table ("Option.txt"); field names are the JSON keys.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Json.h"

namespace game {

struct PacketDataOption {
    std::string option_id;  // unique
    std::string option_value;

    static PacketDataOption FromJson(const nlohmann::json& j) {
        return {engine::json::GetString(j, "option_id"), engine::json::GetString(j, "option_value")};
    }
    nlohmann::json ToJson() const { return {{"option_id", option_id}, {"option_value", option_value}}; }
};

}  // namespace game
