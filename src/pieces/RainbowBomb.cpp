/*
 * Sets up the rainbow piece and plays its creation effect and idle motion through the spawn helper
 * and the shared animator.
 */
#include "pieces/RainbowBomb.h"

#include <string>

#include "foundation/Utils.h"
#include "pieces/PieceSpawn.h"

namespace game {

void RainbowBomb::OnCreate() {
    Chip::OnCreate();
    chipType = ChipType::RainbowBomb;
    aniType = IdleAnimationType::Rainbow;
}

void RainbowBomb::ShowCreateEffect() {
    PlayCreateEffect(PieceSpawn::Block(SpawnStringBlockType::RainbowBombMake), 0.15f, 0.7f - 0.15f, false);
}

void RainbowBomb::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> prop) {
    bool loop = prop && prop->isLoop;
    if (aniController) {
        aniController->SetTrigger(AnimationController::IdleAnimationName);
        // Only a timed idle gets a stop; a looping one runs on, and without properties there is no
        // time to wait for.
        if (!loop && prop) StartRoutine(StopIdleAfter(prop->time));
    }
    if (!loop) Utils::PlayChildrenParticleSystem(&gameObject());
}

}  // namespace game
