/*
 * Answers in layers: Combines starts from CanMove, which asks Movable of both pieces, so a null or
 * slotless piece fails them all.
 */
#include "play/SwapRule.h"

#include "board/Slot.h"
#include "level/ChipType.h"
#include "pieces/BombMixEffect.h"
#include "pieces/Chip.h"

namespace game::SwapRule {

bool Movable(const Chip* piece) {
    const Slot* cell = piece ? piece->GetSlot() : nullptr;
    return cell && !cell->GetBlock() && cell->canBeControl && piece->chipType != ChipType::MouseChip;
}

bool CanMove(const Chip* a, const Chip* b) { return a && b && a != b && Movable(a) && Movable(b); }

bool Combines(const Chip* a, const Chip* b) {
    // CanMove goes first, so both pointers are set here.
    return CanMove(a, b) && BombMixEffect::ContainsPair(a->chipType, b->chipType);
}

}  // namespace game::SwapRule
