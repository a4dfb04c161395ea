/*
 * Fades to a named clip, looking the player up again until one is found.
 */
#include "pieces/ChipAnimationEvent.h"

namespace game {

void ChipAnimationEvent::PlayAnimation(std::string_view name) {
    if (!aniComponent) aniComponent = GetComponent<engine::ClipPlayer>();
    if (aniComponent) aniComponent->CrossFade(name, 0.2f);
}

}  // namespace game
