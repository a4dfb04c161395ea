/*
 * Checks the game-wide settings and start-up work of Context: ad capping and difficulty by level,
 * the once-per-run Init, the network test and a delayed callback. Inputs reach Context through
 * shared state such as stored preferences, the player's current level and the reminder setting, so
 * a test writes them before the call that reads them. Results are read back from the services Init
 * touches. Tables given to Context last until replaced, and a value that is not a table leaves the
 * previous one in force.
 */
#include "data/Context.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "services/FirebaseAnalytics.h"
#include "screens/MessageManager.h"
#include "services/NotificationController.h"
#include "services/SocialSdk.h"
#include "data/DataFixture.h"

namespace datatest {
namespace {

using engine::Prefs;
using game::Context;

class ContextTest : public DataFixture {
protected:
    // The level is not an argument of GetLevelCapping; it is read from the shared player data, so
    // it must be set first.
    int CappingAt(int level) {
        game::PlayerDataManager::Instance()->CurrentLevelNo = level;
        return Context::GetLevelCapping();
    }
    // The ordered type keeps keys as written. The plain json type sorts them, which would hide the
    // cases that are listed out of order.
    static nlohmann::ordered_json Ordered(const char* text) { return nlohmann::ordered_json::parse(text); }
    static std::vector<int> ScheduledHours() {
        std::vector<int> hours;
        for (const auto& r : game::NotificationController::Scheduled()) hours.push_back(r.delayHours);
        return hours;
    }
};

TEST_F(ContextTest, CappingWithoutATableIsThree) {
    EXPECT_EQ(CappingAt(1), 3);
    EXPECT_EQ(CappingAt(500), 3);
}

TEST_F(ContextTest, CappingTakesTheHighestThresholdReachedInAnyOrder) {
    struct Case {
        const char* table;
        int level;
        int capping;
    };
    // The entry with the highest threshold not above the level wins: at level 15 the keys 1 and 10
    // are reached but not 30, so the result is 2. With only key 5 and level 4 nothing is reached,
    // and the default 3 applies.
    const Case cases[] = {
        {R"({"1": 3, "10": 2, "30": 1})", 15, 2},
        {R"({"1": 3, "10": 2, "30": 1})", 40, 1},
        {R"({"5": 1})", 4, 3},
        {R"({"5": 1})", 5, 1},
        {R"({"40": 2, "1": 3})", 45, 2},  // listed out of order
        {R"({"40": 2, "1": 3})", 39, 3},
        {R"({"30": 1, "1": 3, "10": 2})", 15, 2},
        {R"({"x": 2})", 1, 2},            // a key that is no number means level 1
        {R"({"1": "two"})", 1, 3},        // a value that is no number means 3
        {R"({"1": "4"})", 1, 4},
    };
    for (const Case& c : cases) {
        Context::SetLevelCappingAd(Ordered(c.table));
        EXPECT_EQ(CappingAt(c.level), c.capping) << c.table << " at level " << c.level;
    }
    Context::SetLevelCappingAd(Ordered("[1, 2]"));  // not a table: kept as it was
    // The 4 comes from the last case above. It differs from the default 3, so it proves the table
    // was kept and not cleared.
    EXPECT_EQ(CappingAt(1), 4);
}

TEST_F(ContextTest, DifficultyTableLookups) {
    // Numeric text such as "2" is accepted. Unreadable text and a missing level both give 0.
    Context::SetLevelDifficult(nlohmann::json::parse(R"({"12": 3, "13": "2", "14": "many"})"));
    EXPECT_EQ(Context::GetDifficultLevel(12), 3);
    EXPECT_EQ(Context::GetDifficultLevel(13), 2);
    EXPECT_EQ(Context::GetDifficultLevel(14), 0);
    EXPECT_EQ(Context::GetDifficultLevel(15), 0);
    Context::SetLevelDifficult(nlohmann::json::array({1, 2}));  // not a table: kept as it was
    EXPECT_EQ(Context::GetDifficultLevel(12), 3);
}

TEST_F(ContextTest, InitRunsOncePerRun) {
    Prefs::SetInt("LocalGid", 8);
    Prefs::SetInt("CCC", 75);
    StartPlayer();
    Context::Init();
    EXPECT_TRUE(Context::isInit);
    EXPECT_EQ(game::SocialSdk::ActivationCount(), 1);
    EXPECT_EQ(ScheduledHours(), (std::vector<int>{24, 72, 120}));
    for (const auto& r : game::NotificationController::Scheduled()) {
        EXPECT_EQ(r.title, "Plumdrop");
        // Either message may be used for a reminder, so the test accepts both and fixes no order.
        EXPECT_TRUE(r.message == game::MessageManager::message[0] || r.message == game::MessageManager::message[1]);
    }
    // The reported level is one below the stored LocalGid of 8, while the coin count is passed on
    // unchanged as text.
    EXPECT_EQ(game::FirebaseAnalytics::GetUserProperty("max_level"), "7");
    EXPECT_EQ(game::FirebaseAnalytics::GetUserProperty("coin"), "75");

    // A second full Init would schedule from this new value, so the unchanged hours below prove
    // that it did nothing.
    game::DataManager::SetTimeLocalNoti("1");
    Context::Init();
    EXPECT_EQ(game::SocialSdk::ActivationCount(), 1);
    EXPECT_EQ(ScheduledHours(), (std::vector<int>{24, 72, 120}));
}

TEST_F(ContextTest, AnInitialisedSocialSdkIsOnlyToldOfTheStart) {
    game::SocialSdk::Init(nullptr);
    Context::Init();
    EXPECT_EQ(game::SocialSdk::ActivationCount(), 1);
}

TEST_F(ContextTest, ReminderHoursThatAreNoNumbersAreSkipped) {
    game::DataManager::SetTimeLocalNoti("6:soon:48:");
    engine::LogCapture log;
    Context::Init();
    EXPECT_EQ(ScheduledHours(), (std::vector<int>{6, 48}));
    // Splitting at the colons leaves two parts that are not numbers, "soon" and the empty text
    // after the last colon. Each logs one error and the valid hours around them are kept.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(ContextTest, FreeCoinCountStartsAgainOnlyOnANewDay) {
    struct Case {
        const char* lastClaim;
        bool reset;
    };
    const Case cases[] = {
        {"03/10/2026 8:15", false},  // earlier today
        {"03/09/2026 23:59", true},  // yesterday
        {"", true},                  // never claimed
        {"not a date", true},
        {"03/11/2026 1:00", false},  // ahead of the clock
    };
    for (const Case& c : cases) {
        // Lifts the once-per-run guard; otherwise only the first case would get any work out of
        // Init.
        Context::ResetRun();
        Prefs::SetString(Context::kLastFreeCoinKey, c.lastClaim);
        // Starts above zero so that a reset can be told from an untouched count.
        Prefs::SetInt(Context::kFreeCoinCountKey, 2);
        Context::Init();
        EXPECT_EQ(Prefs::GetInt(Context::kFreeCoinCountKey), c.reset ? 0 : 2) << c.lastClaim;
    }
}

TEST_F(ContextTest, OnlyALocalNetworkCountsAsNetwork) {
    engine::Platform::SetInternetReachability(engine::NetworkReachability::ViaLocalArea);
    EXPECT_TRUE(Context::HasNetwork());
    // A carrier connection also gives false, so HasNetwork does not answer whether the device is
    // online at all.
    engine::Platform::SetInternetReachability(engine::NetworkReachability::ViaCarrier);
    EXPECT_FALSE(Context::HasNetwork());
    engine::Platform::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(Context::HasNetwork());
}

TEST_F(ContextTest, CallbackRunsAfterRealTimeEvenWhenTheGameIsSlowed) {
    bool called = false;
    world->time().timeScale = 0.1f;
    world->scheduler().Start(Context::IECallback(0.5f, [&] { called = true; }), nullptr);
    Step(20);  // 0.4 s at 50 frames per second
    EXPECT_FALSE(called);
    // Now 26 frames, or 0.52 s of real time, have passed. Slowed game time stands at only about
    // 0.05 s, so a wait on scaled time would not have ended yet.
    Step(6);
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace datatest
