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
    // Handles are resolved once per call; a straight move changes none of
    // them, only which holder has the piece.
    GameMain* gm = GameMain::main.Get();
    SlotForChip* holder = slotForChip.Get();
    Slot* cell = slot.Get();
    bool moved = false;
    // A second pass after a straight move always stops at the empty holder.
    for (int pass = 0; pass < 2; ++pass) {
        if (!gm || !gm->CanIGravity()) return moved;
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
        Slot* right = cell->GetNearSlotDropDownRight();
        Slot* left = cell->GetNearSlotDropDownLeft();
        if (engine::Random::Global().Value() <= 0.5f) {
            Slide(piece, right);
            Slide(piece, left);
        } else {
            Slide(piece, left);
            Slide(piece, right);
        }
        return moved;
    }
    return moved;
}

bool SlotGravity::Slide(Chip* piece, Slot* target) {
    if (!piece || !OpenForFall(target) || !target->GetShadow() || target->GetChipShadow()) return false;
    target->SetChip(piece);
    return true;
}

void SlotGravity::SlideLeft() {
    Slot* cell = slot.Get();
    if (cell) Slide(chip.Get(), cell->GetNearSlotDropDownLeft());
}

void SlotGravity::SlideRight() {
    Slot* cell = slot.Get();
    if (cell) Slide(chip.Get(), cell->GetNearSlotDropDownRight());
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
