#pragma once
// The in-game shop table ("SpecItem.txt"): one object holding the rows.
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/PacketDataSpecItemData.h"

namespace game {

struct PacketDataSpecItem {
    // Missing when the table has no "shop_ingame" array.
    std::optional<std::vector<PacketDataSpecItemData>> shop_ingame;

    static PacketDataSpecItem FromJson(const nlohmann::json& j);
};

}  // namespace game
