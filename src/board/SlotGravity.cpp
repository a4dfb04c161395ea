#include "board/SlotGravity.h"

#include <cstdint>
#include <string>

#include "board/BoardChanges.h"
#include "board/BoardManager.h"
#include "board/RefOf.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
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
    xform_ = &transform();
}

void SlotGravity::OnStart() { Shading(); }

void SlotGravity::OnUpdate() { GravityReaction(); }

// Switched off, the cell misses changes: it looks afresh when back.
void SlotGravity::OnEnable() { resting_ = false; }
void SlotGravity::OnDisable() { resting_ = false; }

bool SlotGravity::GravityReaction() {
    GameMain* gm = GameMain::main.Get();
    if (resting_) {
        if (StillResting(gm)) {
            if (!checkResting) {
                // The reaction would find the same blocked piece and only draw.
                engine::Random::Global().Value();
                return false;
            }
            CheckRestingAnswer(gm);
            return false;
        }
        resting_ = false;
    }
    return React(gm);
}

// Resting: the last reaction drew for a piece that could go nowhere, while
// no piece on the board moved. Its answer holds while the same piece still
// sits exactly on this cell, the whole board still rests and nothing the
// reaction reads (BoardChanges::flow) has changed.
bool SlotGravity::StillResting(GameMain* gm) const {
    if (!gm || gm != restingFor_ || gm->gravity != 0 || !gm->CanIGravity()) return false;
    if (BoardChanges::flow != restingSince_ || slot.serialNumber() != restingSlot_) return false;
    SlotForChip* holder = slotForChip.Get();
    Chip* piece = holder ? holder->GetChip() : nullptr;
    return piece && piece == restingPiece_ && piece->canMove && piece->Xform().position() == xform_->position();
}

// Tests: the full reaction runs in place of the shortcut; it must do what
// the shortcut does, one draw and nothing else.
void SlotGravity::CheckRestingAnswer(GameMain* gm) {
    engine::Random expected = engine::Random::Global();
    expected.Value();
    Chip* before = chip.Get();
    const bool moved = React(gm);
    engine::Random after = engine::Random::Global();
    SlotForChip* holder = slotForChip.Get();
    if (moved || !resting_ || chip.Get() != before || !holder || holder->GetChip() != before ||
        expected.NextU64() != after.NextU64()) {
        ++restingMismatches;
        const Slot* cell = slot.Get();
        engine::Log::Error("SlotGravity: a resting cell " + (cell ? std::to_string(cell->x) + "," + std::to_string(cell->y) : std::string("?")) +
                           " did more than draw in frame " + std::to_string(engine::Time::FrameCount()));
    }
}

bool SlotGravity::React(GameMain* gm) {
    // Handles are resolved once per call; a straight move changes none of
    // them, only which holder has the piece.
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
        const bool ownCell = &cell->gameObject() == &gameObject();
        // The cell is normally this object, whose transform is kept.
        const engine::Transform& at = ownCell ? *xform_ : cell->transform();
        if (at.position() != piece->Xform().position()) return moved;
        Slot* down = cell->GetNearSlotDropDown();
        if (OpenForFall(down)) {
            down->SetChip(piece);
            moved = true;
            continue;
        }
        if (cell->DropLock()) return moved;
        Slot* right = cell->GetNearSlotDropDownRight();
        Slot* left = cell->GetNearSlotDropDownLeft();
        const uint64_t changes = BoardChanges::flow;
        bool slid = false;
        if (engine::Random::Global().Value() <= 0.5f) {
            slid = Slide(piece, right);
            slid = Slide(piece, left) || slid;
        } else {
            slid = Slide(piece, left);
            slid = Slide(piece, right) || slid;
        }
        if (!slid && ownCell && gm->gravity == 0 && changes == BoardChanges::flow) {
            resting_ = true;
            restingFor_ = gm;
            restingPiece_ = piece;
            restingSince_ = changes;
            restingSlot_ = slot.serialNumber();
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
    const bool before = shadow;
    ComputeShadow();
    if (shadow != before) BoardChanges::NoteFlow();
}

void SlotGravity::ComputeShadow() {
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
