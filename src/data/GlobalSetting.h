#pragma once
// Build settings: the build configuration read at start-up, the two frame
// rates and the store.
#include <string>

#include "data/ConfigJson.h"
#include "data/StoreMarket.h"

namespace game {

class GlobalSetting {
public:
    static constexpr const char* kConfigResource = "config.json.android";

    // The defaults until LoadConfigData has read the resource.
    static inline ConfigJson ConfigData;
    // Nothing reads the Apple store id; it is kept with the other build settings.
    static inline std::string appStoreAppId = "0000000000";
    static constexpr int FPS = 50;       // lobby, popups and busy board phases
    static constexpr int LOW_FPS = 30;   // quiet level play
    static inline StoreMarket storeMarket = StoreMarket::GooglePlay;

    // Reads the build configuration and derives the version numbers from
    // AppVersion. A missing or unreadable resource keeps the defaults; an
    // AppVersion that is not three dot-separated integers keeps the numbers
    // the record gave.
    static void LoadConfigData();
    // The device's language as the platform reports it ("English", "Korean", ...).
    static std::string GetSystemLanguage();
};

}  // namespace game
