/*
 * Exercises settings that live in the preference store. Getters fall back to built-in defaults
 * while nothing is stored, and setters write under fixed key names. Some setters also flush to the
 * file, while others leave the value in memory until a later flush; resetting the store and
 * loading it again tells the two apart.
 */
#include "data/DataManager.h"

#include <gtest/gtest.h>

#include "data/LocalDataString.h"
#include "engine/Prefs.h"
#include "data/DataFixture.h"

namespace datatest {
namespace {

using engine::Prefs;
using game::DataManager;

class DataManagerTest : public DataFixture {};

TEST_F(DataManagerTest, DefaultsHoldUntilAValueIsWritten) {
    EXPECT_FLOAT_EQ(DataManager::DelayAd(), 2.f);
    EXPECT_FLOAT_EQ(DataManager::TimeCappingAd(), 120.f);
    EXPECT_FLOAT_EQ(DataManager::TimeCappingSpin(), 300.f);
    EXPECT_EQ(DataManager::ShowBannerIngame(), 1);
    EXPECT_EQ(DataManager::NumberMoveShowItem(), 5);
    EXPECT_EQ(DataManager::LimitCoin(), 3);
    EXPECT_EQ(DataManager::NumberReviveAd(), 2);
    EXPECT_EQ(DataManager::VersionConfig(), "1");
    EXPECT_EQ(DataManager::TimeLocalNoti(), "24:72:120");
    EXPECT_EQ(DataManager::LevelCappingVideo(), "");

    DataManager::SetTimeCappingAd(45.5f);
    DataManager::SetLimitCoin(7);
    // Reading the raw key pins its name: under a renamed key, values already stored on a device
    // would no longer be found.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("AD_CAPPING_TIME"), 45.5f);
    EXPECT_EQ(Prefs::GetInt("LIMIT_COIN"), 7);
}

TEST_F(DataManagerTest, FirstTimePlayIsStoredInverted) {
    EXPECT_TRUE(DataManager::IsFirstTimePlay());
    DataManager::SetIsFirstTimePlay(false);
    // The stored number means that the first play is over, so false is kept as 1. The default of
    // -1 tells a missing entry from a stored 0.
    EXPECT_EQ(Prefs::GetInt("FIRST_TIME_PLAY", -1), 1);
    EXPECT_FALSE(DataManager::IsFirstTimePlay());
    DataManager::SetIsFirstTimePlay(true);
    EXPECT_EQ(Prefs::GetInt("FIRST_TIME_PLAY", -1), 0);
}

TEST_F(DataManagerTest, OnlyTheFlushingSettersReachTheFileAtOnce) {
    DataManager::SetShowBannerIngame(0);
    DataManager::SetAppPromotionData("[{\"app\":1}]");
    DataManager::SetDelayAd(9.f);
    // Reset drops what is in memory and Load brings back what reached the file, so the unflushed
    // delay of 9 is lost and its default of 2 returns.
    Prefs::Reset();
    Prefs::Load();
    EXPECT_EQ(DataManager::ShowBannerIngame(), 0);
    EXPECT_EQ(DataManager::AppPromotionData(), "[{\"app\":1}]");
    EXPECT_FLOAT_EQ(DataManager::DelayAd(), 2.f);
}

TEST_F(DataManagerTest, PreferenceKeyTable) {
    using Index = game::LocalDataString::StringIndex;
    EXPECT_EQ(game::LocalDataString::GetString(Index::OCCTokenCount), "OCC_TokenCount");
    EXPECT_EQ(game::LocalDataString::GetString(Index::IsDecreasingLife), "IsDecreasingLife");
    EXPECT_EQ(game::LocalDataString::GetString(Index::LastResetQuestCountTime), "LastResetQuestCountTime");
    // An index without a name gives empty text.
    EXPECT_EQ(game::LocalDataString::GetString(static_cast<Index>(27)), "");
}

}  // namespace
}  // namespace datatest
