/*
 * Makes a newly created scene root current and supplies the one-frame default show step.
 */
#include "screens/SceneClass.h"

#include "screens/SceneControlManager.h"

namespace game {

void SceneClass::OnCreate() {
    if (SceneControlManager* scenes = SceneControlManager::Instance()) scenes->CurrentScene = this;
}

engine::Routine SceneClass::OnSceneShow() { co_await engine::NextFrame(); }

}  // namespace game
