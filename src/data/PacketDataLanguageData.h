#pragma once
// One row of a language table; field names are the JSON keys.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct PacketDataLanguageData {
    std::string lang_key;
    std::string lang_value;

    static PacketDataLanguageData FromJson(const nlohmann::json& j);
};

}  // namespace game
