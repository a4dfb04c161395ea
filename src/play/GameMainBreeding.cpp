// The pastry-bag and slime steps of the board's own turn.
#include "play/GameMain.h"

namespace game {

// Pastry bags do not shoot and slime does not breed yet: the steps end at once.
engine::Routine GameMain::DoShotPastryBag() { co_return; }
engine::Routine GameMain::DoBreedingSlime() { co_return; }

}  // namespace game
