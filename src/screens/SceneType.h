#pragma once
// The kind of scene the game is in; the scene flow keeps the current one.

namespace game {

enum class SceneType {
    None = -1,
    FirstLoad = 0,
    Title = 1,
    Lobby = 2,
    Game = 3,
    MapTool = 4,
    LevelTestTool = 5,
};

}  // namespace game
