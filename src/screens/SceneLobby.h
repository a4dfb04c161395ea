#pragma once
// The lobby's root, parked while a level is played: the game's title, the
// player's level, the level map and a play button for the current level.
//
// Each entry decides which window, if any, greets the player (LobbyGreeting)
// and records it in lastGreeting. A level chosen on the map goes through
// OpenStartLevel, which opens that level's start window; the play button
// starts the current level at once, without the window.
#include <functional>

#include "engine/Object.h"
#include "engine/Text.h"
#include "screens/LevelMap.h"
#include "screens/LobbyGreeting.h"
#include "screens/SceneClass.h"

namespace engine {
class World;
}

namespace game {

class SceneLobby : public SceneClass {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<LevelMap> levelMap;

    // The greeting of the latest entry, and how many entries decided one.
    LobbyGreeting lastGreeting = LobbyGreeting::None;
    int greetingCount = 0;
    // The level the latest map choice opened the start window for, 0 before any.
    static inline int lastOpenedLevel = 0;

    // Whether a period-event pack opened its window on this entry; unset, none does.
    static inline std::function<bool()> periodPackOpens;
    // Whether the store offers the starter pack; unset, the store is not
    // initialized and it does not.
    static inline std::function<bool()> starterPackOnSale;

    // The level a start from the lobby plays: the player's current level
    // within the shipped levels.
    static int PlayersLevel();
    // The play button: the player's level in the game scene.
    void OnPressPlay();
    // The lobby's objects under a new root, made while "Menu" loads.
    static SceneLobby* Build(engine::World& world);

    // The greeting for this moment and the player's data.
    static LobbyGreeting DecideGreeting();
    // Where the greeting window opens; those windows are not built yet, so
    // it says in one line which one would.
    static void OpenGreetingWindow(LobbyGreeting greeting);
    // Opens the start window of a reached level chosen on the map; its Play
    // starts the level. False when the level does not ship or the window
    // could not open.
    static bool OpenStartLevel(int level);

    // Level-map handlers. A reached level at or below the current one opens
    // its start window; one above it, or below 1, opens nothing.
    void OnLevelReached(int level);
    void OnLevelSelected(int level);
    // Reads the item's name as a number and does nothing else.
    static void OnPressEpisodeListItem(const engine::GameObject* item);
    // Dresses a marker for a level against the player's current level;
    // nothing for a null object.
    static void SetLevelBall(engine::GameObject* marker, int level);

    // The map set to the player's current level and stored stars.
    void RefreshLevelMap();

    engine::Routine OnSceneShow() override;
    void OnSceneHideStart() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();
    int selectedId_ = 0;
    int reachedId_ = 0;
    engine::Ref<LevelMap> subscribedTo_;
};

}  // namespace game
