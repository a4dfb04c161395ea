#pragma once
// The scenes of the game as the engine loads them: the first scene with the
// single-instance managers, the fade overlay and the first-load root, and
// the engine scenes "Menu" (the lobby), "GamePool" and "Game" that the
// scene flow loads additively.
//
//   game::RegisterEngineScenes();
//   game::BuildFirstScene(world);   // its start step, on the next frame, heads for the lobby
namespace engine {
class World;
}

namespace game {

class SceneFirstLoad;

void RegisterEngineScenes();
// Also registers the engine scenes. The managers live for the whole run.
SceneFirstLoad* BuildFirstScene(engine::World& world);

}  // namespace game
