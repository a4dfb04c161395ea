#pragma once
// What the first scene holds at start-up: the build settings and the managers.
namespace engine {
class World;
}

namespace app {

void BootGame(engine::World& world);

}  // namespace app
