/*
 * Loads the build configuration resource into ConfigData and derives the numeric version fields
 * from its AppVersion text. LoadConfigData works on a copy and stores it at the end, so a missing,
 * unreadable or malformed resource leaves the earlier record whole. SplitVersion does the parsing
 * and the range check, so the narrowing casts that follow it cannot lose digits.
 */
#include "data/GlobalSetting.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"

namespace game {
namespace {

constexpr const char* kLogPrefix = "FennickGame GlobalSetting.LoadConfigData ";

// The views point into the text given to SplitVersion, so that string must stay unchanged while
// they are in use.
struct VersionParts {
    int64_t a = 0, b = 0, c = 0;
    std::string_view first, second;  // the texts of a and b
};

// "a.b.c" with three whole numbers; anything else gives std::nullopt.
std::optional<VersionParts> SplitVersion(std::string_view text) {
    const size_t dot1 = text.find('.');
    if (dot1 == std::string_view::npos) return std::nullopt;
    const size_t dot2 = text.find('.', dot1 + 1);
    if (dot2 == std::string_view::npos || text.find('.', dot2 + 1) != std::string_view::npos) return std::nullopt;
    VersionParts v;
    v.first = text.substr(0, dot1);
    v.second = text.substr(dot1 + 1, dot2 - dot1 - 1);
    const auto a = engine::json::TryParseInt64(v.first);
    const auto b = engine::json::TryParseInt64(v.second);
    const auto c = engine::json::TryParseInt64(text.substr(dot2 + 1));
    if (!a || !b || !c || *a < 0 || *b < 0 || *c < 0) return std::nullopt;
    v.a = *a;
    v.b = *b;
    v.c = *c;
    // The derived numbers must fit the record's 32-bit fields.
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    // The largest a is 21474, since 21475 * 100000 already exceeds 2147483647; with a at 21474 the
    // rest may add at most 83647.
    if (v.a > kMax / 100000 || v.b > kMax / 100 || v.a * 100000 + v.b * 100 + v.c > kMax) return std::nullopt;
    return v;
}

}  // namespace

void GlobalSetting::LoadConfigData() {
    if (!engine::Resources::Exists(kConfigResource)) return;
    const auto text = engine::Resources::LoadText(kConfigResource);
    if (!text) return;
    const auto parsed = engine::json::Parse(*text);
    if (!parsed || !parsed->is_object()) {
        engine::Log::Error(std::string(kLogPrefix) + "ex: the build configuration is not a JSON object");
        return;
    }
    ConfigJson config = ConfigData;
    config.ReadFrom(*parsed);
    if (const auto v = SplitVersion(config.AppVersion)) {
        // "2.13.4" gives number 201304, content version "2.13" and code 200000, replacing whatever
        // the resource held for these three fields.
        config.AppVersionNumber = static_cast<int>(v->a * 100000 + v->b * 100 + v->c);
        config.AppContentVersion = std::string(v->first) + "." + std::string(v->second);
        config.AppVersionCode = static_cast<int>(v->a * 100000);
    } else {
        // The record is still stored below, with the three fields as the resource or the earlier
        // record gave them.
        engine::Log::Error(std::string(kLogPrefix) + "AppVersion is not three numbers: " + config.AppVersion);
    }
    ConfigData = config;
}

std::string GlobalSetting::GetSystemLanguage() { return engine::Platform::SystemLanguage(); }

}  // namespace game
