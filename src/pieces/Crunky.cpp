/*
 * Wears a layered obstacle down one level per accepted hit, changing its look each time. The hit
 * that uses up the last level counts the goal and frees the cell after a delay.
 */
#include "pieces/Crunky.h"

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "pieces/PieceServices.h"
#include "pieces/SoundSFX.h"

namespace game {

void Crunky::Initialize() {
    HoldCell();
    eventCountBorn = CurrentEventCount();
    changeAnimator = GetComponent<engine::Animator>();
}

void Crunky::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    if (!TakeHitThisEvent(eventCountBorn)) return;
    --level;
    SoundSFX::PlayCap(SFXIndex::CrackerRemove);
    if (changeAnimator) changeAnimator->SetTrigger(kLevelDownTrigger);
    // The sprite of the level left: the crack animation ends on it.
    if (level >= 1)
        if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->sprite = LevelSprite(level);
    // From level 2, the first hit leaves 1 and stops here, the second leaves 0 and goes on. The
    // flag keeps the goal from counting twice.
    if (level > 0 || destroying) return;
    destroying = true;
    if (GameMain* gm = pieces::Controller()) gm->DecreaseCollect(CollectBlockType::Crunky, true);
    RemoveFromCell(kRemoveDelay);
}

}  // namespace game
