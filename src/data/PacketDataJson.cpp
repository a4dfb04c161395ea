// The table records' JSON readers and writers: field names are the keys,
// and every field is read leniently (engine::json).
#include <nlohmann/json.hpp>

#include "data/PacketDataBase.h"
#include "data/PacketDataLanguage.h"
#include "data/PacketDataLanguageData.h"
#include "data/PacketDataOption.h"
#include "data/PacketDataSpecCoin.h"
#include "data/PacketDataSpecItem.h"
#include "data/PacketDataSpecItemData.h"
#include "data/PacketDataTableVersion.h"
#include "engine/Json.h"

namespace game {

namespace js = engine::json;

// IsError looks at result alone: a text other than "success" counts as an error, whatever number
// error holds.
void PacketDataBase::ReadHeader(const nlohmann::json& j) {
    error = js::GetInt(j, "error");
    result = js::GetString(j, "result");
}

PacketDataLanguageData PacketDataLanguageData::FromJson(const nlohmann::json& j) {
    // The braces fill the fields by position, so the order must follow the struct's declaration;
    // both are strings, and a swap would still compile.
    return {js::GetString(j, "lang_key"), js::GetString(j, "lang_value")};
}

PacketDataLanguage PacketDataLanguage::FromJson(const nlohmann::json& j) {
    PacketDataLanguage r;
    r.ReadHeader(j);
    // Entries that are not objects are skipped, so one bad entry does not cost the rest of the
    // table: an object, a number and another object give two rows.
    for (const auto& row : js::GetArray(j, "mobile_lang"))
        if (row.is_object()) r.mobile_lang.push_back(PacketDataLanguageData::FromJson(row));
    return r;
}

PacketDataOption PacketDataOption::FromJson(const nlohmann::json& j) {
    return {js::GetString(j, "option_id"), js::GetString(j, "option_value")};
}

// A braced list of pairs whose first parts are strings becomes a JSON object, not an array. The
// keys must match those FromJson reads.
nlohmann::json PacketDataOption::ToJson() const { return {{"option_id", option_id}, {"option_value", option_value}}; }

PacketDataSpecCoin PacketDataSpecCoin::FromJson(const nlohmann::json& j) {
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

// The floats are widened to double on the way out, so a price of 0.99 is written as roughly
// 0.99000001; converting that back to float restores the same value.
nlohmann::json PacketDataSpecCoin::ToJson() const {
    return {{"coin", coin}, {"lid", lid}, {"mark", mark}, {"price", price}, {"rate", rate}, {"view", view},
            {"secret_sale_add", secret_sale_add}, {"coin_shop_add", coin_shop_add}};
}

// Fields are assigned by name, so reordering the struct does no harm here. A new field needs a
// line here and an entry in ToJson to survive a round trip.
PacketDataSpecItemData PacketDataSpecItemData::FromJson(const nlohmann::json& j) {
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

nlohmann::json PacketDataSpecItemData::ToJson() const {
    return {{"description", description}, {"iid", iid},           {"iid_seq", iid_seq},
            {"item_name", item_name},     {"item_type", item_type}, {"mark", mark},
            {"message", message},         {"normal_cnt", normal_cnt}, {"normal_price", normal_price},
            {"onsale", onsale},           {"price_type", price_type}, {"sale_cnt", sale_cnt},
            {"sale_price", sale_price},   {"sale_rate", sale_rate}, {"unlock_level", unlock_level},
            {"unlock_point", unlock_point}, {"use", use}};
}

PacketDataSpecItem PacketDataSpecItem::FromJson(const nlohmann::json& j) {
    PacketDataSpecItem r;
    const nlohmann::json* rows = js::Find(j, "shop_ingame");
    // Returning with shop_ingame unset tells a table without the array from one whose array has no
    // rows.
    if (!rows || !rows->is_array()) return r;
    // Makes the list exist before the loop: an empty array then gives a present list of no rows,
    // and push_back through an unset optional would be undefined.
    r.shop_ingame.emplace();
    for (const auto& row : *rows)
        if (row.is_object()) r.shop_ingame->push_back(PacketDataSpecItemData::FromJson(row));
    return r;
}

PacketDataTableVersion PacketDataTableVersion::FromJson(const nlohmann::json& j) {
    // Filled by position: the three values must stay in the struct's order.
    return {js::GetInt(j, "seq"), js::GetString(j, "table_name"), js::GetInt(j, "table_version")};
}

// LocalDataManager stores these rows in the version file and reads them back through FromJson, so
// a key renamed on one side alone loses that field from saved files.
nlohmann::json PacketDataTableVersion::ToJson() const {
    return {{"seq", seq}, {"table_name", table_name}, {"table_version", table_version}};
}

}  // namespace game
