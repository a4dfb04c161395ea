/*
 * Turns a merge into a three-wide band that crushes its way across the board. Rolling records the
 * start cell, takes the rolling count and starts preRollingProcess, which crushes the opening
 * block and hands over to RollingProcess for the steps and the cleanup. The two routines share the
 * start position, the jelly flag and the list of cells whose gravity the band has paused. A cell
 * is paused as the band reaches it and resumed once the band has passed, so pieces don't fall into
 * the band's path. The count is released near the end, before the effect despawns itself.
 */
#include "pieces/LargeCandyMixEffect.h"

#include <algorithm>

#include "board/SlotGravity.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "foundation/Utils.h"
#include "level/MapData.h"
#include "pieces/CameraShake.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SmallCandyMixEffect.h"
#include "pieces/SoundSFX.h"

namespace game {

using pieces::Board;
using pieces::Controller;

namespace {

// Null for a side that is not straight; RollingProcess then ends the band where it was made.
const std::array<LargeCandyMixEffect::Offset, 3>* Leading(Side side) {
    switch (side) {
        case Side::Top: return &LargeCandyMixEffect::Top;
        case Side::Bottom: return &LargeCandyMixEffect::Bottom;
        case Side::Right: return &LargeCandyMixEffect::Right;
        case Side::Left: return &LargeCandyMixEffect::Left;
        default: return nullptr;
    }
}

Side Opposite(Side side) {
    switch (side) {
        case Side::Top: return Side::Bottom;
        case Side::Bottom: return Side::Top;
        case Side::Right: return Side::Left;
        case Side::Left: return Side::Right;
        default: return Side::Null;
    }
}

int Sign(int v) { return (v > 0) - (v < 0); }

bool JellyLevel() { return MapData::main && MapData::main->target == GoalTarget::Jelly; }

}  // namespace

// The centre moves at most nine cells and stops one short of the border, since the band reaches
// one cell further. On a board 9 wide, rolling right from x = 4 gives min(7, 13) = 7, and the edge
// covers column 8. From x = 8 the result is also 7, behind the start, which RollingProcess has to
// check for.
void LargeCandyMixEffect::RollTarget(Side side, int width, int height, int& x, int& y) {
    switch (side) {
        case Side::Top: y = std::min(height - 2, y + 9); break;
        case Side::Bottom: y = std::max(1, y - 9); break;
        case Side::Right: x = std::min(width - 2, x + 9); break;
        case Side::Left: x = std::max(1, x - 9); break;
        default: break;
    }
}

// Clears what an earlier use of this object may have left behind, above all the jelly flag and the
// paused cells.
void LargeCandyMixEffect::OnSpawn() {
    BombMixEffect::OnSpawn();
    id = targetId = subId = -1;
    holdingSlotA.Reset();
    holdingSlotB.Reset();
    IsPaintedJelly = false;
    listTrampledSlotGravity.clear();
    objRollingCandy.Reset();
    rollingSound = {};
    size = 3;
    startSlotX = startSlotY = 0;
}

// Covers an effect that leaves before RollingProcess reaches its own stop; the looping sound would
// otherwise go on.
void LargeCandyMixEffect::OnDespawn() {
    rollingSound.Stop();
    BombMixEffect::OnDespawn();
}

void LargeCandyMixEffect::Rolling(Side sideDirection, engine::Ref<Slot> holdingA, engine::Ref<Slot> holdingB) {
    // The position and the jelly flag are read before ParentRemove; from here on the routines work
    // from startSlotX and startSlotY and do not ask for the cell again.
    if (Slot* cell = GetSlot()) {
        startSlotX = cell->x;
        startSlotY = cell->y;
        IsPaintedJelly = cell->IsPaintedJelly;
    }
    holdingSlotA = holdingA;
    holdingSlotB = holdingB;
    // Taken before the first wait and given back in FinishCount, so the count spans both routines.
    HoldRolling();
    ParentRemove();
    Utils::DisableAllSpriteRenderer(&gameObject());
    StartRoutine(preRollingProcess(sideDirection));
    SoundSFX::PlayCap(SFXIndex::CandyBombStart);
    rollingSound = SoundSFX::Play(SFXIndex::CandyBombCandyBombMixRollingLoop, true);
}

// A cell gets one entry however often the band covers it, so it is resumed once, by Unlist or by
// the closing sweep.
void LargeCandyMixEffect::List(Slot* cell) {
    cell->PauseGravity(0);
    if (std::find(listTrampledSlotGravity.begin(), listTrampledSlotGravity.end(), engine::Ref<Slot>(cell)) ==
        listTrampledSlotGravity.end())
        listTrampledSlotGravity.emplace_back(cell);
}

// Resumes a cell only if this band has listed it; the gravity of other cells is not touched.
void LargeCandyMixEffect::Unlist(Slot* cell) {
    auto it = std::find(listTrampledSlotGravity.begin(), listTrampledSlotGravity.end(), engine::Ref<Slot>(cell));
    if (it == listTrampledSlotGravity.end()) return;
    listTrampledSlotGravity.erase(it);
    cell->ResumeGravity();
}

// Every crush of the band carries the same id and the jelly flag as it stands now, so jelly must
// be noted before the cells are crushed.
void LargeCandyMixEffect::CrushCell(int x, int y) {
    if (BoardManager* board = Board())
        board->SlotCrush(x, y, false, ScoreType::Match3, true, 0, id, Side::Null, IsPaintedJelly, -1);
}

// Positions without a cell are skipped, so a block at the border is simply smaller. The opening
// block is listed and paused for the roll to release; the closing one is not, because the sweep
// resumes everything right after it.
void LargeCandyMixEffect::CrushBlock(int cx, int cy, bool listAndPause) {
    BoardManager* board = Board();
    if (!board) return;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            Slot* cell = board->GetSlot(cx + dx, cy + dy);
            if (!cell) continue;
            CrushCell(cx + dx, cy + dy);
            if (listAndPause) List(cell);
        }
}

// Only raises the flag: once the band has met painted jelly, its later crushes keep carrying it.
void LargeCandyMixEffect::NoteJellyAround(int cx, int cy) {
    if (!JellyLevel()) return;
    BoardManager* board = Board();
    if (!board) return;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Slot* cell = board->GetSlot(cx + dx, cy + dy); cell && cell->IsPaintedJelly) IsPaintedJelly = true;
}

void LargeCandyMixEffect::FinishCount() {
    // Without a successful release there is no event to count.
    if (!ReleaseRolling()) return;
    if (GameMain* gm = Controller()) gm->EventCounter();
}

engine::Routine LargeCandyMixEffect::preRollingProcess(Side side) {
    if (engine::GameObject* make = PieceSpawn::Block(SpawnStringBlockType::LargeCandyMake)) {
        engine::Vector3 p = transform().position();
        make->transform().SetPosition({p.x, p.y, p.z - 1});
        PieceSpawn::DespawnBlock(make, 0.5f);
    }
    co_await engine::WaitSeconds(0.3f);
    // The merge cells are resumed before CrushBlock pauses the opening block. Resuming them later
    // could undo the band's own pause on a cell they share.
    if (Slot* a = holdingSlotA.Get()) a->ResumeGravity();
    if (Slot* b = holdingSlotB.Get()) b->ResumeGravity();
    NoteJellyAround(startSlotX, startSlotY);
    co_await engine::NextFrame();
    CrushBlock(startSlotX, startSlotY, true);
    co_await engine::WaitSeconds(0.2f);
    if (engine::GameObject* roll = PieceSpawn::Block(SpawnStringBlockType::LargeCandyRolling)) {
        roll->transform().SetPosition(transform().position());
        roll->transform().SetLocalScale({1, 1, 1});
        objRollingCandy = roll;
    }
    // Started even when no rolling object could be made, because RollingProcess also does the
    // cleanup and releases the count.
    StartRoutine(RollingProcess(side));
}

engine::Routine LargeCandyMixEffect::RollingProcess(Side side) {
    BoardManager* board = Board();
    const auto* leading = Leading(side);
    const auto* trailing = Leading(Opposite(side));
    int cx = startSlotX, cy = startSlotY;
    // Set when the band cannot roll at all; the closing crush is then left out, as the opening
    // block has already hit the same cells.
    bool stopped = false;
    if (!objRollingCandy.Get() || !board || !board->boardData || !leading) {
        // Nowhere to roll: the band ends where it was made.
        stopped = true;
    } else {
        int tx = cx, ty = cy;
        RollTarget(side, board->boardData->width, board->boardData->height, tx, ty);
        objRollingCandy->transform().SetLocalEulerAngles({0, 0, SmallCandyMixEffect::RollAngle(side)});
        // A start on the outermost row or column in the roll direction lies beyond the target.
        if ((side == Side::Top && cy > ty) || (side == Side::Bottom && cy < ty) ||
            (side == Side::Right && cx > tx) || (side == Side::Left && cx < tx))
            stopped = true;
        // One cell per pass. From (4, 4) to the right on a board 9 wide the target is x = 7: three
        // passes of 0.2 seconds each. A start already on the target makes no pass, yet still gets
        // the closing crush.
        while (!stopped && (cx != tx || cy != ty)) {
            const int ox = cx, oy = cy;
            cx += Sign(tx - cx);
            cy += Sign(ty - cy);
            // The board is fetched again after each wait, since it may have gone in the meantime.
            board = Board();
            if (!board) co_return;
            if (engine::GameObject* roll = objRollingCandy.Get()) {
                engine::Vector3 p = board->GetSlotPosition(cx, cy);
                engine::tween::Move(roll->transform(), {p.x, p.y, p.z - 1}, RollingMoveDelay)
                    .SetEase(engine::Ease::Linear);
            }
            ShakeMainCamera(RollingMoveDelay, 0.1f);
            co_await engine::WaitSeconds(RollingMoveDelay);
            board = Board();
            if (!board) co_return;
            // The whole leading edge is checked before any of it is crushed, so jelly under one of
            // the three cells counts for all of them.
            if (JellyLevel())
                for (const Offset& o : *leading)
                    if (Slot* cell = board->GetSlot(cx + o.dx, cy + o.dy); cell && cell->IsPaintedJelly)
                        IsPaintedJelly = true;
            for (size_t i = 0; i < leading->size(); ++i) {
                const Offset lead = (*leading)[i];
                const Offset trail = (*trailing)[i];
                if (board->GetSlot(cx + lead.dx, cy + lead.dy)) CrushCell(cx + lead.dx, cy + lead.dy);
                // The trailing edge is taken from the old centre. Moving right from x = 4 to 5
                // crushes and pauses column 6 and resumes column 3, which leaves columns 4 to 6
                // paused under the band. Both edge tables run in the same order, so lead and trail
                // lie in the same row or column.
                if (Slot* back = board->GetSlot(ox + trail.dx, oy + trail.dy)) Unlist(back);
                if (Slot* front = board->GetSlot(cx + lead.dx, cy + lead.dy)) List(front);
            }
        }
    }
    NoteJellyAround(cx, cy);
    co_await engine::NextFrame();
    board = Board();
    if (board && !stopped) CrushBlock(cx, cy, false);
    // Every cell still paused by the band (the nine around it) falls again.
    for (const engine::Ref<Slot>& ref : listTrampledSlotGravity)
        if (Slot* cell = ref.Get()) cell->ResumeGravity();
    listTrampledSlotGravity.clear();
    // The closing effect appears where the rolling object stands, or at this object if there is
    // none.
    engine::Vector3 at = transform().position();
    if (engine::GameObject* roll = objRollingCandy.Get()) {
        at = roll->transform().position();
        PieceSpawn::DespawnBlock(roll);
    }
    objRollingCandy.Reset();
    // Comes after the sweep, when the band holds no cell paused any more.
    SlotGravity::Reshading();
    if (engine::GameObject* crush = PieceSpawn::Effect(SpawnStringEffectType::LargeCandyCrush)) {
        crush->transform().SetPosition(at);
        PieceSpawn::DespawnEffect(crush, 0.6f);
    }
    FinishCount();
    rollingSound.Stop();
    SoundSFX::PlayCap(SFXIndex::CandyBombCandyBombMixRollingEnd);
    DespawnSelf();  // last: it ends this routine
}

}  // namespace game
