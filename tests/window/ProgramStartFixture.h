#pragma once
// A window on the program's own way in: the first scene (which heads for the
// lobby on its first frame) and the session that dresses each game scene.
#include "WindowFixture.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "level/MapData.h"
#include "play/GameSession.h"
#include "screens/SceneBuild.h"
#include "screens/SceneControlManager.h"

namespace windowtest {

class ProgramStartFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        game::MapData::ClearTables();
        game::MapData::main.reset();
        game::GlobalSetting::LoadConfigData();
        world->CreateObject("Managers")->AddComponent<game::PlayerDataManager>();
        game::BuildFirstScene(*world);
        engine::GameObject* host = world->CreateObject("Session");
        world->DontDestroyOnLoad(host);
        host->AddComponent<game::GameSession>();
    }
    void TearDown() override {
        game::MapData::main.reset();
        game::MapData::ClearTables();
        WindowFixture::TearDown();
    }
    static game::SceneControlManager& Scenes() { return *game::SceneControlManager::Instance(); }
};

}  // namespace windowtest
