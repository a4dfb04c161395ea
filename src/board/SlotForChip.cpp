#include "board/SlotForChip.h"

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "level/ChipType.h"
#include "level/MapBoardData.h"
#include "pieces/Chip.h"

namespace game {
namespace {

// The board record is looked up once for both cells of a hand-on.
void WriteChipGrid(MapBoardData* record, const Slot* slot, int value) {
    if (!record || !slot || !MapBoardData::InBoard(slot->x, slot->y)) return;
    record->chips[slot->x][slot->y] = value;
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
    engine::Transform& t = c->Xform();
    if (t.parent()) t.SetParent(&Xform(), true);
    BoardManager* board = BoardManager::main.Get();
    MapBoardData* record = board ? board->boardData.get() : nullptr;
    // Only a holder that still holds the piece gives it up: a stale link
    // must not empty a cell that has taken another piece since.
    if (SlotForChip* previous = c->parentSlot.Get(); previous && previous != this && previous->chip == c) {
        previous->Clear();
        WriteChipGrid(record, previous->slot.Get(), -1);
    }
    c->parentSlot = this;
    BoardChanges::Note();
    WriteChipGrid(record, slot.Get(), c->chipType == ChipType::BringDown ? 2 : c->id);
}

}  // namespace game
