#pragma once
// A language table as a server sends it: the result header and the rows.
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/PacketDataBase.h"
#include "data/PacketDataLanguageData.h"

namespace game {

struct PacketDataLanguage : PacketDataBase {
    std::vector<PacketDataLanguageData> mobile_lang;

    static PacketDataLanguage FromJson(const nlohmann::json& j);
};

}  // namespace game
