#pragma once
// The templates of every piece kind in its colours, their creation and
// crush effects, the combination effects and the lightning bolt, under the
// names the pieces are spawned by (PieceSpawn). Registering again replaces
// them, so tests and the program may both call it.
#include <memory>
#include <string_view>

#include "engine/Animator.h"

namespace game {

// The animator every piece template carries: triggers "setBounce",
// "setClick", "SetIdle", "StopIdle" and the flag "isHint".
std::shared_ptr<const engine::AnimatorController> PieceAnimatorController();

// Colour names by colour id 0..5, as sprite names use them.
std::string_view PieceColourName(int colour);

void RegisterPieceTemplates();

}  // namespace game
