#include "screens/SceneControlManager.h"

#include "data/Context.h"

namespace game {

void SceneControlManager::OnCreate() {
    MonoSingleton::OnCreate();
    Context::isEditorScene = [] { return HasInstance() && Instance()->CurrentSceneType == SceneType::MapTool; };
}

void SceneControlManager::LoadScene(SceneType newSceneType, SceneChangeEffect /*sceneChangeEffect*/,
                                    engine::Color /*fadeColor*/) {
    if (newSceneType == CurrentSceneType) return;
    OldSceneType = CurrentSceneType;
    CurrentSceneType = newSceneType;
    request_ = newSceneType;
}

void SceneControlManager::RemoveCurrentScene() {
    CurrentSceneType = OldSceneType;
    request_.reset();
}

std::optional<SceneType> SceneControlManager::TakeRequest() {
    std::optional<SceneType> taken = request_;
    request_.reset();
    return taken;
}

}  // namespace game
