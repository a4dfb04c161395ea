/*
 * Records the first installed version once, marks itself ready after each enable, and turns a play
 * press into a request for the player's current level.
 */
#include "screens/LobbyManager.h"

#include "data/GlobalSetting.h"
#include "engine/Prefs.h"
#include "pieces/SoundSFX.h"
#include "screens/SceneGame.h"
#include "screens/SceneLobby.h"

namespace game {

void LobbyManager::OnStart() {
    // Written once: an update keeps the version the game was first installed at.
    if (!engine::Prefs::HasKey(kFirstInstalledVersionKey))
        engine::Prefs::SetString(kFirstInstalledVersionKey, GlobalSetting::ConfigData.AppVersion);
}

void LobbyManager::OnEnable() {
    // Ends a MarkReady still waiting from an earlier enable, so they do not pile up.
    StopAllRoutines();
    StartRoutine(MarkReady(engine::Ref<LobbyManager>(this)));
}

engine::Routine LobbyManager::MarkReady(engine::Ref<LobbyManager> self) {
    // The handle gives null if the manager is gone by now, and the flags are then left alone.
    if (LobbyManager* m = self.Get()) {
        m->isFirstLoad = false;
        m->isInit = true;
    }
    co_await engine::NextFrame();
}

engine::Routine LobbyManager::processStageClearEffect() {
    co_await engine::NextFrame();
    co_await engine::NextFrame();
}

void LobbyManager::OnPressStartLevel() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    SceneGame::RequestLevel(SceneLobby::PlayersLevel());
}

}  // namespace game
