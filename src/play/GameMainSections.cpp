// The moving-section and rotating-area steps of the board's own turn.
#include "play/GameMain.h"

namespace game {

// Sections do not move and areas do not turn yet: the steps end at once.
engine::Routine GameMain::DoMoveBoard(bool /*moveBoardForce*/) { co_return; }
engine::Routine GameMain::DoRotationBoard(bool /*moveBoardForce*/) { co_return; }

}  // namespace game
