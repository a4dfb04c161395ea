/*
 * Tells whether the dragged object is a box or a piece, and finds its cell.
 */
#include "pieces/FruitsBoxDragEnable.h"

#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/GameObject.h"
#include "pieces/Chip.h"
#include "pieces/FruitsBox.h"

namespace game {

void FruitsBoxDragEnable::OnStart() {
    if (GetComponent<FruitsBox>())
        putType = PutType::FruitsBox;
    else if (GetComponent<Chip>())
        putType = PutType::Chip;
}

// Needs the putType set in OnStart; with None, parentSlot keeps its old value. A chip reaches its
// cell through its SlotForChip, and a break in that chain gives null.
void FruitsBoxDragEnable::SetParentSlot() {
    if (putType == PutType::Chip) {
        Chip* chip = GetComponent<Chip>();
        SlotForChip* holder = chip ? chip->parentSlot.Get() : nullptr;
        parentSlot = holder ? holder->slot.Get() : nullptr;
    } else if (putType == PutType::FruitsBox) {
        FruitsBox* box = GetComponent<FruitsBox>();
        parentSlot = box ? box->slot.Get() : nullptr;
    }
}

}  // namespace game
