/*
 * Covers the move to the lobby, which stamps the login time and session start and remembers the
 * scene being left, and the start step in the level editor's scene. Both depend on the current
 * scene type, which each test sets before acting.
 */
#include "data/GameDataLoadManager.h"

#include <gtest/gtest.h>

#include "data/LocalDataString.h"
#include "data/PlayerDataManager.h"
#include "engine/Prefs.h"
#include "foundation/DateTimeText.h"
#include "screens/SceneControlManager.h"
#include "data/DataFixture.h"

namespace datatest {
namespace {

using engine::Prefs;
using game::GameDataLoadManager;

class GameDataLoadManagerTest : public DataFixture {};

TEST_F(GameDataLoadManagerTest, MovingToTheLobbyRecordsTheLoginAndThePlayPeriod) {
    // A login one day back, 86400 seconds, lets the check below tell a fresh stamp from a leftover
    // one.
    Prefs::SetInt(GameDataLoadManager::kLastLoginTimeKey, static_cast<int>(kToday.AddSeconds(-86400).ToUnixSeconds()));
    game::SceneControlManager::Instance()->CurrentSceneType = game::SceneType::FirstLoad;
    GameDataLoadManager::Instance()->MoveToLobbyScene();
    EXPECT_EQ(Prefs::GetInt(GameDataLoadManager::kLastLoginTimeKey), static_cast<int>(kToday.ToUnixSeconds()));
    EXPECT_EQ(game::PlayerDataManager::Instance()->GetSessionStartDateTimeString(),
              game::DateTimeText::ToDefaultText(kToday));
    EXPECT_EQ(game::SceneControlManager::Instance()->OldSceneType, game::SceneType::FirstLoad);
}

TEST_F(GameDataLoadManagerTest, TheLevelEditorsSceneLoadsProgressButNoTables) {
    // Set before StartPlayer, because the start step looks at the scene type when it decides
    // whether to read the tables.
    game::SceneControlManager::Instance()->CurrentSceneType = game::SceneType::MapTool;
    Prefs::SetInt("CCC", 12);
    game::PlayerDataManager* player = StartPlayer();
    EXPECT_EQ(player->Coin(), 12);
    EXPECT_TRUE(game::ServerDataTable::Instance()->listLoadedTable.empty());
    // Still the fixture's 40; reading the shipped option table would have replaced it.
    EXPECT_EQ(game::ServerDataTable::MAX_LEVEL, 40);
}

TEST_F(GameDataLoadManagerTest, PreferenceKeyTable) {
    using Index = game::LocalDataString::StringIndex;
    EXPECT_EQ(game::LocalDataString::GetString(Index::OCCTokenCount), "OCC_TokenCount");
    EXPECT_EQ(game::LocalDataString::GetString(Index::IsDecreasingLife), "IsDecreasingLife");
    EXPECT_EQ(game::LocalDataString::GetString(Index::LastResetQuestCountTime), "LastResetQuestCountTime");
    // 27 has no key name, and the lookup answers with empty text.
    EXPECT_EQ(game::LocalDataString::GetString(static_cast<Index>(27)), "");
}

}  // namespace
}  // namespace datatest
