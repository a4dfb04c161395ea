#pragma once
// One row of the coin shop table ("SpecCoin.txt"); field names are the JSON keys.
#include <nlohmann/json_fwd.hpp>

namespace game {

struct PacketDataSpecCoin {
    int coin = 0;             // coins granted
    int lid = 0;              // row id, unique
    int mark = 0;             // 0 none, 1 most popular, 2 best value
    float price = 0;          // dollars
    float rate = 0;           // extra coins, percent
    int view = 0;             // 0 = not shown
    int secret_sale_add = 0;
    int coin_shop_add = 0;

    static PacketDataSpecCoin FromJson(const nlohmann::json& j);
    nlohmann::json ToJson() const;
};

}  // namespace game
