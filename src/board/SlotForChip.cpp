#include "board/SlotForChip.h"

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/RefOf.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "level/ChipType.h"
#include "level/MapBoardData.h"
#include "pieces/Chip.h"

namespace game {
namespace {

void WriteChipGrid(const Slot* slot, int value) {
    BoardManager* board = BoardManager::main.Get();
    if (!board || !board->boardData || !slot || !MapBoardData::InBoard(slot->x, slot->y)) return;
    board->boardData->chips[slot->x][slot->y] = value;
}

}  // namespace

void SlotForChip::OnCreate() {
    slot = GetComponent<Slot>();
    xform_ = &transform();
}

Slot* SlotForChip::Item(Side side) const {
    Slot* s = slot.Get();
    return s ? s->Item(side) : nullptr;
}

void SlotForChip::SetChip(Chip* c) {
    if (!c) return;
    if (Chip* old = chip.Get(); old && old != c && old->parentSlot == this) old->parentSlot.Reset();
    chip = c;
    NoteChange();
    engine::Transform& t = c->transform();
    if (t.parent()) t.SetParent(&transform(), true);
    // Only a holder that still holds the piece gives it up: a stale link
    // must not empty a cell that has taken another piece since.
    if (SlotForChip* previous = c->parentSlot.Get(); previous && previous != this && previous->chip == c) {
        previous->Clear();
        WriteChipGrid(previous->slot.Get(), -1);
    }
    c->parentSlot = RefOf(this);
    BoardChanges::Note();
    WriteChipGrid(slot.Get(), c->chipType == ChipType::BringDown ? 2 : c->id);
}

}  // namespace game
