#include "board/SlotGravity.h"

#include "board/BoardManager.h"
#include "board/RefOf.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "pieces/Chip.h"
#include "play/GameMain.h"

namespace game {
namespace {

bool GravityAllowed() {
    GameMain* gm = GameMain::main.Get();
    return gm && gm->CanIGravity();
}

// A cell a piece may move into now.
bool OpenForFall(const Slot* cell) { return cell && cell->gravity && !cell->isPausingGravity && !cell->GetChip(); }

}  // namespace

void SlotGravity::OnCreate() {
    slot = GetComponent<Slot>();
    slotForChip = RefOf(GetComponent<SlotForChip>());
}

void SlotGravity::OnStart() { Shading(); }

void SlotGravity::OnUpdate() { GravityReaction(); }

bool SlotGravity::GravityReaction() {
    bool moved = false;
    // A second pass after a straight move always stops at the empty holder.
    for (int pass = 0; pass < 2; ++pass) {
        if (!GravityAllowed()) return moved;
        SlotForChip* holder = slotForChip.Get();
        Slot* cell = slot.Get();
        if (!holder || !cell) return moved;
        Chip* piece = holder->GetChip();
        chip = piece;
        if (!piece || !piece->canMove) return moved;
        if (cell->transform().position() != piece->transform().position()) return moved;
        Slot* down = cell->GetNearSlotDropDown();
        if (OpenForFall(down)) {
            down->SetChip(piece);
            moved = true;
            continue;
        }
        if (cell->DropLock()) return moved;
        if (engine::Random::Global().Value() <= 0.5f) {
            SlideRight();
            SlideLeft();
        } else {
            SlideLeft();
            SlideRight();
        }
        return moved;
    }
    return moved;
}

bool SlotGravity::Slide(Slot* target) {
    Chip* piece = chip.Get();
    if (!piece || !OpenForFall(target) || !target->GetShadow() || target->GetChipShadow()) return false;
    target->SetChip(piece);
    return true;
}

void SlotGravity::SlideLeft() {
    Slot* cell = slot.Get();
    if (cell) Slide(cell->GetNearSlotDropDownLeft());
}

void SlotGravity::SlideRight() {
    Slot* cell = slot.Get();
    if (cell) Slide(cell->GetNearSlotDropDownRight());
}

// The flag only says whether a slide into this cell is allowed at all. The
// scan does not depend on the cell: it reads the slot map column by column,
// bottom to top, and answers true at the first missing cell, cell without
// gravity, cell without an upstream neighbour or paused cell; a teleport
// target without an obstacle ends its column's scan. Only when all nine
// columns end that way is it false.
void SlotGravity::Shading() {
    BoardManager* board = BoardManager::main.Get();
    if (!board) {
        shadow = true;
        return;
    }
    for (int x = 0; x < MapData::MaxWidth; ++x) {
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            Slot* cell = board->slots[BoardManager::SlotKey(x, y)].Get();
            if (!cell || !cell->gravity || !cell->GetNearSlotDropUp() || cell->isPausingGravity) {
                shadow = true;
                return;
            }
            if (cell->teleportTarget && !cell->GetBlock()) break;
        }
    }
    shadow = false;
}

void SlotGravity::Reshading() {
    BoardManager* board = BoardManager::main.Get();
    engine::GameObject* group = board ? board->slotGroup.Get() : nullptr;
    if (!group) return;
    for (SlotGravity* g : group->GetComponentsInChildren<SlotGravity>(true)) g->Shading();
}

}  // namespace game
