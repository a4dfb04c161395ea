/*
 * Defines the getter and setter of each tunable as thin wrappers over the preference store.
 * Nothing is cached: a getter reads the store on every call, so a value set anywhere is seen by
 * the next read. Macros generate the plain pairs from a table of name, key and default, while the
 * yes/no settings are written out below it because they convert between bool and the stored
 * integer.
 */
#include "data/DataManager.h"

#include "data/GameEnums.h"
#include "engine/Prefs.h"

namespace game {
namespace {

using engine::Prefs;

// Save writes the store as a whole, so values set earlier without a flush go to disk along with
// this one.
void SetFlushedInt(const char* key, int v) {
    Prefs::SetInt(key, v);
    Prefs::Save();
}

void SetFlushedString(const char* key, std::string_view v) {
    Prefs::SetString(key, v);
    Prefs::Save();
}

// Stored as 0 for true so that a missing key reads true.
bool GetInvertedBool(const char* key) { return Prefs::GetInt(key, 0) == 0; }
// Setting false stores 1, the value that GetInvertedBool reads as false; the two must be changed
// together.
void SetInvertedBool(const char* key, bool v) { Prefs::SetInt(key, v ? 0 : 1); }

constexpr const char* kShowBannerIngame = "ShowBannerIngame";
constexpr const char* kTimeLocalNoti = "TimeLocalNoti";

}  // namespace

// Name is pasted into both definitions: DelayAd yields DelayAd() and SetDelayAd(). Giving the key
// once keeps reader and writer on the same entry.
#define FLOAT_SETTING(Name, key, def)                          \
    float DataManager::Name() { return Prefs::GetFloat(key, def); } \
    void DataManager::Set##Name(float v) { Prefs::SetFloat(key, v); }
#define INT_SETTING(Name, key, def)                          \
    int DataManager::Name() { return Prefs::GetInt(key, def); } \
    void DataManager::Set##Name(int v) { Prefs::SetInt(key, v); }
// The getter is the same as in INT_SETTING; only the setter differs, by saving at once.
#define FLUSHED_INT_SETTING(Name, key, def)                  \
    int DataManager::Name() { return Prefs::GetInt(key, def); } \
    void DataManager::Set##Name(int v) { SetFlushedInt(key, v); }
// The getter returns a string of its own, so the caller may keep it after the setting changes.
#define TEXT_SETTING(Name, key, def)                                    \
    std::string DataManager::Name() { return Prefs::GetString(key, def); } \
    void DataManager::Set##Name(std::string_view v) { Prefs::SetString(key, v); }
#define FLUSHED_TEXT_SETTING(Name, key, def)                            \
    std::string DataManager::Name() { return Prefs::GetString(key, def); } \
    void DataManager::Set##Name(std::string_view v) { SetFlushedString(key, v); }

// Each row needs a matching pair of declarations in the header, whose comments repeat most of the
// keys and defaults and must be kept in step. A default is handed over at each read and not
// stored, so changing one here also changes what players without a stored value get. Renaming a
// key leaves the value stored under the old one unread, and the setting falls back to its default.
FLOAT_SETTING(DelayAd, GameEnums::DELAY_AD, 2.f)
FLOAT_SETTING(DelayFullBanner, GameEnums::DELAY_FULLBANNER, 5.f)
FLOAT_SETTING(PercentShowStart, GameEnums::PERCENT_SHOW_START, 0.f)
FLOAT_SETTING(PercentShowCross, GameEnums::PERCENT_SHOW_CROSS, 0.f)
INT_SETTING(ShowCross, GameEnums::SHOW_CROSS, 0)
FLOAT_SETTING(TimeCappingAd, GameEnums::AD_CAPPING_TIME, 120.f)
TEXT_SETTING(LevelCappingVideo, GameEnums::AD_CAPPING_LEVEL, "")
TEXT_SETTING(LevelDifficultBonus, GameEnums::LEVEL_DIFFICULT, "")
FLOAT_SETTING(TimeCappingSpin, GameEnums::SPIN_CAPPING_TIME, 300.f)
INT_SETTING(TypeShowInter, GameEnums::TYPE_SHOW_INTER, 0)
FLUSHED_INT_SETTING(ShowBannerIngame, kShowBannerIngame, 1)
INT_SETTING(NumberMoveShowItem, GameEnums::LEVEL_SHOW_ITEM_FREE, 5)
INT_SETTING(NumberCoinFree, GameEnums::NUMBER_COIN_FREE, 5)
INT_SETTING(LimitCoin, GameEnums::LIMIT_COIN, 3)
TEXT_SETTING(VersionConfig, GameEnums::VERSION_CONFIG, "1")
INT_SETTING(NumberReviveAd, GameEnums::NUMBER_REVIVE_AD, 2)
FLUSHED_TEXT_SETTING(AppPromotionData, GameEnums::APP_PROMOTION, "")
INT_SETTING(DestroyBannerOnRequest, GameEnums::DESTROY_BANNER_REQUEST, 0)
TEXT_SETTING(TimeLocalNoti, kTimeLocalNoti, "24:72:120")

INT_SETTING(AdChildren, GameEnums::AD_CHILDREN, 1)
FLOAT_SETTING(DelayFullBannerStart, GameEnums::DELAY_FULLBANNER_START, 3.f)
FLUSHED_INT_SETTING(NumberRevive, GameEnums::REVIVE, 2)
FLUSHED_INT_SETTING(NumberBoost, GameEnums::BOOST, 1)
FLOAT_SETTING(SpeedUp, GameEnums::SPEED_UP, 0.2f)
TEXT_SETTING(Message, GameEnums::MESSAGE, "Come back and Play Pelmo ZUNO now!")
FLUSHED_TEXT_SETTING(UserName, GameEnums::USER_NAME, "")
FLUSHED_INT_SETTING(TimeNoti, GameEnums::TIME_NOTI, 24)
FLUSHED_INT_SETTING(ShowAd, "ShowAd", 1)
FLUSHED_INT_SETTING(FreeRevive, "FreeRevive", 0)
FLUSHED_INT_SETTING(ShowBoost, "ShowBoost", 1)
FLUSHED_INT_SETTING(ShowAdAtStart, GameEnums::SHOW_FULLBANNER_START, 0)
INT_SETTING(ShowCrossIngame, GameEnums::SHOW_CROSS_INGAME, 0)
INT_SETTING(NumberPlay, GameEnums::NUMBER_PLAY, 0)
TEXT_SETTING(AdmobBanner, GameEnums::ADMOB_BANNER, "plumdrop-banner")
TEXT_SETTING(AdmobBannerIngame, GameEnums::ADMOB_BANNER_INGAME, "plumdrop-banner-ingame")
TEXT_SETTING(AdmobFullBanner, GameEnums::ADMOB_FULL_BANNER, "plumdrop-interstitial")
TEXT_SETTING(AdmobVideo, GameEnums::ADMOB_VIDEO, "plumdrop-rewarded")
TEXT_SETTING(AdmobVideo2, GameEnums::ADMOB_VIDEO2, "plumdrop-rewarded-2")
INT_SETTING(TypeBoost, "TypeBoost", 0)
INT_SETTING(MaxRevive, "MaxRevive", 2)
TEXT_SETTING(VideoNetworkGameId, GameEnums::VIDEO_NETWORK_GAME_ID, "plumdrop-video")
INT_SETTING(VideoNetworkEnable, GameEnums::VIDEO_NETWORK_ENABLE, 0)

#undef FLOAT_SETTING
#undef INT_SETTING
#undef FLUSHED_INT_SETTING
#undef TEXT_SETTING
#undef FLUSHED_TEXT_SETTING

bool DataManager::IsFirstTimePlay() { return GetInvertedBool(GameEnums::FIRST_TIME_PLAY); }
// After SetIsFirstTimePlay(false) the store holds 1 and the getter reads false from then on. This
// setter does not flush.
void DataManager::SetIsFirstTimePlay(bool v) { SetInvertedBool(GameEnums::FIRST_TIME_PLAY, v); }
bool DataManager::CanShowRate() { return GetInvertedBool(GameEnums::SHOW_RATE); }
void DataManager::SetCanShowRate(bool v) { SetInvertedBool(GameEnums::SHOW_RATE, v); }
// Not inverted, unlike the two settings above: an absent key reads as 0 and so gives false.
bool DataManager::ShowAdQuit() { return Prefs::GetInt("ShowAdQuit", 0) == 1; }
void DataManager::SetShowAdQuit(bool v) { Prefs::SetInt("ShowAdQuit", v ? 1 : 0); }

}  // namespace game
