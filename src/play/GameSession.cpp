#include "play/GameSession.h"

#include <string>

#include "board/ControlAssistant.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "level/MapData.h"
#include "play/GameMain.h"
#include "play/CPanelGameUI.h"
#include "play/InGameUIOrientationVariable.h"
#include "screens/PopupManager.h"
#include "screens/SceneBuild.h"
#include "screens/SceneGame.h"
#include "screens/SceneLobby.h"
#include "screens/UIManager.h"

namespace game {
namespace {

const engine::Color kBackground{0.12f, 0.1f, 0.2f, 1};

}  // namespace

int GameSession::PlayersLevel() { return SceneLobby::PlayersLevel(); }

void GameSession::OnCreate() {
    RegisterEngineScenes();
    UIManager::Instance();  // the back key's routing
    // The camera and the popup layer outlive every game scene.
    engine::GameObject* cameraObj = world().CreateObject("Main Camera");
    cameraObj->SetTag(engine::Camera::kMainCameraTag);
    cameraObj->transform().SetPosition({0, 0, -10});
    engine::Camera* camera = cameraObj->AddComponent<engine::Camera>();
    camera->backgroundColor = kBackground;
    camera_ = camera;
    world().DontDestroyOnLoad(cameraObj);
    PopupManager::Instance();  // the popup layer, above every scene
    SceneGame::onSceneBuilt = [self = engine::Ref<GameSession>(this)](engine::GameObject& root) {
        if (GameSession* session = self.Get()) session->DressGameScene(root);
    };
}

void GameSession::OnDestroy() { SceneGame::onSceneBuilt = nullptr; }

bool GameSession::Begin(int level) {
    if (!MapData::HasLevel(level)) {
        if (level != 0)
            engine::Log::Error("FennickGame GameSession Begin: no level " + std::to_string(level) + " (" +
                               std::to_string(MapData::LevelCount()) + " levels), the player's level starts");
        level = PlayersLevel();
    }
    return SceneGame::RequestLevel(level);
}

// A person plays with the mouse or a finger; the headless run swaps by itself.
void GameSession::DressGameScene(engine::GameObject& root) {
    scene_ = &root;
    root.AddComponent<ControlAssistant>()->controlCamera = camera_;
    // The panel at a screen has its layout: the window draws it.
    if (CPanelGameUI* panel = root.GetComponent<CPanelGameUI>()) InGameUIOrientationPortrait::Build(*panel);
    if (GameMain* gm = root.GetComponent<GameMain>()) {
        gm->UIGameCamera = camera_;
        gm->GameEffectCamera = camera_;
    }
    ++scenesBuilt_;
}

}  // namespace game
