#pragma once
// The player's progress, in memory and in the preference store: coins, the
// five booster counts, the current level, stars and scores per level, sound
// switches, first-play flags, dates, purchase statistics and the device id.
// Coin, booster and level-result changes are written and flushed at once;
// purchase statistics are flushed too; the play-period times, sound
// switches, daily-bonus time and device id go out with the next flush.
// Its start step loads the progress and then the game tables. Changes that
// the game above cares for go out through ProgressEvents.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/BoosterType.h"
#include "data/ItemEarnedBy.h"
#include "data/ServerItemIndex.h"
#include "engine/Clock.h"
#include "foundation/Singletons.h"

namespace game {

class PlayerDataManager : public MonoSingleton<PlayerDataManager> {
public:
    static constexpr const char* KEY_COIN = "CCC";
    static constexpr const char* KEY_HEADER_BOOSTER = "Booster_";
    static constexpr const char* KEY_LEVEL = "LocalGid";
    static constexpr const char* KEY_HEADER_ALL_CLEAR_LEVEL_TAG = "AllClearedLevel";
    static constexpr const char* KEY_HEADER_LEVEL_SCORE = "LvS";
    static constexpr const char* KEY_HEADER_LEVEL_STAR = "LvP";
    static constexpr const char* KEY_OPTION_SOUND_BGM = "SoundBGM";
    static constexpr const char* KEY_OPTION_SOUND_EFFECT = "SoundEffect";
    static constexpr const char* KEY_DEVICE_ID = "Device";
    static constexpr const char* KEY_FIRST_PLAY = "FirstPlay";
    static constexpr const char* KEY_FIRST_LAUNCH_TICK = "FirstGameLaunchTick_2";
    static constexpr const char* KEY_LAST_LOGIN_DATE_TIME = "LastLoginDateTime";
    static constexpr const char* KEY_LAST_DAILY_BONUS = "LastDailyBonus";
    static constexpr const char* KEY_SESSION_START = "SessionStartDateTime";
    static constexpr const char* KEY_SESSION_END = "SessionEndDateTime";
    static constexpr const char* KEY_PAY_COUNT = "P_Count";
    static constexpr const char* KEY_PAY_TOTAL = "P_Total";
    static constexpr const char* KEY_PAY_DATE = "P_Date";
    static constexpr const char* KEY_PAY_DOUBLE_SHOP = "P_DoubleShop";
    static constexpr const char* KEY_LEVEL_STREAK_FAIL = "lastLevelStreakFailCount";

    // Level ids at and above this are not player levels; stored values beyond
    // it are damage and are not believed.
    static constexpr int kLevelIdLimit = 10000;

    std::array<int, kBoosterKindCount> BoosterCount{};  // by BoosterType
    int CurrentLevelNo = 1;         // the level to play next (the highest reached)
    bool AllLevelCleared = false;   // the last level has been won
    std::map<int, int> dicPlayedLevelScore;      // level -> best score
    std::map<int, int> dicPlayedLevelStarPoint;  // level -> best stars (1 to 3)
    bool IsOnSoundBGM = true;
    bool IsOnSoundEffect = true;
    bool IsFirstPlayer = true;
    bool IsFirstAppInstall = true;
    bool IsFirstSession = true;
    static inline int firstGameLaunchTick = 0;  // local-clock Unix seconds
    engine::DateTime lastLoginDateTime;
    engine::DateTime lastRecvDailyBonusDateTime;
    int PayCount = 0;
    float PayTotalDollar = 0;
    int LastPayUnixTimeStamp = 0;
    bool EnabledDoubleShopCoin = false;
    int lastLevelStreakFailCount = 0;
    static inline std::string deviceID;
    int addedStarCount = 0;
    // The booster order of the interface.
    std::vector<BoosterType> enableBoosterIndexes = {BoosterType::Hammer, BoosterType::CandyPack, BoosterType::HBomb,
                                                     BoosterType::VBomb, BoosterType::Shuffle};
    // A booster's item kind (7, 8, 17, 18) -> the shop item ids that grant it.
    std::map<int, std::vector<int>> dicBoosterItemList;
    int lastPlayedLevel = -1;
    bool IsNewMember = false;
    int adsCount = 0;
    bool IsIPad = false;

    PlayerDataManager();

    // Coins. Setting the balance reports it to analytics and does not save.
    int Coin() const { return coin_; }
    void Coin(int balance);
    void IncreaseCoin(int amount);
    void DecreaseCoin(int amount);  // no lower bound: callers check the balance
    void SetCoin(int balance);
    void SaveCoinData();

    // Boosters.
    void IncreaseBoosterData(BoosterType type, int increment, ItemEarnedBy earnedBy);
    void IncreaseBoosterData(ServerItemIndex item, int increment, ItemEarnedBy earnedBy);
    void UpdateBoosterData(BoosterType type, int count);
    void SaveBoosterData();
    int GetBoosterUiIndexesFromBoosterType(BoosterType type, bool needException) const;
    void CheatGetMoreBooster();

    // Rewards.
    void RewardServerItem(ServerItemIndex item, int count, ItemEarnedBy earnedBy, int levelId,
                          bool holdOnUpdateCoin);
    std::string GetRewardCountValue(ServerItemIndex item, int count) const;

    // Levels.
    void UpdateLevelScore(int levelId, int score, int stars);
    void SaveLocalScoreAndStarPoint();
    void SaveCurrentLevel();

    // Other values.
    void SaveOptionSound();
    void LoadLastDailyBonusDate();
    void SetDailyBonusReceived();
    void SetSessionStartDateTimeString();
    void SetSessionEndDateTimeString();
    std::string GetSessionStartDateTimeString() const;
    std::string GetSessionEndDateTimeString() const;
    void SavePayInfo();
    bool IsPayUser() const { return PayCount > 0; }
    static std::string GetDeviceID();
    std::string GetJsonSaveDataForBackup() const;

    // The start step's loading of the stored progress (without the tables).
    void LoadProgress();

protected:
    void OnStart() override;
    bool WantsUpdate() const override { return false; }

private:
    void LoadBoosterCounts();
    void LoadPayInfo();
    void LoadLevelData();
    void LoadLastLogin();
    void ApplySoundSwitches(bool stopEffects);
    void ReadLevelTable(const char* key, std::map<int, int>& table);
    int StoredLevelCount() const;

    int coin_ = 0;
};

}  // namespace game
