#include "screens/SceneLobby.h"

#include <algorithm>
#include <string>

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "level/MapData.h"
#include "screens/SceneGame.h"
#include "screens/UIManager.h"
#include "screens/UiBuild.h"

namespace game {

int SceneLobby::PlayersLevel() {
    const int level = PlayerDataManager::HasInstance() ? PlayerDataManager::Instance()->CurrentLevelNo : 1;
    return std::clamp(level, 1, std::max(1, MapData::LevelCount()));
}

void SceneLobby::OnCreate() {
    SceneClass::OnCreate();
    DontDestroyAtSceneChange = true;
}

SceneLobby* SceneLobby::Build(engine::World& world) {
    engine::Canvas* canvas = ui::MakeCanvas(world, "Lobby", 0);
    engine::Transform& root = canvas->transform();
    engine::Image* background =
        ui::MakePanel(root, "LobbyBackground", {0.5f, 0.5f}, {0, 0}, {0, 0}, engine::Color{0.16f, 0.12f, 0.28f, 1});
    ui::Stretch(background->gameObject());
    ui::MakeText(root, "TextTitle", "Match 3", 72, engine::TextAnchor::MiddleCenter, {0.5f, 0.7f}, {0, 0},
                 {600, 120});
    engine::Text* level = ui::MakeText(root, "TextLevel", "", 40, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f},
                                       {0, 40}, {500, 60});
    SceneLobby* lobby = canvas->gameObject().AddComponent<SceneLobby>();
    lobby->levelText = level;
    ui::MakeButton(root, "ButtonLobbyPlay", "Play", {0.5f, 0.5f}, {0, -80}, {280, 96},
                   engine::Color{0.3f, 0.75f, 0.35f, 1}, [self = engine::Ref<SceneLobby>(lobby)] {
                       if (SceneLobby* l = self.Get()) l->OnPressPlay();
                   });
    return lobby;
}

engine::Routine SceneLobby::OnSceneShow() {
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    if (engine::Text* text = levelText.Get()) text->text = "Level " + std::to_string(PlayersLevel());
    UIManager::Instance()->SetCoinCurrencyMenuLayer(false);
    co_await engine::NextFrame();
}

void SceneLobby::OnSceneHideStart() { UIManager::Instance()->HideCoinCurrentMenuLayer(); }

void SceneLobby::OnPressPlay() { SceneGame::RequestLevel(PlayersLevel()); }

}  // namespace game
