#pragma once
// The outline effects of moving and rotating areas go back to the
// board-actors pool ("GamePlaying") when an area is reset.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class AreaEffects {
public:
    // Every effect that still exists is despawned; the list is emptied.
    static void Despawn(std::vector<engine::Ref<engine::GameObject>>& effects);
};

}  // namespace game
