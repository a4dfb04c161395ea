// The rail step of the board's own turn.
#include "play/GameMain.h"

namespace game {

// Rails do not advance yet: the step ends at once.
engine::Routine GameMain::DoMoveRailBoard() { co_return; }

}  // namespace game
