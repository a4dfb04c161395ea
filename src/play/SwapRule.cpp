#include "play/SwapRule.h"

#include "board/Slot.h"
#include "level/ChipType.h"
#include "pieces/BombMixEffect.h"
#include "pieces/Chip.h"

namespace game::SwapRule {

bool CanMove(const Chip* a, const Chip* b) {
    if (!a || !b || a == b) return false;
    const Slot* cellA = a->GetSlot();
    const Slot* cellB = b->GetSlot();
    if (!cellA || !cellB || cellA->GetBlock() || cellB->GetBlock()) return false;
    if (!cellA->canBeControl || !cellB->canBeControl) return false;
    return a->chipType != ChipType::MouseChip && b->chipType != ChipType::MouseChip;
}

bool Combines(const Chip* a, const Chip* b) {
    return CanMove(a, b) && BombMixEffect::ContainsPair(a->chipType, b->chipType);
}

}  // namespace game::SwapRule
