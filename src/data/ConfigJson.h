#pragma once
// The build configuration record; its field names are the JSON keys of the
// "config.json.android" resource.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

struct ConfigJson {
    std::string AppContentVersion = "1.0.0";
    std::string AppVersion = "1.0.0";
    int AppVersionCode = 0;
    int AppVersionNumber = 100000;

    // Fields missing from the object keep their current values.
    void ReadFrom(const nlohmann::json& obj);
};

}  // namespace game
