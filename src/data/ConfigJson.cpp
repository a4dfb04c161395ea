/*
 * Fills the configuration record from a parsed JSON object, passing each field's current value as
 * the fallback, so an absent key changes nothing.
 */
#include "data/ConfigJson.h"

#include "engine/Json.h"

namespace game {

void ConfigJson::ReadFrom(const nlohmann::json& obj) {
    namespace js = engine::json;
    AppContentVersion = js::GetString(obj, "AppContentVersion", AppContentVersion);
    AppVersion = js::GetString(obj, "AppVersion", AppVersion);
    AppVersionCode = js::GetInt(obj, "AppVersionCode", AppVersionCode);
    AppVersionNumber = js::GetInt(obj, "AppVersionNumber", AppVersionNumber);
}

}  // namespace game
