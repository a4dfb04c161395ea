/*
 * Sets up the candy piece, its creation effect and its idle animation, and takes it off the board
 * on request.
 */
#include "pieces/CandyChip.h"

#include "pieces/PieceSpawn.h"

namespace game {

void CandyChip::OnCreate() {
    Chip::OnCreate();
    chipType = ChipType::CandyChip;
    aniType = IdleAnimationType::SmallCandy;
}

void CandyChip::ShowCreateEffect() {
    PlayCreateEffect(PieceSpawn::Block(SpawnStringBlockType::SmallCandyMake), 0.15f, 0.58f - 0.15f, false);
}

void CandyChip::CrushCandyChip() {
    // The cell is cleared first, so it never points to a piece already back in the pool.
    ParentRemove();
    DespawnSelf();
}

void CandyChip::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> prop) {
    if (!aniController) return;
    aniController->SetTrigger(AnimationController::IdleAnimationName);
    // Only a timed animation is stopped; a looping one runs on.
    if (prop && !prop->isLoop) StartRoutine(StopIdleAfter(prop->time));
}

}  // namespace game
