#include "screens/SceneControlManager.h"

#include <string>

#include "data/Context.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scenes.h"
#include "engine/Sound.h"
#include "engine/World.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "screens/UISceneLoading.h"

namespace game {
namespace {

const char* TypeName(SceneType type) {
    switch (type) {
        case SceneType::None: return "None";
        case SceneType::FirstLoad: return "FirstLoad";
        case SceneType::Title: return "Title";
        case SceneType::Lobby: return "Lobby";
        case SceneType::Game: return "Game";
        case SceneType::MapTool: return "MapTool";
        case SceneType::LevelTestTool: return "LevelTestTool";
    }
    return "?";
}

}  // namespace

void SceneControlManager::OnCreate() {
    MonoSingleton::OnCreate();
    Context::isEditorScene = [] { return HasInstance() && Instance()->CurrentSceneType == SceneType::MapTool; };
}

int SceneControlManager::LoadCount(std::string_view scene) const {
    auto it = loads_.find(scene);
    return it == loads_.end() ? 0 : it->second;
}

bool SceneControlManager::LoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect,
                                    engine::Color fadeColor) {
    if (newSceneType == CurrentSceneType) return false;
    // Two changes at once would hide and destroy the same roots twice.
    if (IsLoadingScene) {
        engine::Log::Warning(std::string("FennickGame SceneControlManager LoadScene: refused ") +
                             TypeName(newSceneType) + ": a change is running");
        return false;
    }
    OldScene = CurrentScene;
    OldSceneType = CurrentSceneType;
    request_ = newSceneType;
    StartRoutine(LoadSceneAsync(newSceneType, sceneChangeEffect, fadeColor));
    return true;
}

void SceneControlManager::DropRoot(SceneClass& root, SceneType type) {
    root.OnSceneHideEnd();
    if (root.DontDestroyAtSceneChange) {
        root.gameObject().SetActive(false);
        return;
    }
    if (auto it = dicAllSceneClass.find(type); it != dicAllSceneClass.end() && it->second == &root)
        dicAllSceneClass.erase(it);
    world().Destroy(&root.gameObject());
}

void SceneControlManager::RemoveCurrentScene() {
    // The running change holds the roots it hides and shows.
    if (IsLoadingScene) {
        engine::Log::Warning("FennickGame SceneControlManager RemoveCurrentScene: refused: a change is running");
        return;
    }
    SceneClass* root = CurrentScene.Get();
    if (root) root->OnSceneHideStart();
    if (CurrentSceneType == SceneType::Game) engine::Scheduler::StopAll();
    if (root) DropRoot(*root, CurrentSceneType);
    CurrentScene = OldScene;
    CurrentSceneType = OldSceneType;
}

void SceneControlManager::SetFirstMapToolSet(SceneClass* mapToolSceneClass) {
    dicAllSceneClass[SceneType::MapTool] = mapToolSceneClass;
    CurrentScene = mapToolSceneClass;
    CurrentSceneType = SceneType::MapTool;
}

engine::Routine SceneControlManager::LoadEngineScene(std::string_view name) {
    ++loads_[std::string(name)];
    if (!engine::SceneManager::IsRegistered(name)) {
        engine::Log::Info("FennickGame SceneControlManager: no engine scene " + std::string(name) + " to load");
        co_await engine::NextFrame();
        co_return;
    }
    engine::SceneLoad load = world().scenes().LoadAdditive(name);
    co_await load;
}

// Each wait resumes on a later frame; the manager lives for the whole run,
// so `this` stays valid, and every root is resolved again after a wait.
engine::Routine SceneControlManager::LoadSceneAsync(SceneType newSceneType, SceneChangeEffect sceneChangeEffect,
                                                    engine::Color fadeColor) {
    IsLoadingScene = true;
    UIInputHold inputHold = UIManager::HoldInput();
    const bool fades = sceneChangeEffect != SceneChangeEffect::None;
    UISceneLoading* overlay = fades ? sceneChangeLoading.Get() : nullptr;
    // Out of the first scene: no windows yet, nothing to cover.
    if (CurrentSceneType != SceneType::FirstLoad) {
        PopupManager::Instance()->CloseAll();  // closes every window without its actions
        if (fadeColor == engine::Color{0, 0, 0, 0}) fadeColor.a = 1;
        if (overlay) {
            overlay->FadeIn(newSceneType, sceneChangeEffect, nullptr, fadeColor);
            while (sceneChangeLoading && sceneChangeLoading->CurFadeState == UISceneLoading::FadeState::FadeIn)
                co_await engine::NextFrame();
            co_await engine::NextFrame();
        } else {
            co_await engine::NextFrame();
        }
        if (SceneClass* old = OldScene.Get()) old->OnSceneHideStart();
    }
    if (CurrentSceneType == SceneType::Game) engine::Scheduler::StopAll();
    if (SceneClass* old = OldScene.Get()) {
        DropRoot(*old, OldSceneType);
        if (!old->DontDestroyAtSceneChange) OldScene.Reset();
    }
    if (fades) co_await engine::NextFrame();

    // The old scene is gone (under the fade, one frame after its destruction)
    // and the next is not loaded: what only the old one held goes now. There
    // is no collector to run: memory goes with its last owner, so dropping
    // the unreferenced loaded assets is the whole collection.
    engine::Resources::UnloadUnusedAssets();

    // Only a root made by this change, or the parked root of the type asked
    // for, may become current: never the root just left.
    CurrentScene.Reset();
    auto parked = dicAllSceneClass.find(newSceneType);
    if (parked != dicAllSceneClass.end() && !parked->second) {
        dicAllSceneClass.erase(parked);
        parked = dicAllSceneClass.end();
    }
    if (parked != dicAllSceneClass.end()) {
        SceneClass* root = parked->second.Get();
        CurrentScene = root;
        CurrentSceneType = newSceneType;
        root->gameObject().SetActive(true);
        co_await engine::NextFrame();
    } else if (newSceneType == SceneType::Lobby) {
        engine::SoundManager::Get().StopAllSfx();
        co_await LoadEngineScene(kMenuScene);
        co_await engine::NextFrame();
    } else if (newSceneType == SceneType::Game) {
        if (!isLoadGamePool) {
            co_await LoadEngineScene(kGamePoolScene);
            isLoadGamePool = true;
        }
        co_await LoadEngineScene(kGameScene);
        co_await engine::NextFrame();
    } else {
        co_await engine::NextFrame();
    }

    // No root in the new scene: nothing to show, and the type stays.
    if (SceneClass* shown = CurrentScene.Get()) {
        dicAllSceneClass.try_emplace(newSceneType, shown);
        CurrentSceneType = newSceneType;
        co_await shown->OnSceneShow();
    }

    if (overlay && sceneChangeLoading) {
        sceneChangeLoading->FadeOut(nullptr);
        while (sceneChangeLoading && sceneChangeLoading->CurFadeState == UISceneLoading::FadeState::FadeOut)
            co_await engine::NextFrame();
    }
    inputHold.Release();
    IsLoadingScene = false;
    ++changesCompleted_;
}

}  // namespace game
