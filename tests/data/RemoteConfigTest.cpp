// The start-up's remote configuration: the fetch Context::Init starts, and
// the copy step that writes the settings when it ends.
#include "services/RemoteConfigController.h"

#include <gtest/gtest.h>

#include <string>

#include "data/Context.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "sdk/RemoteConfig.h"
#include "services/FirebaseAnalytics.h"
#include "data/DataFixture.h"

namespace datatest {
namespace {

using game::Context;
using game::DataManager;

// The service object is one shared instance, so a reachable flag or served values set by one case
// would still be there for the next. The reset therefore stands on both sides of a case: after the
// base set-up and before the base tear-down, in mirrored order.
class RemoteConfigTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        sdk::RemoteConfig::Instance().Reset();
    }
    void TearDown() override {
        sdk::RemoteConfig::Instance().Reset();
        DataFixture::TearDown();
    }
    // The start-up's fetch and the frame in which it ends.
    void FetchAtStart() {
        StartPlayer();
        Context::Init();
        // Init leaves the settings untouched; the copy step runs in this frame, so without it a
        // case would read the values from before the fetch.
        Step();
    }
    // Counts log lines whose whole text equals the given one; a line that merely contains it adds
    // nothing. Each comparison is a bool and adds 0 or 1.
    static int Lines(const engine::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& line : log.Lines()) n += line.text == text;
        return n;
    }
};

}  // namespace

// No service here: the fetch fails and every setting takes its copy default.
TEST_F(RemoteConfigTest, AFirstRunWithoutTheServiceWritesTheCopyDefaults) {
    engine::LogCapture log;
    StartPlayer();
    Context::Init();
    // The request is already made when Init returns, so its count and cache expiry can be checked
    // before any frame has run.
    EXPECT_EQ(sdk::RemoteConfig::Instance().fetchCount, 1);
    EXPECT_EQ(sdk::RemoteConfig::Instance().lastCacheExpiry, 60);
    EXPECT_EQ(DataManager::PercentShowStart(), 0);  // before the copy step
    Step();
    // Exact comparison with a float is sound here: 0.75, like the 0.5 and 0.25 of the later cases,
    // has an exact binary form.
    EXPECT_EQ(DataManager::PercentShowStart(), 0.75f);
    EXPECT_EQ(DataManager::PercentShowCross(), 0.75f);
    EXPECT_EQ(DataManager::DelayFullBanner(), 15);
    EXPECT_EQ(DataManager::ShowCross(), 0);
    EXPECT_EQ(DataManager::TimeCappingAd(), 120);
    EXPECT_EQ(DataManager::LevelCappingVideo(), "");
    EXPECT_EQ(DataManager::LevelDifficultBonus(), "");
    EXPECT_EQ(DataManager::TimeCappingSpin(), 300);
    EXPECT_EQ(DataManager::TypeShowInter(), 0);
    EXPECT_EQ(DataManager::ShowBannerIngame(), 1);
    EXPECT_EQ(DataManager::NumberMoveShowItem(), 5);
    EXPECT_EQ(DataManager::NumberCoinFree(), 5);
    EXPECT_EQ(DataManager::LimitCoin(), 3);
    EXPECT_EQ(DataManager::VersionConfig(), "1");
    EXPECT_EQ(DataManager::DelayAd(), 2);
    EXPECT_EQ(DataManager::NumberReviveAd(), 2);
    // The promotion has no copy default. Asking for the key itself tells "not written" apart from
    // an empty text that was stored.
    EXPECT_FALSE(engine::Prefs::HasKey("APP_PROMOTION"));
    for (const char* key : {"LevelCappingVideo", "LevelDifficultBonus", "VersionConfig", "AppPromotion"})
        EXPECT_EQ(Lines(log, std::string("NO Key:") + key), 1) << key;
    EXPECT_EQ(Lines(log, "Active"), 0);
    EXPECT_EQ(game::FirebaseAnalytics::GetUserProperty("version_config"), "1");
}

TEST_F(RemoteConfigTest, ServedValuesReachTheSettingsAndTheTables) {
    sdk::RemoteConfig& service = sdk::RemoteConfig::Instance();
    service.reachable = true;
    // The values come as text in mixed shapes: " 1 " has blanks to trim, and the capping table
    // gives one count as the number 3 and the other as the text "2". Both forms must be read.
    service.served = {{"PercentShowStart", "0.5"},  {"ShowCross", " 1 "},  {"TypeShowInter", "3"},
                      {"LevelCappingVideo", R"({"1": 3, "40": "2"})"},  {"LevelDifficultBonus", R"({"12": 3})"},
                      {"VersionConfig", "7"},       {"NumberReviveAd", "4"}, {"AppPromotion", "[]"}};
    // A stored 5 and a served 3 both differ from the expected 0, so the check below proves that
    // the copy overwrites this setting and ignores the service.
    DataManager::SetTypeShowInter(5);
    engine::LogCapture log;
    FetchAtStart();
    EXPECT_EQ(Lines(log, "Active"), 1);
    EXPECT_EQ(DataManager::PercentShowStart(), 0.5f);
    EXPECT_EQ(DataManager::PercentShowCross(), 0.75f);  // not served: its copy default
    EXPECT_EQ(DataManager::ShowCross(), 1);
    EXPECT_EQ(DataManager::TypeShowInter(), 0);  // whatever the service holds
    EXPECT_EQ(DataManager::NumberReviveAd(), 4);
    EXPECT_EQ(game::FirebaseAnalytics::GetUserProperty("version_config"), "7");
    // The table's keys are the levels from which a value holds: 39 still falls under "1" and gives
    // 3, while 40 reaches the next key and gives 2.
    game::PlayerDataManager::Instance()->CurrentLevelNo = 39;
    EXPECT_EQ(Context::GetLevelCapping(), 3);
    game::PlayerDataManager::Instance()->CurrentLevelNo = 40;
    EXPECT_EQ(Context::GetLevelCapping(), 2);
    EXPECT_EQ(Context::GetDifficultLevel(12), 3);
    EXPECT_EQ(DataManager::AppPromotionData(), "[]");
}

// A number key that is no number ends the copy there; the tables and the
// settings after it keep what was stored, and so does an earlier promotion.
TEST_F(RemoteConfigTest, ANumberThatIsNoNumberEndsTheCopyAtItsKey) {
    sdk::RemoteConfig& service = sdk::RemoteConfig::Instance();
    service.reachable = true;
    service.served = {{"PercentShowStart", "0.25"}, {"ShowCross", "yes"}, {"LevelDifficultBonus", R"({"12": 3})"}};
    // 99 and 7 differ from the copy defaults 120 and 3, so a copy that ran on past ShowCross would
    // show in them. DelayFullBanner comes before that key and still gets its default 15.
    DataManager::SetTimeCappingAd(99);
    DataManager::SetLimitCoin(7);
    DataManager::SetAppPromotionData("[{\"kept\": 1}]");
    engine::LogCapture log;
    FetchAtStart();
    EXPECT_EQ(DataManager::PercentShowStart(), 0.25f);
    EXPECT_EQ(DataManager::DelayFullBanner(), 15);
    EXPECT_EQ(DataManager::TimeCappingAd(), 99);
    EXPECT_EQ(DataManager::LimitCoin(), 7);
    // The served table would give 3 for level 12; 0 shows that the copy ended before reaching it.
    EXPECT_EQ(Context::GetDifficultLevel(12), 0);
    EXPECT_EQ(DataManager::AppPromotionData(), "[{\"kept\": 1}]");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace datatest
