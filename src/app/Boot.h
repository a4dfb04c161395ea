#pragma once
// What the first scene holds at start-up: the build settings, the services'
// hooks into the floors below them, and the managers.
namespace engine {
class World;
}

namespace app {

void BootGame(engine::World& world);

}  // namespace app
