/*
 * Builds the lobby and keeps its level map in step with the player's data. Map events arrive
 * through two listeners that live only while the lobby is enabled, and a reached level passes the
 * checks of OnLevelReached and then OpenStartLevel before its window opens. Each show refreshes
 * the map, waits a frame and then decides on a greeting. Callbacks and the show routine hold a Ref
 * to the lobby, so one that outlives it does nothing.
 */
#include "screens/SceneLobby.h"

#include <algorithm>
#include <string>

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "level/MapData.h"
#include "screens/LobbyManager.h"
#include "screens/PopupStartLevel.h"
#include "screens/SceneControlManager.h"
#include "screens/UIManager.h"
#include "screens/UiBuild.h"

namespace game {

// The inner max keeps the upper bound at 1 or more even when no level ships, as std::clamp needs
// its bounds in order. With 200 levels, a player at 201 gets 200.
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
    ui::MakeText(root, "TextTitle", "Match 3", 64, engine::TextAnchor::MiddleCenter, {0.5f, 1}, {0, -110},
                 {600, 100});
    engine::Text* level = ui::MakeText(root, "TextLevel", "", 36, engine::TextAnchor::MiddleCenter, {0.5f, 1},
                                       {0, -185}, {500, 50});
    LevelMap* map = LevelMap::Build(root, {0.5f, 0.5f}, {0, 0}, {600, 800}, MapData::LevelCount());
    canvas->gameObject().AddComponent<LobbyManager>();
    SceneLobby* lobby = canvas->gameObject().AddComponent<SceneLobby>();
    // The map is assigned only after AddComponent, so an OnEnable that ran inside it would have
    // found none. Subscribe and RefreshLevelMap are therefore called again here.
    lobby->levelText = level;
    lobby->levelMap = map;
    lobby->Subscribe();
    lobby->RefreshLevelMap();
    ui::MakeButton(root, "ButtonLobbyPlay", "Play", {0.5f, 0}, {0, 130}, {280, 96},
                   engine::Color{0.3f, 0.75f, 0.35f, 1}, [self = engine::Ref<SceneLobby>(lobby)] {
                       if (SceneLobby* l = self.Get()) l->OnPressPlay();
                   });
    return lobby;
}

void SceneLobby::Subscribe() {
    LevelMap* map = levelMap.Get();
    // Being subscribed to this map already ends the call, so Build and OnEnable can both call it
    // without doubling the listeners.
    if (!map || subscribedTo_.Get() == map) return;
    Unsubscribe();
    engine::Ref<SceneLobby> self(this);
    selectedId_ = map->levelSelected.AddListener([self](int n) {
        if (SceneLobby* l = self.Get()) l->OnLevelSelected(n);
    });
    reachedId_ = map->levelReached.AddListener([self](int n) {
        if (SceneLobby* l = self.Get()) l->OnLevelReached(n);
    });
    subscribedTo_ = map;
}

void SceneLobby::Unsubscribe() {
    // A map that is already destroyed took its listeners with it, so then only the reference is
    // cleared.
    if (LevelMap* map = subscribedTo_.Get()) {
        map->levelSelected.RemoveListener(selectedId_);
        map->levelReached.RemoveListener(reachedId_);
    }
    subscribedTo_ = {};
}

void SceneLobby::OnEnable() {
    Subscribe();
    RefreshLevelMap();
}

void SceneLobby::OnDisable() { Unsubscribe(); }

// Levels below the current one are marked complete: at level 5 those are 1 to 4. The level text
// changes even when there is no map.
void SceneLobby::RefreshLevelMap() {
    const int current = PlayersLevel();
    if (engine::Text* text = levelText.Get()) text->text = "Level " + std::to_string(current);
    LevelMap* map = levelMap.Get();
    if (!map) return;
    map->SetCurrentLevel(current);
    // A level without a stored entry shows no stars; the lookup never adds one.
    const std::map<int, int>* stored =
        PlayerDataManager::HasInstance() ? &PlayerDataManager::Instance()->dicPlayedLevelStarPoint : nullptr;
    for (int n = 1; n < current; ++n) {
        int stars = 0;
        if (stored)
            if (auto it = stored->find(n); it != stored->end()) stars = it->second;
        map->MarkComplete(n, stars);
    }
    map->ScrollTo(current);
}

LobbyGreeting SceneLobby::DecideGreeting() {
    LobbyGreetingFacts facts;
    facts.now = engine::Clock::Current().Now();
    if (PlayerDataManager::HasInstance()) {
        PlayerDataManager* player = PlayerDataManager::Instance();
        // The stored date has to be loaded before the next line reads it.
        player->LoadLastDailyBonusDate();
        facts.lastDailyBonus = player->lastRecvDailyBonusDateTime;
        facts.payCount = player->PayCount;
        facts.currentLevel = player->CurrentLevelNo;
    } else {
        // Without player data the last bonus counts as received exactly one day (86400 seconds)
        // ago.
        facts.lastDailyBonus = facts.now.AddSeconds(-86400);
    }
    facts.starterPackOnSale = starterPackOnSale && starterPackOnSale();
    return DecideLobbyGreeting(facts, periodPackOpens);
}

void SceneLobby::OpenGreetingWindow(LobbyGreeting greeting) {
    if (greeting == LobbyGreeting::None) return;
    engine::Log::Info(std::string("FennickGame SceneLobby: greeting with the ") + LobbyGreetingName(greeting) +
                      " window (not built yet)");
}

bool SceneLobby::OpenStartLevel(int level) {
    if (level < 1 || level > MapData::LevelCount()) {
        engine::Log::Warning("FennickGame SceneLobby OpenStartLevel: no level " + std::to_string(level) + " ships");
        return false;
    }
    if (!PopupStartLevel::OpenFor(level)) return false;
    // Set only after the window has opened, so a refused level leaves the previous value.
    lastOpenedLevel = level;
    return true;
}

void SceneLobby::OnLevelReached(int level) {
    // This is the player's level without the clamp of PlayersLevel; a level past the shipped ones
    // is turned away by OpenStartLevel instead.
    const int current = PlayerDataManager::HasInstance() ? PlayerDataManager::Instance()->CurrentLevelNo : 1;
    if (level < 1 || level > current) return;
    OpenStartLevel(level);
}

void SceneLobby::OnLevelSelected(int) {}

void SceneLobby::OnPressEpisodeListItem(const engine::GameObject* item) {
    if (item) (void)ParseLevelName(item->name());
}

void SceneLobby::SetLevelBall(engine::GameObject* marker, int level) {
    if (!marker) return;
    DressLevelMarker(*marker, level, PlayerDataManager::HasInstance() ? PlayerDataManager::Instance()->CurrentLevelNo : 1);
}

engine::Routine SceneLobby::OnSceneShow() {
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    UIManager::Instance()->SetCoinCurrencyMenuLayer(false);
    RefreshLevelMap();
    engine::Ref<SceneLobby> self(this);
    co_await engine::NextFrame();
    // The lobby may have been destroyed during the wait, so it is looked up again before its
    // fields are touched.
    SceneLobby* lobby = self.Get();
    if (!lobby) co_return;
    lobby->lastGreeting = DecideGreeting();
    if (lobby->lastGreeting != LobbyGreeting::None) ++lobby->greetingCount;
    OpenGreetingWindow(lobby->lastGreeting);
}

void SceneLobby::OnSceneHideStart() { UIManager::Instance()->HideCoinCurrentMenuLayer(); }

// The start itself belongs to LobbyManager; without one the press does nothing.
void SceneLobby::OnPressPlay() {
    if (LobbyManager* manager = LobbyManager::Instance()) manager->OnPressStartLevel();
}

}  // namespace game
