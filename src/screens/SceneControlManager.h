#pragma once
// The scene flow's manager: which scene is current and the requests to change
// it. The change itself (fade, additive loads, the scene registry) is done by
// whoever hosts the scenes: it takes each request with TakeRequest and builds
// the scene asked for. The type becomes current at the request, so a second
// request for it is ignored.
#include <optional>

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
    // Drops the current scene without loading anything: the previous type is
    // current again, so a following request for the dropped type loads it
    // afresh (replay, next level, retry).
    void RemoveCurrentScene();

    // The newest change not yet taken by the scene host; taking clears it.
    std::optional<SceneType> TakeRequest();
    bool HasRequest() const { return request_.has_value(); }

protected:
    // Registers the manager and answers the floors below whether the level
    // editor's scene is current.
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }

private:
    std::optional<SceneType> request_;
};

}  // namespace game
