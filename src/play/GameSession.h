#pragma once
// Hosts the game for a player at a screen: the camera, the popup layer, and
// what each game scene needs at a window (the board's mouse input and the
// panel's layout), added as the scene flow builds the scene. The scene changes
// themselves are the scene flow's; the back key (Escape) is the UI manager's.
//
//   auto* session = world.CreateObject("Session")->AddComponent<GameSession>();
//   session->Begin(3);   // level 3 through the scene flow; 0 for the player's current level
//
// The tables must be loaded before Begin (the progress manager's start step
// does it).
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"


namespace game {

class GameSession : public engine::Component {
public:
    // Asks for the level (the player's current level when 0 or unknown);
    // false when the scene flow refused (a change is running).
    bool Begin(int level);
    // The level a start without a level number plays: the player's current
    // level within the shipped levels.
    static int PlayersLevel();

    engine::Camera* camera() const { return camera_.Get(); }
    // The root of the game scene built last, while it is there.
    engine::GameObject* gameScene() const { return scene_.Get(); }
    // Game scenes built so far: the first start, then each next level or retry.
    int scenesBuilt() const { return scenesBuilt_; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void DressGameScene(engine::GameObject& root);

    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::GameObject> scene_;
    int scenesBuilt_ = 0;
};

}  // namespace game
