/*
 * Compares the stored login time with the clock, reports a new day, stores the new time and opens
 * the lobby. Services without an instance are skipped.
 */
#include "screens/GameDataLoadManager.h"

#include "data/PlayerDataManager.h"
#include "engine/Clock.h"
#include "engine/Prefs.h"
#include "foundation/Utils.h"
#include "screens/SceneControlManager.h"
#include "screens/UIManager.h"
#include "services/AppEventManager.h"

namespace game {
namespace {

// Calendar days count, not hours: 23:59 to 00:01 is a new day, while a clock set back is not.
bool OnEarlierDay(const engine::DateTime& earlier, const engine::DateTime& now) {
    if (!(earlier < now)) return false;
    return earlier.year != now.year || earlier.month != now.month || earlier.day != now.day;
}

}  // namespace

void GameDataLoadManager::MoveToLobbyScene() {
    const engine::DateTime now = engine::Clock::Current().Now();
    // The old time is read before it is overwritten below; 0 means none is stored, so a first
    // start sends no event.
    const int lastLogin = engine::Prefs::GetInt(kLastLoginTimeKey, 0);
    if (lastLogin > 0 && OnEarlierDay(engine::DateTime::FromUnixSeconds(lastLogin), now))
        if (AppEventManager* events = AppEventManager::Instance()) events->SendAppEventDailyPlayerStatus();
    engine::Prefs::SetInt(kLastLoginTimeKey, Utils::ConvertToTimestamp(now));
    if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
    if (PlayerDataManager* player = PlayerDataManager::Instance()) player->SetSessionStartDateTimeString();
    if (SceneControlManager* scenes = SceneControlManager::Instance())
        scenes->LoadScene(SceneType::Lobby, SceneChangeEffect::Color, engine::Color{0, 0, 0, 0});
}

}  // namespace game
