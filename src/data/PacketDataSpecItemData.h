#pragma once
// One row of the in-game shop table; field names are the JSON keys.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Json.h"

namespace game {

struct PacketDataSpecItemData {
    std::string description;
    int iid = 0;         // row id, unique
    int iid_seq = 0;     // the ServerItemIndex the row grants
    std::string item_name;
    int item_type = 0;
    int mark = 0;
    std::string message;
    int normal_cnt = 0;
    int normal_price = 0;  // coins
    int onsale = 0;        // 1 = the sale values apply
    int price_type = 0;
    int sale_cnt = 0;
    int sale_price = 0;    // coins
    int sale_rate = 0;     // percent off
    int unlock_level = 0;
    int unlock_point = 0;
    int use = 0;

    static PacketDataSpecItemData FromJson(const nlohmann::json& j) {
        namespace js = engine::json;
        PacketDataSpecItemData r;
        r.description = js::GetString(j, "description");
        r.iid = js::GetInt(j, "iid");
        r.iid_seq = js::GetInt(j, "iid_seq");
        r.item_name = js::GetString(j, "item_name");
        r.item_type = js::GetInt(j, "item_type");
        r.mark = js::GetInt(j, "mark");
        r.message = js::GetString(j, "message");
        r.normal_cnt = js::GetInt(j, "normal_cnt");
        r.normal_price = js::GetInt(j, "normal_price");
        r.onsale = js::GetInt(j, "onsale");
        r.price_type = js::GetInt(j, "price_type");
        r.sale_cnt = js::GetInt(j, "sale_cnt");
        r.sale_price = js::GetInt(j, "sale_price");
        r.sale_rate = js::GetInt(j, "sale_rate");
        r.unlock_level = js::GetInt(j, "unlock_level");
        r.unlock_point = js::GetInt(j, "unlock_point");
        r.use = js::GetInt(j, "use");
        return r;
    }
    nlohmann::json ToJson() const {
        return {{"description", description}, {"iid", iid},           {"iid_seq", iid_seq},
                {"item_name", item_name},     {"item_type", item_type}, {"mark", mark},
                {"message", message},         {"normal_cnt", normal_cnt}, {"normal_price", normal_price},
                {"onsale", onsale},           {"price_type", price_type}, {"sale_cnt", sale_cnt},
                {"sale_price", sale_price},   {"sale_rate", sale_rate}, {"unlock_level", unlock_level},
                {"unlock_point", unlock_point}, {"use", use}};
    }
};

}  // namespace game
