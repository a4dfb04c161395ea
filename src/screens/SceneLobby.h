#pragma once
// The lobby's root, parked while a level is played: the game's title, the
// player's level and a play button that starts it through the scene flow.
#include "engine/Object.h"
#include "engine/Text.h"
#include "screens/SceneClass.h"

namespace engine {
class World;
}

namespace game {

class SceneLobby : public SceneClass {
public:
    engine::Ref<engine::Text> levelText;

    // The level a start from the lobby plays: the player's current level
    // within the shipped levels.
    static int PlayersLevel();
    // The play button: the player's level in the game scene.
    void OnPressPlay();
    // The lobby's objects under a new root, made while "Menu" loads.
    static SceneLobby* Build(engine::World& world);

    engine::Routine OnSceneShow() override;
    void OnSceneHideStart() override;

protected:
    void OnCreate() override;
};

}  // namespace game
