#pragma once
// One row of a language table; field names are the JSON keys.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Json.h"

namespace game {

struct PacketDataLanguageData {
    std::string lang_key;
    std::string lang_value;

    static PacketDataLanguageData FromJson(const nlohmann::json& j) {
        return {engine::json::GetString(j, "lang_key"), engine::json::GetString(j, "lang_value")};
    }
};

}  // namespace game
