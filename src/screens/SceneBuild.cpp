/*
 * Ties scene names to the code that builds them and assembles the objects the game starts with.
 * The builders registered here run only when a scene is loaded by its name; BuildFirstScene makes
 * the managers first and the first-load root last.
 */
#include "screens/SceneBuild.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/World.h"
#include "screens/GameDataLoadManager.h"
#include "screens/MessageManager.h"
#include "screens/PopupManager.h"
#include "screens/SceneControlManager.h"
#include "screens/SceneFirstLoad.h"
#include "screens/SceneGame.h"
#include "screens/SceneLobby.h"
#include "screens/UIManager.h"
#include "screens/UISceneLoading.h"

namespace game {

void RegisterEngineScenes() {
    engine::SceneManager::Register(std::string(SceneControlManager::kMenuScene),
                                   [](engine::World& world) { SceneLobby::Build(world); });
    engine::SceneManager::Register(std::string(SceneControlManager::kGamePoolScene),
                                   [](engine::World& world) { SceneGame::BuildPools(world); });
    engine::SceneManager::Register(std::string(SceneControlManager::kGameScene),
                                   [](engine::World& world) { SceneGame::Build(world); });
}

SceneFirstLoad* BuildFirstScene(engine::World& world) {
    RegisterEngineScenes();
    engine::GameObject* managers = world.CreateObject("SceneManagers");
    world.DontDestroyOnLoad(managers);
    SceneControlManager* scenes = managers->AddComponent<SceneControlManager>();
    managers->AddComponent<PopupManager>();
    managers->AddComponent<GameDataLoadManager>();
    managers->AddComponent<MessageManager>();
    // LoadScene fades only through this handle; left empty, a change runs without a fade.
    scenes->sceneChangeLoading = UISceneLoading::Build(world);
    UIManager::Build(world);
    engine::GameObject* root = world.CreateObject("SceneFirstLoad");
    // Added last: a new root looks up SceneControlManager to become current, and its start step
    // uses several managers without checking that they exist.
    return root->AddComponent<SceneFirstLoad>();
}

}  // namespace game
