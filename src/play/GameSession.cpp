#include "play/GameSession.h"

#include <algorithm>
#include <memory>

#include "board/BoardManager.h"
#include "board/ControlAssistant.h"
#include "data/PlayerDataManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "level/MapData.h"
#include "play/GameMain.h"
#include "play/GamePanelView.h"
#include "play/HeadlessRun.h"
#include "screens/PopupManager.h"
#include "screens/SceneControlManager.h"

namespace game {
namespace {

const engine::Color kBackground{0.12f, 0.1f, 0.2f, 1};

}  // namespace

int GameSession::PlayersLevel() {
    int level = PlayerDataManager::HasInstance() ? PlayerDataManager::Instance()->CurrentLevelNo : 1;
    return std::clamp(level, 1, std::max(1, MapData::LevelCount()));
}

void GameSession::OnCreate() {
    // The camera and the popup layer outlive every game scene.
    engine::GameObject* cameraObj = world().CreateObject("Main Camera");
    cameraObj->SetTag(engine::Camera::kMainCameraTag);
    cameraObj->transform().SetPosition({0, 0, -10});
    engine::Camera* camera = cameraObj->AddComponent<engine::Camera>();
    camera->backgroundColor = kBackground;
    camera_ = camera;
    world().DontDestroyOnLoad(cameraObj);
    PopupManager::Instance();  // the popup layer, above every scene
}

void GameSession::Begin(int level) {
    SceneControlManager* scenes = SceneControlManager::Instance();
    scenes->TakeRequest();  // the start-up's way to the lobby: this session is its stand-in
    if (!MapData::HasLevel(level)) {
        if (level != 0)
            engine::Log::Error("FennickGame GameSession Begin: no level " + std::to_string(level) + " (" +
                               std::to_string(MapData::LevelCount()) + " levels), the player's level starts");
        level = PlayersLevel();
    }
    RequestLevel(level);
}

void GameSession::RequestLevel(int level) {
    if (PlayerDataManager::HasInstance()) PlayerDataManager::Instance()->lastPlayedLevel = level;
    MapData::main = std::make_shared<MapData>(level);
    SceneControlManager* scenes = SceneControlManager::Instance();
    if (scenes->CurrentSceneType == SceneType::Game) scenes->RemoveCurrentScene();
    scenes->LoadScene(SceneType::Game, SceneChangeEffect::Color, engine::Color{0, 0, 0, 0});
}

void GameSession::OnUpdate() {
    // The old scene was destroyed at the end of the previous frame; its
    // successor is built on a clean slate.
    if (buildPending_) {
        buildPending_ = false;
        BuildScene();
    }
    SceneControlManager* scenes = SceneControlManager::Instance();
    const std::optional<SceneType> request = scenes->TakeRequest();
    if (!request) {
        if (engine::Input::GetKeyDown(engine::Key::Escape)) OnBackKey();
        return;
    }
    if (*request == SceneType::Game) {
        TearDownScene();
        buildPending_ = true;
        return;
    }
    // The game has no lobby or editor screen: the player goes on with their current level.
    TearDownScene();
    RequestLevel(PlayersLevel());
}

// The back key closes the top window as its close button would; with no
// window open it asks whether to leave the level.
void GameSession::OnBackKey() {
    if (PopupManager::Instance()->OnBackKey()) return;  // the popup stack's back handling
    if (GameMain* gm = GameMain::main.Get()) gm->OnBackKey();
}

void GameSession::TearDownScene() {
    PopupManager::Instance()->CloseAll();
    if (BoardManager* board = BoardManager::main.Get()) board->RemoveBoard();
    if (engine::GameObject* scene = scene_.Get()) {
        scene->SetActive(false);
        world().Destroy(scene);
    }
    scene_.Reset();
}

void GameSession::BuildScene() {
    engine::GameObject* scene = HeadlessRun::BuildGameScene(world());
    scene_ = scene;
    // A person plays with the mouse or a finger; the headless run swaps by itself.
    scene->AddComponent<ControlAssistant>()->controlCamera = camera_;
    engine::GameObject* panel = world().CreateObject("Panel", &scene->transform());
    panel->AddComponent<GamePanelView>();
    GameMain* gm = GameMain::main.Get();
    if (!gm || !MapData::main) {
        engine::Log::Error("FennickGame GameSession BuildScene: the game scene has no level controller or level");
        return;
    }
    gm->UIGameCamera = camera_;
    gm->GameEffectCamera = camera_;
    ++scenesBuilt_;
    gm->StartProto(MapData::main);
}

}  // namespace game
