/*
 * Makes this root the scene flow's first map-tool scene, then hides the loading.
 */
#include "screens/SceneMapTool.h"

#include "screens/SceneControlManager.h"
#include "screens/UIManager.h"

namespace game {

void SceneMapTool::OnStart() {
    SceneControlManager::Instance()->SetFirstMapToolSet(this);
    UIManager::Instance()->HideLoading();
}

}  // namespace game
