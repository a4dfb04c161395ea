#include "board/SlotGravity.h"

#include <algorithm>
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

namespace {

// The process-wide source, resolved once: a resting cell draws from it
// every frame.
engine::Random& g_random = engine::Random::Global();
// Stands for a missing holder in a rest's counts: it never moves.
constexpr uint32_t kNoHolder = 0;

}  // namespace

// The counts only grow, so an unchanged sum is four unchanged holders. The
// holders kept in the cells live as long as their cells, whose end moves
// the link count, which is looked at first.
inline bool SlotGravity::StillAtRest() const {
    return rest_.links == BoardChanges::links && cells_.slotSerial == slot.serialNumber() &&
           cells_.holderSerial == slotForChip.serialNumber() &&
           *rest_.counts[0] + *rest_.counts[1] + *rest_.counts[2] + *rest_.counts[3] == rest_.changes;
}

inline bool SlotGravity::RestDraws() const {
    Chip* piece = rest_.piece;
    if (!piece || !piece->canMove) return false;
    GameMain* gm = GameMain::main.Get();
    if (!gm || !gm->CanIGravity()) return false;
    return rest_.cellAt->position() == rest_.pieceAt->position() && !cells_.cell->DropLock();
}

// A cell at rest skips its step; only the slide order's draw is kept, so
// that the random stream goes on exactly as the full step would move it.
void SlotGravity::OnUpdate() {
    if (rest_.on && !checkCells && StillAtRest()) {
        if (RestDraws()) g_random.NextU64();  // one Value() is one draw
        return;
    }
    Step();
}

bool SlotGravity::AtRest() const { return rest_.on && StillAtRest(); }

void SlotGravity::Step() {
    if (rest_.on && StillAtRest())
        CheckRest();
    else
        GravityReaction();
}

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
    rest_.on = false;
    GameMain* gm = GameMain::main.Get();
    // While falls wait (an animation plays), no cell looks any further.
    if (!gm || !gm->CanIGravity()) return false;
    const Cells& c = Current();
    bool moved = false;
    // A second pass after a straight move always stops at the empty holder.
    for (int pass = 0; pass < 2; ++pass) {
        if (!gm || !gm->CanIGravity()) return moved;
        if (!c.holder || !c.cell) return moved;
        Chip* piece = c.holder->GetChip();
        chip = piece;
        if (!piece || !piece->canMove) break;
        // The cell is normally this object, whose transform is kept.
        const engine::Transform& at = c.ownCell ? *xform_ : c.cell->transform();
        if (at.position() != piece->Xform().position()) break;
        if (OpenForFall(c.down, c.downHolder)) {
            c.down->SetChip(piece);
            moved = true;
            continue;
        }
        if (c.cell->DropLock()) break;
        if (engine::Random::Global().Value() <= 0.5f) {
            Slide(piece, c.right, c.rightHolder);
            Slide(piece, c.left, c.leftHolder);
        } else {
            Slide(piece, c.left, c.leftHolder);
            Slide(piece, c.right, c.rightHolder);
        }
        break;
    }
    NoteRest(c);
    return moved;
}

namespace {

// A cell ahead that no piece can enter: missing, or holding a piece.
bool Filled(const Slot* cell, const SlotForChip* holder) { return !cell || (holder && holder->GetChip()); }

}  // namespace


void SlotGravity::NoteRest(const Cells& c) {
    Chip* piece = c.holder->GetChip();
    if (piece && !(Filled(c.down, c.downHolder) && Filled(c.right, c.rightHolder) && Filled(c.left, c.leftHolder)))
        return;
    auto count = [](const SlotForChip* h) { return h ? &h->changes : &kNoHolder; };
    rest_.on = true;
    rest_.links = c.links;
    rest_.counts = {count(c.holder), count(c.downHolder), count(c.rightHolder), count(c.leftHolder)};
    rest_.changes = *rest_.counts[0] + *rest_.counts[1] + *rest_.counts[2] + *rest_.counts[3];
    rest_.piece = piece;
    rest_.cellAt = c.ownCell ? xform_ : &c.cell->transform();
    rest_.pieceAt = piece ? &piece->Xform() : nullptr;
}

void SlotGravity::CheckRest() {
    const Cells& c = cells_;
    engine::Random expected = engine::Random::Global();
    if (RestDraws()) expected.NextU64();
    auto held = [](const SlotForChip* h) { return h ? h->GetChip() : nullptr; };
    const Chip* before[4] = {held(c.holder), held(c.downHolder), held(c.rightHolder), held(c.leftHolder)};
    GravityReaction();
    engine::Random now = engine::Random::Global();
    const Chip* after[4] = {held(c.holder), held(c.downHolder), held(c.rightHolder), held(c.leftHolder)};
    const bool sameDraws = expected.NextU64() == now.NextU64() && expected.NextU64() == now.NextU64();
    const bool samePieces = std::equal(before, before + 4, after);
    if (!sameDraws || !samePieces) {
        ++restMismatches;
        engine::Log::Error(std::string("SlotGravity: the full step of a cell at rest ") +
                           (samePieces ? "" : "moved a piece ") + (sameDraws ? "" : "drew differently ") +
                           "in frame " + std::to_string(engine::Time::FrameCount()));
    }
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
