#pragma once
// The scene flow: which scene is current and the change from one to the
// next behind a full-screen fade. A change closes the windows, lets the old
// root hide itself, parks or destroys it, releases what nothing uses, loads
// the next engine scene additively (or re-activates its parked root), runs
// the new root's show step and fades back in. UI input is held off for the
// whole change.
//
//   SceneControlManager::Instance()->LoadScene(SceneType::Game, SceneChangeEffect::Color, {0, 0, 0, 0});
//
// Roots are held through handles: a root that is gone reads as empty.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/Singletons.h"
#include "screens/SceneChangeEffect.h"
#include "screens/SceneClass.h"
#include "screens/SceneType.h"

namespace game {

class UISceneLoading;

class SceneControlManager : public MonoSingleton<SceneControlManager> {
public:
    // Engine scenes of the flow.
    static constexpr std::string_view kMenuScene = "Menu";
    static constexpr std::string_view kGamePoolScene = "GamePool";
    static constexpr std::string_view kGameScene = "Game";

    engine::Ref<SceneClass> CurrentScene;
    SceneType CurrentSceneType = SceneType::None;
    // Roots that were shown and not destroyed; a parked root is re-activated
    // from here instead of being loaded again.
    std::map<SceneType, engine::Ref<SceneClass>> dicAllSceneClass;
    bool isLoadGamePool = false;
    // A change runs; a second one is refused meanwhile.
    bool IsLoadingScene = false;
    // The root and type that were current when the last change was asked for.
    engine::Ref<SceneClass> OldScene;
    SceneType OldSceneType = SceneType::None;
    // The fade overlay; a change without one does not fade.
    engine::Ref<UISceneLoading> sceneChangeLoading;

    // Starts a change and returns true. A request for the current type is
    // ignored; a request while another change runs is refused with one log
    // line. A fade colour of exactly (0, 0, 0, 0) fades through opaque black.
    bool LoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect, engine::Color fadeColor);
    // Drops the current root at once, without fade and without loading: its
    // hide steps run, it is parked or destroyed, and the previous root is
    // current again. Level play uses it before asking for the game scene
    // afresh (replay, next level, retry). Refused, with one log line, while
    // a change runs.
    void RemoveCurrentScene();
    // The editor's scene is a first scene of its own, not reached by a change.
    void SetFirstMapToolSet(SceneClass* mapToolSceneClass);

    // The newest change asked for and not yet read by an observer; reading
    // clears it.
    std::optional<SceneType> TakeRequest() { return std::exchange(request_, std::nullopt); }
    bool HasRequest() const { return request_.has_value(); }
    // Changes that ran to their end, and engine scenes loaded by name (tests
    // and tools watch the flow through them).
    int changesCompleted() const { return changesCompleted_; }
    int LoadCount(std::string_view scene) const;

protected:
    // Registers the manager and answers the floors below whether the level
    // editor's scene is current.
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine LoadSceneAsync(SceneType newSceneType, SceneChangeEffect sceneChangeEffect,
                                   engine::Color fadeColor);
    // Loads the engine scene and waits until it is in place; a scene no
    // builder is registered for loads nothing.
    engine::Routine LoadEngineScene(std::string_view name);
    // Hides, then parks or destroys the root that was current under `type`.
    void DropRoot(SceneClass& root, SceneType type);

    std::optional<SceneType> request_;
    int changesCompleted_ = 0;
    std::map<std::string, int, std::less<>> loads_;
};

}  // namespace game
