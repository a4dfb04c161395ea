#pragma once
// Hosts the game for a player at a screen: the camera, the popup view, and
// the game scene with the panel's layout, and carries out the scene changes that
// level play asks for. A request for the game scene rebuilds it and starts
// the level record `MapData::main` (next level, retry); a request for the
// lobby starts the player's current level, as the game has no lobby screen.
// The back key (Escape) closes the top window, else opens the quit window.
//
//   auto* session = world.CreateObject("Session")->AddComponent<GameSession>();
//   session->Begin(3);   // level 3; 0 for the player's current level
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
    // Starts the level (the player's current level when 0 or unknown).
    void Begin(int level);
    // The level a start without a level number plays: the player's current
    // level within the shipped levels.
    static int PlayersLevel();

    engine::Camera* camera() const { return camera_.Get(); }
    engine::GameObject* gameScene() const { return scene_.Get(); }
    // Game scenes built so far: the first start, then each next level or retry.
    int scenesBuilt() const { return scenesBuilt_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void RequestLevel(int level);
    void OnBackKey();
    void TearDownScene();
    void BuildScene();

    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::GameObject> scene_;
    bool buildPending_ = false;
    int scenesBuilt_ = 0;
};

}  // namespace game
