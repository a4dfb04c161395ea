/*
 * Keeps the state of one run in static members and answers questions from it. Init runs the
 * start-up hooks once, around the daily coin reset; the hooks must be installed before it, since
 * an empty one is skipped and Init does not come back to it. The two Set functions replace the
 * remote tables, which GetLevelCapping and GetDifficultLevel read with fallbacks for a missing
 * table or entry.
 */
#include "data/Context.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/IntText.h"
#include "data/PlayerDataManager.h"
#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "foundation/DateTimeText.h"

namespace game {

nlohmann::json Context::dictLevelDifficult = nlohmann::json::object();

// The flag is set before the hooks run, so a hook that calls Init again returns at once instead of
// starting the services twice.
void Context::Init() {
    if (isInit) return;
    isInit = true;
    if (startServices) startServices();
    ResetDailyFreeCoin();
    if (reportProgress) reportProgress();
}

// The free-coin count is of coins taken today, so it starts again when the
// last claim lies on an earlier calendar day (or there is no readable claim).
void Context::ResetDailyFreeCoin() {
    const std::string text = engine::Prefs::GetString(kLastFreeCoinKey);
    const auto last = engine::DateTime::Parse(text, DateTimeText::kTimerFormat);
    if (!last && !text.empty())
        engine::Log::Error("FennickGame Context.Init: unreadable " + std::string(kLastFreeCoinKey) + ": " + text);
    const engine::DateTime now = engine::Clock::Current().Now();
    // Both times are cut to midnight, so the calendar day decides and not the hours passed: a
    // claim at 23:50 is reset at 0:05. A claim dated later than today keeps the count.
    const engine::DateTime today{now.year, now.month, now.day};
    const bool earlierDay = !last || engine::DateTime{last->year, last->month, last->day} < today;
    if (earlierDay) engine::Prefs::SetInt(kFreeCoinCountKey, 0);
}

void Context::SetLevelCappingAd(const nlohmann::ordered_json& dict) {
    if (!dict.is_object()) {
        engine::Log::Error("FennickGame Context.SetLevelCappingAd: the capping table is not a JSON object");
        return;
    }
    std::vector<std::pair<int, int>> entries;
    for (const auto& [key, value] : dict.items()) {
        // A key that is no whole number counts as level 1 and an unreadable value as the default
        // capping, so one bad entry does not discard the table.
        const int level = TryParseInt32(key).value_or(1);
        const int capping = TryParseInt32(engine::json::AsString(value)).value_or(kDefaultLevelCapping);
        engine::Log::Info("Capping level: " + std::to_string(level) + ":" + std::to_string(capping));
        entries.emplace_back(level, capping);
    }
    // The lookup takes the highest threshold reached, whatever order the
    // remote text lists them in; of equal thresholds the later one wins.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Both lists are filled from the same sorted pairs, which keeps index i of one belonging to
    // index i of the other.
    std::vector<int> levels;
    std::vector<int> cappings;
    for (const auto& [level, capping] : entries) {
        levels.push_back(level);
        cappings.push_back(capping);
    }
    listLevel = std::move(levels);
    levelCapping = std::move(cappings);
}

void Context::SetLevelDifficult(const nlohmann::json& dict) {
    if (dict.is_object()) dictLevelDifficult = dict;
}

// Scans from the highest threshold down. With thresholds 1 and 20 and cappings 4 and 2, level 15
// gives 4 and level 20 gives 2; a level below every threshold gives the default.
int Context::GetLevelCapping() {
    if (!listLevel || !levelCapping || listLevel->empty()) return kDefaultLevelCapping;
    PlayerDataManager* player = PlayerDataManager::Instance();
    const int current = player ? player->CurrentLevelNo : 1;
    const size_t n = std::min(listLevel->size(), levelCapping->size());
    for (size_t i = n; i-- > 0;)
        if ((*listLevel)[i] <= current) return (*levelCapping)[i];
    return kDefaultLevelCapping;
}

int Context::GetDifficultLevel(int level) {
    const auto* value = engine::json::Find(dictLevelDifficult, std::to_string(level));
    if (!value) return 0;
    return TryParseInt32(engine::json::AsString(*value)).value_or(0);
}

bool Context::HasNetwork() {
    return engine::Platform::InternetReachability() == engine::NetworkReachability::ViaLocalArea;
}

void Context::CheckBannerToShow() {
    if (showBanner) showBanner();
}

// The callback is taken by value because the routine outlives the call that started it.
engine::Routine Context::IECallback(float time, std::function<void()> callback) {
    co_await engine::WaitUnscaled(time);
    if (callback) callback();
}

// The installed hooks stay, so the next Init can start the services again.
void Context::ResetRun() {
    isInit = false;
    listLevel.reset();
    levelCapping.reset();
    dictLevelDifficult = nlohmann::json::object();
    CurrentLevel = 0;
    numberBooster = {};
    currentPopup.Reset();
    callBackVideo = nullptr;
    MaxLevel = 1;
}

}  // namespace game
