#pragma once
// The root of level play. Its show step starts the level of `MapData::main`
// (the editor's working copy after a test play); leaving the scene returns
// the board's objects to their pools and destroys the scene with them.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "screens/SceneClass.h"

namespace engine {
class World;
}

namespace game {

class SceneGame : public SceneClass {
public:
    // Effect objects of two characters; this game has none, so both stay empty.
    engine::Ref<engine::GameObject> ObjPoolGameCharacterEffectGretel;
    engine::Ref<engine::GameObject> ObjPoolGameCharacterEffectWitch;
    // The board-actor pool's holder, made at each show under the root.
    engine::Ref<engine::GameObject> ObjPoolGamePlaying;
    std::string GamePlayingPoolTemplate = "GamePlayingPool";
    // The show step has started the level.
    bool levelStarted = false;

    // Asks for the game scene with that level (the player's last played
    // level becomes it); a game scene already current is dropped first, so
    // the level starts in a fresh one. False when the change was refused.
    static bool RequestLevel(int level);
    // Called with each game scene's root as it is built (a window adds its
    // board input and views here).
    static inline std::function<void(engine::GameObject& root)> onSceneBuilt;
    // The game scene's root with level play under it, made while "Game" loads.
    static SceneGame* Build(engine::World& world);
    // What "GamePool" holds: the board's templates and pools, once per run.
    static void BuildPools(engine::World& world);

    engine::Routine OnSceneShow() override;
    void OnSceneHideStart() override;
    void OnSceneHideEnd() override;
};

}  // namespace game
