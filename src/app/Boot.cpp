#include "app/Boot.h"

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "services/ServiceHooks.h"

namespace app {

void BootGame(engine::World& world) {
    // The build configuration is read by the first-load root's start step,
    // before anything reads it.
    engine::Time::SetTargetFrameRate(game::GlobalSetting::FPS);
    // The services hear of the player's progress and take their part of the start-up.
    game::ServiceHooks::Install();
    // The progress manager's start step loads the player's values and the game tables.
    engine::GameObject* managers = world.CreateObject("Managers");
    managers->AddComponent<game::PlayerDataManager>();
}

}  // namespace app
