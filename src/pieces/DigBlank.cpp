/*
 * Makes the blank take its cell and note the current board event.
 */
#include "pieces/DigBlank.h"

#include "engine/GameObject.h"

namespace game {

void DigBlank::Initialize() {
    HoldCell();
    eventCountBorn = CurrentEventCount();
    changeAnimator = GetComponent<engine::Animator>();
}

}  // namespace game
