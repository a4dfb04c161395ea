#pragma once
// One row of the coin shop table ("SpecCoin.txt"); field names are the JSON keys.
#include <nlohmann/json.hpp>

#include "engine/Json.h"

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

    static PacketDataSpecCoin FromJson(const nlohmann::json& j) {
        namespace js = engine::json;
        PacketDataSpecCoin r;
        r.coin = js::GetInt(j, "coin");
        r.lid = js::GetInt(j, "lid");
        r.mark = js::GetInt(j, "mark");
        r.price = js::GetFloat(j, "price");
        r.rate = js::GetFloat(j, "rate");
        r.view = js::GetInt(j, "view");
        r.secret_sale_add = js::GetInt(j, "secret_sale_add");
        r.coin_shop_add = js::GetInt(j, "coin_shop_add");
        return r;
    }
    nlohmann::json ToJson() const {
        return {{"coin", coin}, {"lid", lid}, {"mark", mark}, {"price", price}, {"rate", rate}, {"view", view},
                {"secret_sale_add", secret_sale_add}, {"coin_shop_add", coin_shop_add}};
    }
};

}  // namespace game
