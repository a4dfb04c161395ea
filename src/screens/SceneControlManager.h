#pragma once
// The scene flow's manager: which scene is current and the requests to change
// it. This holds what the data layer relies on (the current and previous
// scene types and the request entry point); the change routine itself, the
// fade and the scene registry are added with the scene flow.
#include "engine/Math.h"
#include "foundation/Singletons.h"
#include "screens/SceneChangeEffect.h"
#include "screens/SceneType.h"

namespace game {

class SceneControlManager : public MonoSingleton<SceneControlManager> {
public:
    SceneType CurrentSceneType = SceneType::None;
    SceneType OldSceneType = SceneType::None;

    // A request for the scene that is already current is ignored; otherwise
    // the current type becomes the old one and the change begins.
    void LoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect, engine::Color fadeColor);

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
