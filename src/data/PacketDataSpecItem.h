#pragma once
// The in-game shop table ("SpecItem.txt"): one object holding the rows.
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/PacketDataSpecItemData.h"
#include "engine/Json.h"

namespace game {

struct PacketDataSpecItem {
    // Missing when the table has no "shop_ingame" array.
    std::optional<std::vector<PacketDataSpecItemData>> shop_ingame;

    static PacketDataSpecItem FromJson(const nlohmann::json& j) {
        PacketDataSpecItem r;
        const nlohmann::json* rows = engine::json::Find(j, "shop_ingame");
        if (!rows || !rows->is_array()) return r;
        r.shop_ingame.emplace();
        for (const auto& row : *rows)
            if (row.is_object()) r.shop_ingame->push_back(PacketDataSpecItemData::FromJson(row));
        return r;
    }
};

}  // namespace game
