#pragma once
// A language table as a server sends it: the result header and the rows.
#include <vector>

#include <nlohmann/json.hpp>

#include "data/PacketDataBase.h"
#include "data/PacketDataLanguageData.h"

namespace game {

struct PacketDataLanguage : PacketDataBase {
    std::vector<PacketDataLanguageData> mobile_lang;

    static PacketDataLanguage FromJson(const nlohmann::json& j) {
        PacketDataLanguage r;
        r.ReadHeader(j);
        for (const auto& row : engine::json::GetArray(j, "mobile_lang"))
            if (row.is_object()) r.mobile_lang.push_back(PacketDataLanguageData::FromJson(row));
        return r;
    }
};

}  // namespace game
