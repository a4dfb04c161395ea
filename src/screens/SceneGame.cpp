#include "screens/SceneGame.h"

#include <memory>

#include "board/BoardManager.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/GamePools.h"
#include "level/MapData.h"
#include "play/GameMain.h"
#include "play/HeadlessRun.h"
#include "screens/SceneControlManager.h"
#include "services/AdNetworkManager.h"

namespace game {
namespace {

// The editor's test play is laid out for a landscape target of 1900 by 900
// pixels at 0.7 pixels per world unit. Our camera has no target resolution
// of its own: its pixel rectangle on the screen stands for it, and the
// pixels per unit become the orthographic half-height that gives them.
constexpr float kTestPlayWidth = 1900;
constexpr float kTestPlayHeight = 900;
constexpr float kTestPlayPixelsPerUnit = 0.7f;

void FitTestPlayCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !camera->orthographic) return;
    const engine::Rect pixels = camera->pixelRect();
    if (pixels.width != kTestPlayWidth || pixels.height != kTestPlayHeight) return;
    camera->orthographicSize = kTestPlayHeight / (2 * kTestPlayPixelsPerUnit);
}

}  // namespace

bool SceneGame::RequestLevel(int level) {
    SceneControlManager* scenes = SceneControlManager::Instance();
    if (scenes->IsLoadingScene) {
        engine::Log::Warning("FennickGame SceneGame RequestLevel: refused level " + std::to_string(level) +
                             ": a change is running");
        return false;
    }
    if (PlayerDataManager::HasInstance()) PlayerDataManager::Instance()->lastPlayedLevel = level;
    MapData::main = std::make_shared<MapData>(level);
    GameMain::CompleteGameStart();
    if (scenes->CurrentSceneType == SceneType::Game) scenes->RemoveCurrentScene();
    return scenes->LoadScene(SceneType::Game, SceneChangeEffect::Color, engine::Color{0, 0, 0, 0});
}

void SceneGame::BuildPools(engine::World& world) {
    if (!engine::Templates::Has("GamePlayingPool")) engine::Templates::Register("GamePlayingPool", [](engine::GameObject&) {});
    HeadlessRun::RegisterGameTemplatesAndPools(world);
}

SceneGame* SceneGame::Build(engine::World& world) {
    engine::GameObject* root = HeadlessRun::BuildGameScene(world);
    auto* scene = root->AddComponent<SceneGame>();
    if (onSceneBuilt) onSceneBuilt(*root);
    return scene;
}

engine::Routine SceneGame::OnSceneShow() {
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    ObjPoolGamePlaying = world().Instantiate(GamePlayingPoolTemplate, &transform());
    engine::Ref<SceneGame> self = this;
    // The level starts at the end of this frame, so that its first frame is
    // a whole one, as for a level started between two frames.
    co_await engine::EndOfFrame();
    if (!self) co_return;
    GameMain* gm = GameMain::main.Get();
    const std::shared_ptr<MapData> level = MapData::main;
    if (!gm || !level) {
        engine::Log::Error("FennickGame SceneGame OnSceneShow: no level controller or no level to start");
        co_return;
    }
    const SceneControlManager* scenes = SceneControlManager::Instance();
    if (scenes->OldSceneType == SceneType::MapTool) {
        gm->StartProto(level);  // the editor's working copy itself
        FitTestPlayCamera();
    } else {
        gm->StartProto(level->gid);
    }
    levelStarted = true;
    if (AdNetworkManager* ads = AdNetworkManager::Instance()) ads->DestoryBanner();
    co_await engine::NextFrame();
}

void SceneGame::OnSceneHideStart() {
    if (BoardManager* board = BoardManager::main.Get()) board->RemoveBoard();
    if (GamePools::IsEnablePoolGameEffect()) GamePools::PoolGameEffect()->DespawnAll();
    if (GamePools::IsEnablePoolGameBlocks()) GamePools::PoolGameBlocks()->DespawnAll();
}

void SceneGame::OnSceneHideEnd() {
    for (engine::Ref<engine::GameObject>* obj :
         {&ObjPoolGamePlaying, &ObjPoolGameCharacterEffectGretel, &ObjPoolGameCharacterEffectWitch})
        if (engine::GameObject* o = obj->Get()) world().Destroy(o);
}

}  // namespace game
