/*
 * Turns a remote configuration fetch into stored settings. FetchData starts the fetch and its
 * callback enters FetchCompleted, which activates new values after a success and then runs
 * CopySettings whatever the outcome. CopySettings reads the active values as text, parses the
 * numbers and hands them to DataManager, then builds the two Context tables from the texts just
 * stored. Key order matters, since a malformed number ends the copy at that key.
 */
#include "services/RemoteConfigController.h"

#include <cstdint>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "data/Context.h"
#include "data/DataManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "sdk/RemoteConfig.h"
#include "services/FirebaseAnalytics.h"

namespace game {
namespace {

constexpr const char* kLog = "FennickGame RemoteConfigController ";

std::optional<std::string> Active(std::string_view key) {
    return sdk::RemoteConfig::Instance().ActiveValue(std::string(key));
}

void NotANumber(std::string_view key, const std::string& text) {
    engine::Log::Error(std::string(kLog) + "CopySettings: " + std::string(key) + " is not a number: \"" + text +
                       "\"; the settings from here on keep their stored values");
}

}  // namespace

void RemoteConfigController::FetchData() {
    sdk::RemoteConfig::Instance().Fetch(kCacheExpirySeconds, [](bool succeeded) { FetchCompleted(succeeded); });
}

void RemoteConfigController::FetchCompleted(bool succeeded) {
    // A failure anywhere in here ends the step: nothing more is written this run.
    try {
        sdk::RemoteConfig& service = sdk::RemoteConfig::Instance();
        engine::Log::Info("Fetch Completed");
        // Both the callback's flag and the service's own state must report success before
        // activation. Otherwise the values that were already active are copied.
        if (succeeded && service.LastFetchSucceeded()) {
            service.Activate();
            engine::Log::Info("Active");
        }
        for (const std::string& key : service.ActiveKeys()) engine::Log::Info(key);
        CopySettings();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(kLog) + "FetchCompleted: " + e.what());
    }
}

std::string RemoteConfigController::GetStringValue(std::string_view key, std::string_view defaultValue) {
    // A key that is present with an empty text returns that empty text; the default stands in for
    // an absent key alone.
    if (auto text = Active(key)) return *text;
    engine::Log::Info("NO Key:" + std::string(key));
    return std::string(defaultValue);
}

std::optional<int> RemoteConfigController::GetIntValue(std::string_view key, int defaultValue) {
    const auto text = Active(key);
    // An absent key and a malformed one part ways here: the default lets CopySettings go on, while
    // nullopt makes it stop.
    if (!text) return defaultValue;
    const auto v = engine::json::TryParseInt64(*text);
    if (!v) {
        NotANumber(key, *text);
        return std::nullopt;
    }
    // Keeps the low 32 bits instead of rejecting a large number, so 4294967297 is stored as 1.
    return static_cast<int>(static_cast<int32_t>(*v));  // narrowed as the service's client narrows
}

std::optional<float> RemoteConfigController::GetFloatValue(std::string_view key, float defaultValue) {
    const auto text = Active(key);
    if (!text) return defaultValue;
    const auto v = engine::json::TryParseDouble(*text);
    if (!v) {
        NotANumber(key, *text);
        return std::nullopt;
    }
    return static_cast<float>(*v);
}

void RemoteConfigController::CopySettings() {
    // False means the text was no number and the setter was not called. An absent key counts as
    // success and writes the default.
    const auto copyFloat = [](std::string_view key, float def, void (*set)(float)) {
        const auto v = GetFloatValue(key, def);
        if (v) set(*v);
        return v.has_value();
    };
    const auto copyInt = [](std::string_view key, int def, void (*set)(int)) {
        const auto v = GetIntValue(key, def);
        if (v) set(*v);
        return v.has_value();
    };
    // An early return keeps the settings already written and also skips the tables and the
    // promotion text further down. A malformed TimeCappingAd, for example, leaves the four
    // settings before it updated and the rest untouched.
    if (!copyFloat("PercentShowStart", 0.75f, DataManager::SetPercentShowStart)) return;
    if (!copyFloat("PercentShowCross", 0.75f, DataManager::SetPercentShowCross)) return;
    if (!copyFloat("DelayFullBanner", 15, DataManager::SetDelayFullBanner)) return;
    if (!copyInt("ShowCross", 0, DataManager::SetShowCross)) return;
    if (!copyFloat("TimeCappingAd", 120, DataManager::SetTimeCappingAd)) return;
    // Text settings are stored as they come, so they have no failure to check; their JSON is
    // parsed after the numbers are done.
    DataManager::SetLevelCappingVideo(GetStringValue("LevelCappingVideo", ""));
    DataManager::SetLevelDifficultBonus(GetStringValue("LevelDifficultBonus", ""));
    if (!copyFloat("TimeCappingSpin", 300, DataManager::SetTimeCappingSpin)) return;
    // Written as a fixed 0 without asking the service, provided the copy has got this far.
    DataManager::SetTypeShowInter(0);
    if (!copyInt("ShowBannerIngame", 1, DataManager::SetShowBannerIngame)) return;
    if (!copyInt("NumberMoveShowItem", 5, DataManager::SetNumberMoveShowItem)) return;
    if (!copyInt("NumberCoinFree", 5, DataManager::SetNumberCoinFree)) return;
    if (!copyInt("LimitCoin", 3, DataManager::SetLimitCoin)) return;
    DataManager::SetVersionConfig(GetStringValue("VersionConfig", "1"));
    if (!copyFloat("DelayAd", 2, DataManager::SetDelayAd)) return;
    if (!copyInt("NumberReviveAd", 2, DataManager::SetNumberReviveAd)) return;

    FirebaseAnalytics::SetUserProperties("version_config", DataManager::VersionConfig());
    // Read back from the stored setting. An empty text leaves the Context table as it was, and one
    // that does not parse is logged without stopping the steps below.
    if (const std::string capping = DataManager::LevelCappingVideo(); !capping.empty()) {
        if (const auto table = engine::json::ParseOrdered(capping))
            Context::SetLevelCappingAd(*table);  // logs a text that is no object
        else
            engine::Log::Error(std::string(kLog) + "CopySettings: LevelCappingVideo is not JSON");
    }
    if (const std::string bonus = DataManager::LevelDifficultBonus(); !bonus.empty()) {
        const auto table = engine::json::Parse(bonus);
        // Valid JSON of another kind, such as an array, is refused here and logged like a parse
        // failure.
        if (table && table->is_object())
            Context::SetLevelDifficult(*table);
        else
            engine::Log::Error(std::string(kLog) + "CopySettings: LevelDifficultBonus is not a JSON object");
    }
    // The promoted-app list that would read it is not part of this game yet:
    // the text is kept for it.
    if (const std::string apps = GetStringValue("AppPromotion", ""); !apps.empty()) {
        DataManager::SetAppPromotionData(apps);
        engine::Log::Info(apps);
    }
}

}  // namespace game
