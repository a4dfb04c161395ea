/*
 * Holds the player's progress in memory (coins, boosters, level results, sound switches, purchases
 * and dates) and mirrors it to the preferences. OnStart loads it all but the daily bonus date,
 * which has its own load call. Later changes to coins and boosters pass through a few setters that
 * limit the value, store it and notify ProgressEvents, so listeners need not poll. Level results
 * live in two maps keyed from level 1 and are stored as JSON arrays, where position 0 is level 1.
 */
#include "data/PlayerDataManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "data/Context.h"
#include "data/ProgressEvents.h"
#include "data/ServerDataTable.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Sound.h"
#include "foundation/DateTimeText.h"
#include "foundation/Utils.h"

namespace game {
namespace {

using engine::Prefs;

constexpr const char* kLog = "FennickGame PlayerDataManager.";

// Adds in 64 bits and clamps, since signed int overflow is undefined: 2147483647 plus 1 stays
// 2147483647.
int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t{a} + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Guards the casts to an index into BoosterCount; a kind outside 0 to kBoosterKindCount - 1 has no
// slot there.
bool IsBoosterIndex(BoosterType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kBoosterKindCount;
}

// The same text serves as preference key and as field name in the backup JSON, so changing the
// header changes both.
std::string BoosterKey(int index) { return std::string(PlayerDataManager::KEY_HEADER_BOOSTER) + std::to_string(index); }

engine::DateTime Now() { return engine::Clock::Current().Now(); }

std::string NowText() { return DateTimeText::ToDefaultText(Now()); }

// A stored date text that no longer reads (another culture's form, damage)
// gives the fallback; the start step goes on.
engine::DateTime ReadStoredDate(const char* key, const std::string& text, engine::DateTime fallback) {
    if (auto parsed = DateTimeText::TryParse(text)) return *parsed;
    engine::Log::Error(std::string(kLog) + "ReadStoredDate: unreadable " + key + " \"" + text + "\", using the default");
    return fallback;
}

}  // namespace

// Both dates start from one reading of the clock, so they are equal until the load steps replace
// them.
PlayerDataManager::PlayerDataManager() {
    lastLoginDateTime = Now();
    lastRecvDailyBonusDateTime = lastLoginDateTime;
}

// Progress is loaded before the tables, and also in the editor scene, where the tables are left
// alone.
void PlayerDataManager::OnStart() {
    LoadProgress();
    if (Context::InEditorScene()) return;
    if (ServerDataTable* tables = ServerDataTable::Instance()) tables->LoadTableFromLocalFile();
}

void PlayerDataManager::LoadProgress() {
    // The current time is only the default for a missing key. Writing the result back fixes it, so
    // later starts read the time of the first launch.
    firstGameLaunchTick = Prefs::GetInt(KEY_FIRST_LAUNCH_TICK, Utils::ConvertToTimestamp(Now()));
    Prefs::SetInt(KEY_FIRST_LAUNCH_TICK, firstGameLaunchTick);
    // Goes through the setter so that listeners learn the loaded balance; the setter itself does
    // not write the preference.
    Coin(Prefs::GetInt(KEY_COIN, 0));
    LoadBoosterCounts();
    IsOnSoundBGM = Prefs::GetInt(KEY_OPTION_SOUND_BGM, 1) == 1;
    IsOnSoundEffect = Prefs::GetInt(KEY_OPTION_SOUND_EFFECT, 1) == 1;
    // A missing key reads as 1 and marks a first play. The stored value turns to 0 at once, but
    // the flag stays true for the rest of this run.
    IsFirstPlayer = Prefs::GetInt(KEY_FIRST_PLAY, 1) == 1;
    if (IsFirstPlayer) Prefs::SetInt(KEY_FIRST_PLAY, 0);
    LoadPayInfo();
    LoadLevelData();
    LoadLastLogin();
    lastLevelStreakFailCount = Prefs::GetInt(KEY_LEVEL_STREAK_FAIL, 0);
    // Must follow the reading of the two sound switches above, whose values it passes to the sound
    // manager.
    ApplySoundSwitches(true);
}

// A stored 0 stays 0, so a used-up booster is not granted again at the next start; a negative
// stored count reads as 0.
void PlayerDataManager::LoadBoosterCounts() {
    // A new player starts with one of every booster.
    for (int i = 0; i < kBoosterKindCount; ++i)
        BoosterCount[static_cast<size_t>(i)] = std::max(0, Prefs::GetInt(BoosterKey(i), 1));
}

void PlayerDataManager::LoadPayInfo() {
    PayCount = Prefs::GetInt(KEY_PAY_COUNT, 0);
    PayTotalDollar = Prefs::GetFloat(KEY_PAY_TOTAL, 0.f);
    LastPayUnixTimeStamp = Prefs::GetInt(KEY_PAY_DATE, 0);
    EnabledDoubleShopCoin = Prefs::GetInt(KEY_PAY_DOUBLE_SHOP, 0) == 1;
}

void PlayerDataManager::LoadLevelData() {
    dicPlayedLevelScore.clear();
    dicPlayedLevelStarPoint.clear();
    const int stored = Prefs::GetInt(KEY_LEVEL, 1);
    // Level ids run from 1 to kLevelIdLimit - 1. The clamp must come before the fill loop below,
    // which takes its upper bound from this value.
    CurrentLevelNo = std::clamp(stored, 1, kLevelIdLimit - 1);
    if (CurrentLevelNo != stored)
        engine::Log::Error(std::string(kLog) + "LoadLevelData: stored level " + std::to_string(stored) +
                           " is out of range, using " + std::to_string(CurrentLevelNo));
    AllLevelCleared = Prefs::GetInt(KEY_HEADER_ALL_CLEAR_LEVEL_TAG, 0) == 1;
    ReadLevelTable(KEY_HEADER_LEVEL_SCORE, dicPlayedLevelScore);
    ReadLevelTable(KEY_HEADER_LEVEL_STAR, dicPlayedLevelStarPoint);
    // Every level below the current one has an entry, 0 where none was kept.
    for (int level = 1; level < CurrentLevelNo; ++level) {
        // try_emplace leaves loaded results untouched. With current level 4 and stored scores
        // [500], level 1 keeps 500 while levels 2 and 3 get 0.
        dicPlayedLevelScore.try_emplace(level, 0);
        dicPlayedLevelStarPoint.try_emplace(level, 0);
    }
}

// Position i of the stored array belongs to level i + 1, so [1200,900] gives level 1 the value
// 1200 and level 2 the value 900. Damaged text is replaced by the same [0] that a missing key
// gives, and loading goes on.
void PlayerDataManager::ReadLevelTable(const char* key, std::map<int, int>& table) {
    const std::string text = Prefs::GetString(key, "[0]");
    auto parsed = engine::json::Parse(text);
    if (!parsed || !parsed->is_array()) {
        engine::Log::Error(std::string(kLog) + "LoadLevelData: damaged " + key + " \"" + text + "\", read as [0]");
        parsed = nlohmann::json::array({0});
    }
    // An overlong array is cut here, so no level id at or above kLevelIdLimit enters the table.
    const size_t count = std::min<size_t>(parsed->size(), kLevelIdLimit - 1);
    for (size_t i = 0; i < count; ++i) table[static_cast<int>(i) + 1] = engine::json::AsInt((*parsed)[i]);
}

// No stored date means the game has not been started here before. The old date must be read before
// the current time overwrites it: lastLoginDateTime then holds the previous login, while the
// preference holds this one.
void PlayerDataManager::LoadLastLogin() {
    const std::string text = Prefs::GetString(KEY_LAST_LOGIN_DATE_TIME);
    if (text.empty()) {
        IsFirstAppInstall = true;
        lastLoginDateTime = Now();
    } else {
        IsFirstAppInstall = false;
        IsFirstSession = false;
        lastLoginDateTime = ReadStoredDate(KEY_LAST_LOGIN_DATE_TIME, text, Now());
    }
    Prefs::SetString(KEY_LAST_LOGIN_DATE_TIME, NowText());
    // This is the only Save among the load steps, and it comes after LoadProgress has set the
    // first-launch and first-play values.
    Prefs::Save();
}

void PlayerDataManager::ApplySoundSwitches(bool stopEffects) {
    engine::SoundManager& sound = engine::SoundManager::Get();
    sound.SetMusicEnabled(IsOnSoundBGM);
    // Only the load step asks for this; SaveOptionSound passes false and skips the stop.
    if (stopEffects && !IsOnSoundEffect) sound.StopAllSfx();
    sound.SetSfxEnabled(IsOnSoundEffect);
}

// Coins ---------------------------------------------------------------------

void PlayerDataManager::Coin(int balance) {
    // Stored before the event goes out, so a listener that asks for the balance sees the new one.
    // The value is neither limited nor saved here.
    coin_ = balance;
    ProgressEvents::coinBalanceSet.Notify(balance);
}

void PlayerDataManager::IncreaseCoin(int amount) {
    Coin(SaturatingAdd(coin_, amount));
    SaveCoinData();
}

void PlayerDataManager::DecreaseCoin(int amount) {
    // The lowest int has no positive counterpart, so negating it would overflow; the largest int
    // stands in for it.
    Coin(SaturatingAdd(coin_, amount == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -amount));
    SaveCoinData();
}

void PlayerDataManager::SetCoin(int balance) {
    Coin(balance);
    SaveCoinData();
}

void PlayerDataManager::SaveCoinData() {
    Prefs::SetInt(KEY_COIN, coin_);
    Prefs::Save();
}

// Boosters ------------------------------------------------------------------

void PlayerDataManager::IncreaseBoosterData(BoosterType type, int increment, ItemEarnedBy earnedBy) {
    if (!IsBoosterIndex(type)) {
        engine::Log::Error(std::string(kLog) + "IncreaseBoosterData: no booster of kind " +
                           std::to_string(static_cast<int>(type)));
        return;
    }
    // The event carries the count from before the change and goes out before the change is made.
    // With 3 held and 2 earned, listeners get 2 and 3, and only then is 5 stored.
    const int before = BoosterCount[static_cast<size_t>(type)];
    ProgressEvents::boostersEarned.Notify(type, earnedBy, increment, before);
    UpdateBoosterData(type, SaturatingAdd(before, increment));
}

void PlayerDataManager::IncreaseBoosterData(ServerItemIndex item, int increment,
                                            ItemEarnedBy earnedBy) {
    // An item that maps to no valid booster kind is logged and dropped by the range check in the
    // other overload.
    IncreaseBoosterData(ServerDataTable::GetBoosterTypeFromServerItemIndex(item), increment, earnedBy);
}

void PlayerDataManager::UpdateBoosterData(BoosterType type, int count) {
    if (!IsBoosterIndex(type)) {
        engine::Log::Error(std::string(kLog) + "UpdateBoosterData: no booster of kind " +
                           std::to_string(static_cast<int>(type)));
        return;
    }
    // The count is the new total, not a difference, and a negative total becomes 0. It is saved
    // before listeners are told.
    BoosterCount[static_cast<size_t>(type)] = std::max(0, count);
    SaveBoosterData();
    ProgressEvents::boosterCountsChanged.Notify();
}

// Writes each kind's count, not just the changed one, so counts altered only in memory are stored
// along with it.
void PlayerDataManager::SaveBoosterData() {
    for (int i = 0; i < kBoosterKindCount; ++i) Prefs::SetInt(BoosterKey(i), BoosterCount[static_cast<size_t>(i)]);
    Prefs::Save();
}

// The result is the position in enableBoosterIndexes, not the enum value. For a type not in that
// list, needException gives 0, which equals the first position; otherwise the answer is -1.
int PlayerDataManager::GetBoosterUiIndexesFromBoosterType(BoosterType type, bool needException) const {
    const auto it = std::find(enableBoosterIndexes.begin(), enableBoosterIndexes.end(), type);
    if (it != enableBoosterIndexes.end()) return static_cast<int>(it - enableBoosterIndexes.begin());
    return needException ? 0 : -1;
}

// Changes the counts in memory and tells listeners, but saves nothing; the next SaveBoosterData
// writes the raised counts.
void PlayerDataManager::CheatGetMoreBooster() {
    for (int& count : BoosterCount) count = SaturatingAdd(count, 1);
    ProgressEvents::boosterCountsChanged.Notify();
}

// Rewards -------------------------------------------------------------------

void PlayerDataManager::RewardServerItem(ServerItemIndex item, int count, ItemEarnedBy earnedBy,
                                         int levelId, bool holdOnUpdateCoin) {
    switch (item) {
        case ServerItemIndex::BoosterHammer:
        case ServerItemIndex::BoosterCandyPack:
        case ServerItemIndex::BoosterHBomb:
        case ServerItemIndex::BoosterVBomb:
            IncreaseBoosterData(item, count, earnedBy);
            return;
        case ServerItemIndex::Coin: {
            // Taken before IncreaseCoin changes the balance, as the event reports both sides: 100
            // coins and a reward of 50 give 100, 50 and 150. By then IncreaseCoin has already
            // saved and announced the new balance.
            const int before = coin_;
            IncreaseCoin(count);
            ProgressEvents::coinsRewarded.Notify({levelId, before, count, coin_, earnedBy, holdOnUpdateCoin});
            return;
        }
        default:
            return;  // the shuffle and any other kind grant nothing
    }
}

std::string PlayerDataManager::GetRewardCountValue(ServerItemIndex /*item*/, int count) const {
    return "x " + std::to_string(count);
}

// Levels --------------------------------------------------------------------

void PlayerDataManager::UpdateLevelScore(int levelId, int score, int stars) {
    if (levelId < 1 || levelId >= kLevelIdLimit) {
        engine::Log::Error(std::string(kLog) + "UpdateLevelScore: no level " + std::to_string(levelId));
        return;
    }
    // A level beyond the current one still has its result stored below, but it neither advances
    // the player nor touches addedStarCount.
    if (levelId <= CurrentLevelNo) {
        if (levelId == CurrentLevelNo) {
            CurrentLevelNo = levelId + 1;
            ProgressEvents::currentLevelPassed.Notify(levelId);
            // With a MAX_LEVEL of 100, winning 99 moves the player to 100. Winning 100 makes 101,
            // which sets AllLevelCleared, and the min then brings the level back to 100. The lower
            // bound of 1 keeps the current level valid if MAX_LEVEL is 0.
            const int maxLevel = std::max(1, ServerDataTable::MAX_LEVEL);
            if (CurrentLevelNo > maxLevel) AllLevelCleared = true;
            CurrentLevelNo = std::min(CurrentLevelNo, maxLevel);
        }
        addedStarCount = stars;
    }
    // A replay keeps the best result: fewer stars or points never lower it.
    int& bestStars = dicPlayedLevelStarPoint[levelId];
    // The lookup creates a 0 entry for a level without one, so a first result of 2 stars is stored
    // as 2.
    bestStars = std::max(bestStars, stars);
    int& bestScore = dicPlayedLevelScore[levelId];
    bestScore = std::max(bestScore, score);
    SaveLocalScoreAndStarPoint();
}

// The levels below the current one, and beyond them every level that holds a
// result: after the last level is won the current level stays on it, and its
// result must be kept like the others.
int PlayerDataManager::StoredLevelCount() const {
    // Each table is searched from its highest level down to the first result that is not 0, so
    // trailing zeros are not stored. Current level 5 gives 4; a score on level 7 raises that to 7.
    int n = CurrentLevelNo - 1;
    for (const auto* table : {&dicPlayedLevelStarPoint, &dicPlayedLevelScore})
        for (auto it = table->rbegin(); it != table->rend(); ++it)
            if (it->second != 0) {
                n = std::max(n, it->first);
                break;
            }
    return std::clamp(n, 0, kLevelIdLimit - 1);
}

void PlayerDataManager::SaveLocalScoreAndStarPoint() {
    // A current level of 0 writes nothing, so the stored results stay as they are. LoadLevelData
    // itself gives at least 1.
    if (CurrentLevelNo == 0) return;
    const int n = StoredLevelCount();
    nlohmann::json scores = nlohmann::json::array();
    nlohmann::json stars = nlohmann::json::array();
    // A level without an entry must still add a 0: ReadLevelTable takes the level from the
    // position, and a gap would shift the later results down.
    for (int level = 1; level <= n; ++level) {
        const auto score = dicPlayedLevelScore.find(level);
        const auto star = dicPlayedLevelStarPoint.find(level);
        scores.push_back(score == dicPlayedLevelScore.end() ? 0 : score->second);
        stars.push_back(star == dicPlayedLevelStarPoint.end() ? 0 : star->second);
    }
    Prefs::SetString(KEY_HEADER_LEVEL_SCORE, scores.dump());
    Prefs::SetString(KEY_HEADER_LEVEL_STAR, stars.dump());
    SaveCurrentLevel();
    Prefs::Save();
}

// Only sets the values; SaveLocalScoreAndStarPoint calls Prefs::Save afterwards. Context::MaxLevel
// receives the player's current level, not the table's MAX_LEVEL.
void PlayerDataManager::SaveCurrentLevel() {
    Prefs::SetInt(KEY_LEVEL, CurrentLevelNo);
    Prefs::SetInt(KEY_HEADER_ALL_CLEAR_LEVEL_TAG, AllLevelCleared ? 1 : 0);
    Context::MaxLevel = CurrentLevelNo;
}

// Other values --------------------------------------------------------------

void PlayerDataManager::SaveOptionSound() {
    Prefs::SetInt(KEY_OPTION_SOUND_BGM, IsOnSoundBGM ? 1 : 0);
    Prefs::SetInt(KEY_OPTION_SOUND_EFFECT, IsOnSoundEffect ? 1 : 0);
    ApplySoundSwitches(false);
}

void PlayerDataManager::LoadLastDailyBonusDate() {
    const std::string text = Prefs::GetString(KEY_LAST_DAILY_BONUS);
    // 86400 seconds are one day, so a missing or unreadable date counts as a bonus received at
    // this time yesterday.
    const engine::DateTime dayBefore = Now().AddSeconds(-86400);
    lastRecvDailyBonusDateTime = text.empty() ? dayBefore : ReadStoredDate(KEY_LAST_DAILY_BONUS, text, dayBefore);
}

void PlayerDataManager::SetDailyBonusReceived() {
    lastRecvDailyBonusDateTime = Now();
    // Formats the member instead of reading the clock again, so memory and preference hold the
    // same moment.
    Prefs::SetString(KEY_LAST_DAILY_BONUS, DateTimeText::ToDefaultText(lastRecvDailyBonusDateTime));
}

void PlayerDataManager::SetSessionStartDateTimeString() { Prefs::SetString(KEY_SESSION_START, NowText()); }
void PlayerDataManager::SetSessionEndDateTimeString() { Prefs::SetString(KEY_SESSION_END, NowText()); }
std::string PlayerDataManager::GetSessionStartDateTimeString() const { return Prefs::GetString(KEY_SESSION_START); }
std::string PlayerDataManager::GetSessionEndDateTimeString() const { return Prefs::GetString(KEY_SESSION_END); }

void PlayerDataManager::SavePayInfo() {
    Prefs::SetInt(KEY_PAY_COUNT, PayCount);
    Prefs::SetFloat(KEY_PAY_TOTAL, PayTotalDollar);
    Prefs::SetInt(KEY_PAY_DATE, LastPayUnixTimeStamp);
    Prefs::SetInt(KEY_PAY_DOUBLE_SHOP, EnabledDoubleShopCoin ? 1 : 0);
    // A purchase is worth as much as a coin change: keep it across a crash.
    Prefs::Save();
}

// Looks in memory, then in the preferences, and asks the platform last. The first id found is
// stored and kept, even if the platform later reports another; an empty one is asked for again at
// the next call.
std::string PlayerDataManager::GetDeviceID() {
    if (!deviceID.empty()) return deviceID;
    deviceID = Prefs::GetString(KEY_DEVICE_ID);
    if (deviceID.empty()) {
        deviceID = engine::Platform::DeviceUniqueIdentifier();
        Prefs::SetString(KEY_DEVICE_ID, deviceID);
    }
    return deviceID;
}

// Covers the device id, current level and booster counts, but no coins or level results. Being
// const, it reads the stored id and does not create one as GetDeviceID does.
std::string PlayerDataManager::GetJsonSaveDataForBackup() const {
    try {
        nlohmann::json j;
        j[KEY_DEVICE_ID] = Prefs::GetString(KEY_DEVICE_ID);
        j[KEY_LEVEL] = CurrentLevelNo;
        for (int i = 0; i < kBoosterKindCount; ++i) j[BoosterKey(i)] = BoosterCount[static_cast<size_t>(i)];
        // dump throws on text that is not valid UTF-8; the catch turns that into an empty backup
        // text.
        return j.dump();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace game
