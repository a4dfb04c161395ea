#include "screens/SceneControlManager.h"

namespace game {

void SceneControlManager::LoadScene(SceneType newSceneType, SceneChangeEffect /*sceneChangeEffect*/,
                                    engine::Color /*fadeColor*/) {
    if (newSceneType == CurrentSceneType) return;
    OldSceneType = CurrentSceneType;
}

}  // namespace game
