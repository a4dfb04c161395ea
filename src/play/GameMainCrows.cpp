// The crow step of the board's own turn.
#include "play/GameMain.h"

namespace game {

// Crows do not move yet: the step ends at once.
engine::Routine GameMain::DoMoveCrow() { co_return; }

}  // namespace game
