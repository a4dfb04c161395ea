#include "board/SlotGravity.h"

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

// A cell a piece may move into now; `holder` is the cell's holder.
bool OpenForFall(const Slot* cell, const SlotForChip* holder) {
    return cell && cell->gravity && !cell->isPausingGravity && !(holder && holder->GetChip());
}

}  // namespace

SlotGravity::SlotGravity() {
    allIndex_ = all_.size();
    all_.push_back(this);
}

SlotGravity::~SlotGravity() {
    // Swap-remove: the flag set on all of them is the same, order does not matter.
    SlotGravity* last = all_.back();
    all_[allIndex_] = last;
    last->allIndex_ = allIndex_;
    all_.pop_back();
}

void SlotGravity::OnCreate() {
    slot = GetComponent<Slot>();
    slotForChip = RefOf(GetComponent<SlotForChip>());
    xform_ = &transform();
}

void SlotGravity::OnStart() { Shading(); }

void SlotGravity::OnUpdate() { GravityReaction(); }

SlotGravity::Cells SlotGravity::Resolve() const {
    Cells c;
    c.links = BoardChanges::links;
    c.slotSerial = slot.serialNumber();
    c.holderSerial = slotForChip.serialNumber();
    c.cell = slot.Get();
    c.holder = slotForChip.Get();
    if (!c.cell) return c;
    c.ownCell = &c.cell->gameObject() == &gameObject();
    auto near = [](Slot* s, Slot*& to, SlotForChip*& holder) {
        to = s;
        holder = s ? s->slotForChip.Get() : nullptr;
    };
    near(c.cell->GetNearSlotDropDown(), c.down, c.downHolder);
    near(c.cell->GetNearSlotDropDownRight(), c.right, c.rightHolder);
    near(c.cell->GetNearSlotDropDownLeft(), c.left, c.leftHolder);
    return c;
}

// The cell, its holder and the three cells ahead with their holders are
// resolved once and kept while no link on the board changed: cells live as
// long as the board, and every change of who neighbours whom (or a cell's
// end) moves BoardChanges::links.
const SlotGravity::Cells& SlotGravity::Current() {
    if (!cells_.valid || cells_.links != BoardChanges::links || cells_.slotSerial != slot.serialNumber() ||
        cells_.holderSerial != slotForChip.serialNumber()) {
        cells_ = Resolve();
        cells_.valid = true;
    } else if (checkCells) {
        const Cells fresh = Resolve();
        if (fresh.cell != cells_.cell || fresh.holder != cells_.holder || fresh.down != cells_.down ||
            fresh.downHolder != cells_.downHolder || fresh.right != cells_.right ||
            fresh.rightHolder != cells_.rightHolder || fresh.left != cells_.left ||
            fresh.leftHolder != cells_.leftHolder) {
            ++cellMismatches;
            engine::Log::Error("SlotGravity: kept neighbours of a cell are out of date in frame " +
                               std::to_string(engine::Time::FrameCount()));
            cells_ = fresh;
            cells_.valid = true;
        }
    }
    return cells_;
}

bool SlotGravity::GravityReaction() {
    GameMain* gm = GameMain::main.Get();
    const Cells& c = Current();
    bool moved = false;
    // A second pass after a straight move always stops at the empty holder.
    for (int pass = 0; pass < 2; ++pass) {
        if (!gm || !gm->CanIGravity()) return moved;
        if (!c.holder || !c.cell) return moved;
        Chip* piece = c.holder->GetChip();
        chip = piece;
        if (!piece || !piece->canMove) return moved;
        // The cell is normally this object, whose transform is kept.
        const engine::Transform& at = c.ownCell ? *xform_ : c.cell->transform();
        if (at.position() != piece->Xform().position()) return moved;
        if (OpenForFall(c.down, c.downHolder)) {
            c.down->SetChip(piece);
            moved = true;
            continue;
        }
        if (c.cell->DropLock()) return moved;
        if (engine::Random::Global().Value() <= 0.5f) {
            Slide(piece, c.right, c.rightHolder);
            Slide(piece, c.left, c.leftHolder);
        } else {
            Slide(piece, c.left, c.leftHolder);
            Slide(piece, c.right, c.rightHolder);
        }
        return moved;
    }
    return moved;
}

bool SlotGravity::Slide(Chip* piece, Slot* target, const SlotForChip* holder) {
    if (!piece || !OpenForFall(target, holder) || !target->GetShadow() || target->GetChipShadow()) return false;
    target->SetChip(piece);
    return true;
}

void SlotGravity::SlideLeft() {
    Slot* cell = slot.Get();
    Slot* target = cell ? cell->GetNearSlotDropDownLeft() : nullptr;
    if (target) Slide(chip.Get(), target, target->slotForChip.Get());
}

void SlotGravity::SlideRight() {
    Slot* cell = slot.Get();
    Slot* target = cell ? cell->GetNearSlotDropDownRight() : nullptr;
    if (target) Slide(chip.Get(), target, target->slotForChip.Get());
}

// The flag only says whether a slide into this cell is allowed at all. The
// scan does not depend on the cell: it reads the slot map column by column,
// bottom to top, and answers true at the first missing cell, cell without
// gravity, cell without an upstream neighbour or paused cell; a teleport
// target without an obstacle ends its column's scan. Only when all nine
// columns end that way is it false.
void SlotGravity::Shading() { shadow = BoardShadow(); }

bool SlotGravity::BoardShadow() {
    BoardManager* board = BoardManager::main.Get();
    if (!board) return true;
    for (int x = 0; x < MapData::MaxWidth; ++x) {
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            Slot* cell = board->slots[BoardManager::SlotKey(x, y)].Get();
            if (!cell || !cell->gravity || !cell->GetNearSlotDropUp() || cell->isPausingGravity) return true;
            if (cell->teleportTarget && !cell->GetBlock()) break;
        }
    }
    return false;
}

// The flag is the same for every cell: it is worked out once.
void SlotGravity::Reshading() {
    BoardManager* board = BoardManager::main.Get();
    engine::GameObject* group = board ? board->slotGroup.Get() : nullptr;
    if (!group) return;
    const bool flag = BoardShadow();
    // The fall steps under the group, inactive ones included.
    const engine::Transform* top = &group->transform();
    size_t reached = 0;
    for (SlotGravity* g : all_) {
        if (g->destroyed()) continue;
        for (const engine::Transform* t = &g->transform(); t; t = t->parent())
            if (t == top) {
                g->shadow = flag;
                ++reached;
                break;
            }
    }
    if (checkCells) {
        const std::vector<SlotGravity*> walked = group->GetComponentsInChildren<SlotGravity>(true);
        bool same = walked.size() == reached;
        for (const SlotGravity* g : walked) same = same && g->shadow == flag;
        if (!same) {
            ++cellMismatches;
            engine::Log::Error("SlotGravity: reshading missed a cell of the slot group in frame " +
                               std::to_string(engine::Time::FrameCount()));
        }
    }
}

}  // namespace game
