#include "screens/SceneFirstLoad.h"

#include "data/Context.h"
#include "data/GlobalSetting.h"
#include "data/ServerDataTable.h"
#include "engine/Time.h"
#include "screens/GameDataLoadManager.h"
#include "screens/SceneControlManager.h"
#include "screens/UIManager.h"

namespace game {

// The player's progress loads in its manager's own start step; this one
// does not depend on it.
void SceneFirstLoad::OnStart() {
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    GlobalSetting::LoadConfigData();
    SceneControlManager* scenes = SceneControlManager::Instance();
    scenes->CurrentScene = this;
    scenes->CurrentSceneType = SceneType::FirstLoad;
    UIManager::Instance()->HideCoinCurrentMenuLayer();
    if (ServerDataTable* tables = ServerDataTable::Instance()) tables->LoadLangTableFromLocalFile();
    GameDataLoadManager* data = GameDataLoadManager::Instance();
    data->MoveToLobbyScene();  // the change's first step runs in this call
    data->StartLoadData();
    Context::Init();
}

}  // namespace game
