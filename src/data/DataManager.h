#pragma once
// Tunables kept in the preference store, mostly advertising pacing. Remote
// configuration writes them; the screens, level play and the ad manager read
// them. Each getter reads the store with the default given here, each setter
// writes it; the setters marked "flushes" also write the store to disk at
// once. Values live across runs: the last fetched remote values hold until
// the next fetch, the defaults until the first.
#include <string>
#include <string_view>

namespace game {

class DataManager {
public:
    // Read by the game.
    static float DelayAd();                  // "DELAY_AD", seconds, 2
    static void SetDelayAd(float v);
    static float DelayFullBanner();          // "DELAY_FULLBANNER", 5
    static void SetDelayFullBanner(float v);
    static float PercentShowStart();         // "PERCENT_SHOW_START", 0
    static void SetPercentShowStart(float v);
    static float PercentShowCross();         // "PERCENT_SHOW_CROSS", 0
    static void SetPercentShowCross(float v);
    static int ShowCross();                  // "SHOW_CROSS", 0
    static void SetShowCross(int v);
    static float TimeCappingAd();            // "AD_CAPPING_TIME", seconds, 120
    static void SetTimeCappingAd(float v);
    static std::string LevelCappingVideo();  // "AD_CAPPING_LEVEL", JSON object text, empty
    static void SetLevelCappingVideo(std::string_view v);
    static std::string LevelDifficultBonus();  // "LEVEL_DIFFICULT", JSON object text, empty
    static void SetLevelDifficultBonus(std::string_view v);
    static float TimeCappingSpin();          // "SPIN_CAPPING_TIME", seconds, 300
    static void SetTimeCappingSpin(float v);
    static int TypeShowInter();              // "TYPE_SHOW_INTER", 0
    static void SetTypeShowInter(int v);
    static int ShowBannerIngame();           // "ShowBannerIngame", 1 = on, 1; flushes
    static void SetShowBannerIngame(int v);
    static int NumberMoveShowItem();         // "LEVEL_SHOW_ITEM_FREE", 5
    static void SetNumberMoveShowItem(int v);
    static int NumberCoinFree();             // "NUMBER_COIN_FREE", 5
    static void SetNumberCoinFree(int v);
    static int LimitCoin();                  // "LIMIT_COIN", 3
    static void SetLimitCoin(int v);
    static std::string VersionConfig();      // "VERSION_CONFIG", "1"
    static void SetVersionConfig(std::string_view v);
    static int NumberReviveAd();             // "NUMBER_REVIVE_AD", 2
    static void SetNumberReviveAd(int v);
    static std::string AppPromotionData();   // "APP_PROMOTION", empty; flushes
    static void SetAppPromotionData(std::string_view v);
    static int DestroyBannerOnRequest();     // "DESTROY_BANNER_REQUEST", 0
    static void SetDestroyBannerOnRequest(int v);
    // "FIRST_TIME_PLAY", stored inverted: 0 (also when absent) reads true.
    static bool IsFirstTimePlay();
    static void SetIsFirstTimePlay(bool v);
    static std::string TimeLocalNoti();      // "TimeLocalNoti", hours joined by ":", "24:72:120"
    static void SetTimeLocalNoti(std::string_view v);

    // Kept for the remote configuration's keys; nothing in the game reads them.
    static int AdChildren();                 // "AD_CHILDREN", 1
    static void SetAdChildren(int v);
    static float DelayFullBannerStart();     // "DELAY_FULLBANNER_START", 3
    static void SetDelayFullBannerStart(float v);
    static int NumberRevive();               // "REVIVE", 2; flushes
    static void SetNumberRevive(int v);
    static int NumberBoost();                // "BOOST", 1; flushes
    static void SetNumberBoost(int v);
    static float SpeedUp();                  // "SPEED_UP", 0.2
    static void SetSpeedUp(float v);
    static std::string Message();            // "MESSAGE"
    static void SetMessage(std::string_view v);
    static std::string UserName();           // "USER_NAME", empty; flushes
    static void SetUserName(std::string_view v);
    static int TimeNoti();                   // "TIME_NOTI", 24; flushes
    static void SetTimeNoti(int v);
    static int ShowAd();                     // "ShowAd", 1; flushes
    static void SetShowAd(int v);
    static int FreeRevive();                 // "FreeRevive", 0; flushes
    static void SetFreeRevive(int v);
    static int ShowBoost();                  // "ShowBoost", 1; flushes
    static void SetShowBoost(int v);
    static int ShowAdAtStart();              // "SHOW_FULLBANNER_START", 0; flushes
    static void SetShowAdAtStart(int v);
    static int ShowCrossIngame();            // "SHOW_CROSS_INGAME", 0
    static void SetShowCrossIngame(int v);
    static int NumberPlay();                 // "NUMBER_PLAY", 0
    static void SetNumberPlay(int v);
    static bool CanShowRate();               // "SHOW_RATE", stored inverted like IsFirstTimePlay
    static void SetCanShowRate(bool v);
    static std::string AdmobBanner();        // ad unit ids, defaults are the game's units
    static void SetAdmobBanner(std::string_view v);
    static std::string AdmobBannerIngame();
    static void SetAdmobBannerIngame(std::string_view v);
    static std::string AdmobFullBanner();
    static void SetAdmobFullBanner(std::string_view v);
    static std::string AdmobVideo();
    static void SetAdmobVideo(std::string_view v);
    static std::string AdmobVideo2();
    static void SetAdmobVideo2(std::string_view v);
    static int TypeBoost();                  // "TypeBoost", 0
    static void SetTypeBoost(int v);
    static int MaxRevive();                  // "MaxRevive", 2
    static void SetMaxRevive(int v);
    static bool ShowAdQuit();                // "ShowAdQuit", true only when the stored integer is 1
    static void SetShowAdQuit(bool v);
    static std::string VideoNetworkGameId();  // the video-ad network's game id
    static void SetVideoNetworkGameId(std::string_view v);
    static int VideoNetworkEnable();         // its on/off switch, 0
    static void SetVideoNetworkEnable(int v);
};

}  // namespace game
