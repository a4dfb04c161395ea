/*
 * Follows the player's progress between memory, the preference store and other services. The start
 * step loads coins, boosters, levels, sound switches and dates, so tests that need stored values
 * write them before StartPlayer. Later changes update the fields, are stored, and are told to
 * listeners and analytics. Stars and scores are kept as JSON lists with one entry per level below
 * the current one. A relaunch starts again from the file alone, which shows what was really
 * flushed.
 */
#include "data/PlayerDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Context.h"
#include "data/ProgressEvents.h"
#include "data/ServerDataTable.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Sound.h"
#include "foundation/DateTimeText.h"
#include "screens/SceneControlManager.h"
#include "screens/UIManager.h"
#include "services/FirebaseAnalytics.h"
#include "data/DataFixture.h"

namespace datatest {
namespace {

using engine::Prefs;
using game::BoosterType;
using game::PlayerDataManager;
using game::ServerItemIndex;
using EarnedBy = game::ItemEarnedBy;

class PlayerDataManagerTest : public DataFixture {};

TEST_F(PlayerDataManagerTest, FreshInstallStartsWithTheDefaults) {
    PlayerDataManager* p = StartPlayer();
    EXPECT_EQ(p->Coin(), 0);
    EXPECT_EQ(p->BoosterCount, (std::array<int, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(p->CurrentLevelNo, 1);
    EXPECT_FALSE(p->AllLevelCleared);
    EXPECT_TRUE(p->IsOnSoundBGM);
    EXPECT_TRUE(p->IsOnSoundEffect);
    EXPECT_TRUE(p->IsFirstAppInstall);
    EXPECT_TRUE(p->IsFirstPlayer);
    EXPECT_TRUE(p->IsFirstSession);
    // The start step writes 0 once the first play is noted; the default of -1 would show that
    // nothing was written.
    EXPECT_EQ(Prefs::GetInt("FirstPlay", -1), 0);
    EXPECT_EQ(Prefs::GetString("LastLoginDateTime"), game::DateTimeText::ToDefaultText(kToday));
    EXPECT_EQ(PlayerDataManager::firstGameLaunchTick, static_cast<int>(kToday.ToUnixSeconds()));
    EXPECT_EQ(game::FirebaseAnalytics::GetUserProperty("coin"), "0");
}

TEST_F(PlayerDataManagerTest, ProgressSurvivesARelaunch) {
    PlayerDataManager* p = StartPlayer();  // the shipped options give 45 levels
    p->IncreaseCoin(250);
    p->UpdateBoosterData(BoosterType::HBomb, 7);
    // The levels are won in order because a win moves the player on when it is the current level:
    // 1, 2 and 3 in turn lead to 4.
    for (int level = 1; level <= 3; ++level) p->UpdateLevelScore(level, 1000 * level, level);
    p->PayCount = 2;
    p->PayTotalDollar = 5.98f;
    p->LastPayUnixTimeStamp = 1234;
    p->EnabledDoubleShopCoin = true;
    // The pay fields above are plain members, so they reach the store through this call and would
    // otherwise be lost on relaunch.
    p->SavePayInfo();
    // An hour passes so that the dates checked after the relaunch, still kToday, must come from
    // the store and not from the clock.
    clock->Advance(3600);

    Relaunch();
    // The relaunch replaces the world, so the manager is fetched anew instead of using the old
    // pointer.
    p = StartPlayer();
    EXPECT_EQ(p->Coin(), 250);
    EXPECT_EQ(p->BoosterCount[static_cast<size_t>(BoosterType::HBomb)], 7);
    EXPECT_EQ(p->CurrentLevelNo, 4);
    EXPECT_EQ(p->dicPlayedLevelStarPoint, (std::map<int, int>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(p->dicPlayedLevelScore, (std::map<int, int>{{1, 1000}, {2, 2000}, {3, 3000}}));
    EXPECT_EQ(p->PayCount, 2);
    EXPECT_FLOAT_EQ(p->PayTotalDollar, 5.98f);
    EXPECT_EQ(p->LastPayUnixTimeStamp, 1234);
    EXPECT_TRUE(p->EnabledDoubleShopCoin);
    EXPECT_FALSE(p->IsFirstAppInstall);
    EXPECT_FALSE(p->IsFirstPlayer);
    EXPECT_FALSE(p->IsFirstSession);
    EXPECT_EQ(p->lastLoginDateTime, kToday);
    EXPECT_EQ(PlayerDataManager::firstGameLaunchTick, static_cast<int>(kToday.ToUnixSeconds()));
}

TEST_F(PlayerDataManagerTest, WinningTheCurrentLevelAdvancesAndStoresOneEntryPerLevelBelowIt) {
    // LocalGid holds the current level, and the start step reads it, so it is set first.
    Prefs::SetInt("LocalGid", 5);
    PlayerDataManager* p = StartPlayer();
    p->UpdateLevelScore(5, 4200, 2);
    EXPECT_EQ(p->CurrentLevelNo, 6);
    // Position 0 is level 1. Levels 1 to 4 have no result and are padded with 0, which keeps level
    // 5 at position 4.
    EXPECT_EQ(Prefs::GetString("LvP"), "[0,0,0,0,2]");
    EXPECT_EQ(Prefs::GetString("LvS"), "[0,0,0,0,4200]");
    EXPECT_EQ(Prefs::GetInt("LocalGid"), 6);
    EXPECT_EQ(game::Context::MaxLevel, 6);
    // Two numbers move here: the context gets the new current level, 6, while analytics gets the
    // level just won, 5.
    EXPECT_EQ(game::FirebaseAnalytics::GetUserProperty("max_level"), "5");
}

TEST_F(PlayerDataManagerTest, AReplayNeverLowersTheBestStarsOrScore) {
    Prefs::SetInt("LocalGid", 6);
    Prefs::SetString("LvP", "[3,3,3,2,1]");
    Prefs::SetString("LvS", "[9000,9000,9000,5000,3000]");
    PlayerDataManager* p = StartPlayer();
    p->UpdateLevelScore(3, 1200, 1);  // worse on both counts
    p->UpdateLevelScore(4, 7000, 1);  // better score, fewer stars
    p->UpdateLevelScore(5, 100, 3);   // more stars, lower score
    EXPECT_EQ(p->CurrentLevelNo, 6);
    // Stars and score are compared separately. Level 3 keeps both, level 4 keeps 2 stars but takes
    // the 7000, and level 5 takes 3 stars but keeps its 3000.
    EXPECT_EQ(Prefs::GetString("LvP"), "[3,3,3,2,3]");
    EXPECT_EQ(Prefs::GetString("LvS"), "[9000,9000,9000,7000,3000]");
}

TEST_F(PlayerDataManagerTest, TheLastLevelsResultPersistsLikeEveryOther) {
    Prefs::SetInt("LocalGid", 3);
    Prefs::SetString("LvP", "[2,2]");
    Prefs::SetString("LvS", "[500,500]");
    PlayerDataManager* p = StartPlayer();
    // Set after StartPlayer, because the start step reads the option table and would overwrite it.
    game::ServerDataTable::MAX_LEVEL = 3;
    p->UpdateLevelScore(3, 800, 3);
    EXPECT_TRUE(p->AllLevelCleared);
    // There is no level 4 to move to, so the current level stays at 3 and the flag alone records
    // the win.
    EXPECT_EQ(p->CurrentLevelNo, 3);

    Relaunch();
    p = StartPlayer();
    EXPECT_TRUE(p->AllLevelCleared);
    EXPECT_EQ(p->CurrentLevelNo, 3);
    // Level 3 is not below the current level, so a list cut off there would lose this result.
    EXPECT_EQ(p->dicPlayedLevelStarPoint[3], 3);
    EXPECT_EQ(p->dicPlayedLevelScore[3], 800);
}

TEST_F(PlayerDataManagerTest, UnreadableStoredValuesReadAsDefaultsWithOneLineEach) {
    Prefs::SetString("LastLoginDateTime", "10.03.2026 12:00:00 nachm.");
    Prefs::SetString("LastDailyBonus", "garbage");
    Prefs::SetString("LvS", "[1,2,");
    // Valid JSON, but an object where a list is expected, so it counts as unreadable just like the
    // cut-off scores.
    Prefs::SetString("LvP", "{\"a\":1}");
    Prefs::SetInt("LocalGid", 3);
    Prefs::SetInt("CCC", 40);
    engine::LogCapture log;
    PlayerDataManager* p = StartPlayer();
    // The daily bonus date is loaded by its own call, not by the start step, and gives the fourth
    // of the error lines counted below.
    p->LoadLastDailyBonusDate();

    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("FennickGame PlayerDataManager."));
    EXPECT_TRUE(p->started());
    EXPECT_EQ(p->Coin(), 40);  // the rest of the progress is untouched
    // An unreadable login date still means the game has run before, so it must not pass for a
    // first install.
    EXPECT_FALSE(p->IsFirstAppInstall);
    EXPECT_EQ(p->lastLoginDateTime, kToday);
    // An unreadable bonus date reads as one day before now, 86400 seconds back.
    EXPECT_EQ(p->lastRecvDailyBonusDateTime, kToday.AddSeconds(-86400));
    // The stored level, 3, is still good, so levels 1 and 2 get entries of 0 even though both
    // lists were thrown away.
    EXPECT_EQ(p->dicPlayedLevelStarPoint, (std::map<int, int>{{1, 0}, {2, 0}}));
    EXPECT_EQ(p->dicPlayedLevelScore, (std::map<int, int>{{1, 0}, {2, 0}}));
    // The login time is rewritten in the game's own form.
    EXPECT_EQ(Prefs::GetString("LastLoginDateTime"), game::DateTimeText::ToDefaultText(kToday));
}

TEST_F(PlayerDataManagerTest, AStoredLevelOutOfRangeIsNotBelieved) {
    // Fits an int but lies far above the level limit. Loading makes an entry for each level below
    // the current one, so taking this number as it stands would mean close to two billion of them.
    Prefs::SetInt("LocalGid", 2000000000);
    engine::LogCapture log;
    PlayerDataManager* p = StartPlayer();
    EXPECT_EQ(p->CurrentLevelNo, PlayerDataManager::kLevelIdLimit - 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(PlayerDataManagerTest, CoinAndBoosterChangesAreFlushedAtOnce) {
    PlayerDataManager* p = StartPlayer();
    p->IncreaseCoin(100);
    p->DecreaseCoin(30);
    // This call sets the count and does not add to it; a negative value is stored as 0.
    p->UpdateBoosterData(BoosterType::Hammer, -4);
    // This one adds: the starting 1 and the 2 earned make the 3 expected under Booster_4.
    p->IncreaseBoosterData(ServerItemIndex::BoosterVBomb, 2, EarnedBy::Daily_Bonus);
    p->SetSessionStartDateTimeString();  // waits for the next flush

    // Dropping the memory and reading the file again leaves just what was flushed, so the session
    // start is gone.
    Prefs::Reset();
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("CCC"), 70);
    EXPECT_EQ(Prefs::GetInt("Booster_0", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Booster_4", -1), 3);
    EXPECT_FALSE(Prefs::HasKey("SessionStartDateTime"));
    EXPECT_EQ(game::FirebaseAnalytics::GetUserProperty("coin"), "70");
}

TEST_F(PlayerDataManagerTest, RewardsGrantOnlyCoinsAndTheFourBoardBoosters) {
    PlayerDataManager* p = StartPlayer();
    // Shuffle has a count like the other boosters but is not given as a reward, and 42 names no
    // item. Both calls must change nothing.
    p->RewardServerItem(ServerItemIndex::BoosterShuffle, 5, EarnedBy::Daily_Spin_Bonus, 1, false);
    p->RewardServerItem(static_cast<ServerItemIndex>(42), 5, EarnedBy::Daily_Spin_Bonus, 1, false);
    EXPECT_EQ(p->BoosterCount, (std::array<int, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(p->Coin(), 0);

    p->RewardServerItem(ServerItemIndex::Coin, 100, EarnedBy::Daily_Spin_Bonus, 1, true);
    p->RewardServerItem(ServerItemIndex::BoosterCandyPack, 2, EarnedBy::Daily_Spin_Bonus, 1, false);
    EXPECT_EQ(p->Coin(), 100);
    // The last argument of the coin reward asks for the shown balance to wait, and that request
    // ends up in this flag.
    EXPECT_TRUE(game::UIManager::holdOnUpdateCoin);
    EXPECT_EQ(p->BoosterCount[static_cast<size_t>(BoosterType::CandyPack)], 3);
    EXPECT_EQ(p->GetRewardCountValue(ServerItemIndex::Coin, 3), "x 3");
    // The flag is static and outlives the test, so it is put back for those that follow.
    game::UIManager::holdOnUpdateCoin = false;
}

// Listeners hear of each change once progress holds it, in the order made.
TEST_F(PlayerDataManagerTest, ProgressTellsItsListenersAfterTakingEachChange) {
    using game::ProgressEvents;
    // Started before the listeners are added, so that nothing sent during the start step ends up
    // in the list.
    PlayerDataManager* p = StartPlayer();
    std::vector<std::string> heard;
    const int earned = ProgressEvents::boostersEarned.Add([&](BoosterType kind, EarnedBy, int count, int before) {
        heard.push_back("earned " + std::to_string(static_cast<int>(kind)) + " +" + std::to_string(count) + " from " +
                        std::to_string(before));
    });
    const int changed = ProgressEvents::boosterCountsChanged.Add(
        [&] { heard.push_back("stored " + std::to_string(Prefs::GetInt("Booster_4", -1))); });
    const int rewarded = ProgressEvents::coinsRewarded.Add([&](const ProgressEvents::CoinReward& r) {
        heard.push_back("coins " + std::to_string(r.balanceBefore) + "+" + std::to_string(r.coinsEarned) + "=" +
                        std::to_string(r.balanceAfter) + " level " + std::to_string(r.levelId) +
                        (r.holdOnUpdateCoin ? " held" : ""));
    });
    const int passed =
        ProgressEvents::currentLevelPassed.Add([&](int level) { heard.push_back("passed " + std::to_string(level)); });

    p->IncreaseBoosterData(BoosterType::VBomb, 2, EarnedBy::Daily_Bonus);
    p->RewardServerItem(ServerItemIndex::Coin, 40, EarnedBy::Daily_Spin_Bonus, 3, true);
    p->UpdateLevelScore(1, 500, 2);
    p->UpdateLevelScore(1, 900, 3);  // a replay passes nothing new
    // The listeners hold references to locals of this test while the event lists are static, so
    // one left behind would write to a dead vector on a later change.
    ProgressEvents::boostersEarned.Remove(earned);
    ProgressEvents::boosterCountsChanged.Remove(changed);
    ProgressEvents::coinsRewarded.Remove(rewarded);
    ProgressEvents::currentLevelPassed.Remove(passed);
    game::UIManager::holdOnUpdateCoin = false;

    // Earning is told before the changed counts, with 1 as the count before. The coin reward
    // brings no booster event, and the replay of level 1 adds no second "passed 1".
    EXPECT_EQ(heard, (std::vector<std::string>{"earned 4 +2 from 1", "stored 3", "coins 0+40=40 level 3 held",
                                               "passed 1"}));
}

TEST_F(PlayerDataManagerTest, TheLevelEditorsSceneLoadsProgressButNoTables) {
    // The scene type has to be in place before the start step, which skips the tables for this
    // scene but still loads progress.
    game::SceneControlManager::Instance()->CurrentSceneType = game::SceneType::MapTool;
    Prefs::SetInt("CCC", 12);
    PlayerDataManager* player = StartPlayer();
    EXPECT_EQ(player->Coin(), 12);
    EXPECT_TRUE(game::ServerDataTable::Instance()->listLoadedTable.empty());
    EXPECT_EQ(game::ServerDataTable::MAX_LEVEL, 40);
}

TEST_F(PlayerDataManagerTest, BoosterBarPositions) {
    // No start step is run, so the positions do not depend on loaded progress.
    PlayerDataManager* p = PlayerDataManager::Instance();
    EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(BoosterType::Hammer, false), 0);
    EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(BoosterType::Shuffle, false), 4);
    // Max is not a booster on the bar, so it has no position and gives -1; with the flag set it
    // gives 0 instead.
    EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(BoosterType::Max, false), -1);
    EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(BoosterType::Max, true), 0);
}

TEST_F(PlayerDataManagerTest, SoundSwitchesReachTheSoundManager) {
    // Stored before the start step, which hands both switches to the sound manager.
    Prefs::SetInt("SoundBGM", 0);
    Prefs::SetInt("SoundEffect", 0);
    PlayerDataManager* p = StartPlayer();
    auto& sound = engine::SoundManager::Get();
    EXPECT_FALSE(sound.MusicEnabled());
    EXPECT_FALSE(sound.SfxEnabled());
    p->IsOnSoundEffect = true;
    // Changing the field alone is not enough: this call stores the switches and passes them on.
    // Music was left off, so its stored 0 must survive.
    p->SaveOptionSound();
    EXPECT_TRUE(sound.SfxEnabled());
    EXPECT_EQ(Prefs::GetInt("SoundEffect"), 1);
    EXPECT_EQ(Prefs::GetInt("SoundBGM"), 0);
}

TEST_F(PlayerDataManagerTest, DeviceIdIsStoredOnceAndThenReused) {
    engine::Platform::SetDeviceUniqueIdentifier("first-device");
    EXPECT_EQ(PlayerDataManager::GetDeviceID(), "first-device");
    EXPECT_EQ(Prefs::GetString("Device"), "first-device");
    // Clears the copy in memory, so the second lookup has to choose between the stored id and the
    // platform's new one. The stored id wins, which keeps a device's identity steady.
    PlayerDataManager::deviceID.clear();
    engine::Platform::SetDeviceUniqueIdentifier("other-device");
    EXPECT_EQ(PlayerDataManager::GetDeviceID(), "first-device");
}

}  // namespace
}  // namespace datatest
