#pragma once
// One row of the in-game shop table; field names are the JSON keys.
#include <string>

#include <nlohmann/json_fwd.hpp>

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

    static PacketDataSpecItemData FromJson(const nlohmann::json& j);
    nlohmann::json ToJson() const;
};

}  // namespace game
