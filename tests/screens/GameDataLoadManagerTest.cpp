/*
 * Stores a login from the day before, marks the current scene as the first load, moves to the
 * lobby, and checks that the stored login time, the session start text and the old scene type all
 * reflect the move.
 */
#include "screens/GameDataLoadManager.h"

#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/PlayerDataManager.h"
#include "engine/Prefs.h"
#include "foundation/DateTimeText.h"
#include "screens/SceneControlManager.h"

namespace datatest {
namespace {

using engine::Prefs;
using game::GameDataLoadManager;

class GameDataLoadManagerTest : public DataFixture {};

TEST_F(GameDataLoadManagerTest, MovingToTheLobbyRecordsTheLoginAndThePlayPeriod) {
    // 86400 seconds is one day, so the check against kToday below can hold only if the move writes
    // this key again.
    Prefs::SetInt(GameDataLoadManager::kLastLoginTimeKey, static_cast<int>(kToday.AddSeconds(-86400).ToUnixSeconds()));
    game::SceneControlManager::Instance()->CurrentSceneType = game::SceneType::FirstLoad;
    GameDataLoadManager::Instance()->MoveToLobbyScene();
    EXPECT_EQ(Prefs::GetInt(GameDataLoadManager::kLastLoginTimeKey), static_cast<int>(kToday.ToUnixSeconds()));
    EXPECT_EQ(game::PlayerDataManager::Instance()->GetSessionStartDateTimeString(),
              game::DateTimeText::ToDefaultText(kToday));
    EXPECT_EQ(game::SceneControlManager::Instance()->OldSceneType, game::SceneType::FirstLoad);
}

}  // namespace
}  // namespace datatest
