/*
 * Checks its cell on every update and, once that is an exit cell during play with no swap running,
 * starts the collection that counts and despawns the piece.
 */
#include "pieces/OreoCracker.h"

#include "pieces/PieceServices.h"

namespace game {

using pieces::Controller;

void OreoCracker::OnCreate() {
    Chip::OnCreate();
    chipType = ChipType::OreoCracker;
    destroyable = false;
}

void OreoCracker::OnUpdate() {
    Chip::OnUpdate();
    if (destroing) return;
    Slot* cell = GetSlot();
    GameMain* gm = Controller();
    // Unlike a bring-down object, a cracker is taken while still travelling.
    if (!cell || !gm || !gm->isPlaying || pieces::IsSwapping() || !cell->bringDownEndSlot) return;
    // Set before the routine starts, so the next update returns early and the cracker is not
    // counted twice.
    destroing = true;
    StartRoutine(CollectRoutine());
}

engine::Routine OreoCracker::CollectRoutine() {
    if (GameMain* gm = Controller()) gm->targetBringDownRemainCount -= 1;
    ParentRemove();
    co_await engine::NextFrame();
    if (GameMain* gm = Controller()) gm->DecreaseCollect(CollectBlockType::OreoCracker, true);
    DespawnSelf();
}

}  // namespace game
