#pragma once
// A world booted as the program boots it: the player's progress manager and
// the first scene (managers, fade overlay, first-load root), with the
// shipped tables. Test roots stand in for the lobby and the game where a
// test needs to count their steps.
#include <string>

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/UIInput.h"
#include "engine/World.h"
#include "level/MapData.h"
#include "screens/PopupManager.h"
#include "screens/SceneBuild.h"
#include "screens/SceneClass.h"
#include "screens/SceneControlManager.h"
#include "screens/SceneFirstLoad.h"
#include "screens/SceneGame.h"
#include "screens/UIManager.h"
#include "screens/UISceneLoading.h"
#include "services/ServiceHooks.h"
#include "support/GameDataFixture.h"

namespace screenstest {

using namespace game;

// A root that counts its steps.
class CountingRoot : public SceneClass {
public:
    int shows = 0, hideStarts = 0, hideEnds = 0;
    engine::Routine OnSceneShow() override {
        ++shows;
        co_await engine::NextFrame();
    }
    void OnSceneHideStart() override { ++hideStarts; }
    void OnSceneHideEnd() override { ++hideEnds; }
};

class SceneFixture : public testsupport::GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        engine::UIInput::SetEnabled(true);
        UIManager::holdOnUpdateCoin = false;
        SceneGame::onSceneBuilt = nullptr;
        GlobalSetting::LoadConfigData();
        ServiceHooks::Install();
        world->CreateObject("Managers")->AddComponent<PlayerDataManager>();
        firstRoot = BuildFirstScene(*world);
    }
    void TearDown() override {
        MapData::main.reset();
        world.reset();
        RegisterEngineScenes();  // the real scenes again, for the next test
        GameDataFixture::TearDown();
    }

    // "Menu" makes a parked counting lobby, "Game" a destroyed counting game root.
    static void UseCountingScenes() {
        engine::SceneManager::Register(std::string(SceneControlManager::kMenuScene), [](engine::World& w) {
            w.CreateObject("TestLobby")->AddComponent<CountingRoot>()->DontDestroyAtSceneChange = true;
        });
        engine::SceneManager::Register(std::string(SceneControlManager::kGameScene), [](engine::World& w) {
            w.CreateObject("TestGame")->AddComponent<CountingRoot>();
        });
    }

    static SceneControlManager& Scenes() { return *SceneControlManager::Instance(); }
    static UISceneLoading& Overlay() { return *Scenes().sceneChangeLoading; }
    bool UntilChanged(int maxFrames = 500) {
        return StepUntil([] { return !Scenes().IsLoadingScene; }, maxFrames);
    }
    // The start-up's own change, to the lobby.
    void ReachLobby() {
        Step();  // the start steps
        ASSERT_TRUE(UntilChanged());
        ASSERT_EQ(Scenes().CurrentSceneType, SceneType::Lobby);
    }
    static CountingRoot* Current() { return dynamic_cast<CountingRoot*>(Scenes().CurrentScene.Get()); }

    engine::Ref<SceneFirstLoad> firstRoot;
};

}  // namespace screenstest
