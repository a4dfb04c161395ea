/*
 * Rolls a candy in a straight line across the board, crushing the cells it enters. CreateMix
 * waits, Rolling takes the effect out of its cell and spawns a separate roll object, and
 * RollingProcess moves that object cell by cell until the target, an obstacle, a Pocket or another
 * candy ends the roll. lastPositionSlot and IsPaintedJelly carry state from step to step. An
 * ending releases the rolling count, then calls RemoveEffect for the visible objects and
 * EndRolling for gravity, sound and the despawn; both are virtual, so a subclass can put work in
 * between.
 */
#include "pieces/SmallCandyMixEffect.h"

#include <algorithm>

#include "board/SlotGravity.h"
#include "engine/GameObject.h"
#include "engine/ScopedClaim.h"
#include "engine/Tween.h"
#include "foundation/Utils.h"
#include "level/MapData.h"
#include "pieces/CameraShake.h"
#include "pieces/CandyChip.h"
#include "pieces/LargeCandyMixEffect.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/Pocket.h"
#include "pieces/SoundSFX.h"

namespace game {

using pieces::Board;
using pieces::Controller;

namespace {

bool IsStraight(Side side) {
    return side == Side::Top || side == Side::Bottom || side == Side::Right || side == Side::Left;
}

int Sign(int v) { return (v > 0) - (v < 0); }

engine::Vector3 Nearer(engine::Vector3 p) { return {p.x, p.y, p.z - 1}; }


}  // namespace

// Degrees about z, with Top as the unturned pose; a side that is not straight also gives 0.
float SmallCandyMixEffect::RollAngle(Side side) {
    switch (side) {
        case Side::Bottom: return 180.f;
        case Side::Right: return -90.f;
        case Side::Left: return 90.f;
        default: return 0.f;
    }
}

// One coordinate moves at most, so the path stays in its row or column. It is clamped to the
// board: with width 9, Right never gives more than 8.
void SmallCandyMixEffect::RollTarget(Side side, int width, int height, int& x, int& y) {
    switch (side) {
        case Side::Top: y = std::min(height - 1, y + kMaxRollCells); break;
        case Side::Bottom: y = std::max(0, y - kMaxRollCells); break;
        case Side::Right: x = std::min(width - 1, x + kMaxRollCells); break;
        case Side::Left: x = std::max(0, x - kMaxRollCells); break;
        default: break;
    }
}

void SmallCandyMixEffect::OnSpawn() {
    BombMixEffect::OnSpawn();
    // A pooled roll starts clean: nothing of its last use carries over.
    id = targetId = subId = -1;
    isAfterEffect = false;
    IsPaintedJelly = false;
    lastPositionSlot.Reset();
    listTrampledSlotGravity.clear();
    objMixAddEffect.Reset();
    objRollingCandy.Reset();
    rollingSound = {};
    startSlot.Reset();
    startSlotX = startSlotY = 0;
}

void SmallCandyMixEffect::OnDespawn() {
    rollingSound.Stop();
    BombMixEffect::OnDespawn();
}

void SmallCandyMixEffect::CreateMix(Side sideDirection) { StartRoutine(WaitCreateMix(0, sideDirection)); }

engine::Routine SmallCandyMixEffect::WaitCreateMix(float waitTime, Side sideDirection) {
    GameMain* gm = Controller();
    if (!gm) co_return;
    {
        // The wait belongs to the roll: no turn ends and nothing falls meanwhile.
        // Both are given back however the wait ends (an effect taken back mid-wait too).
        engine::ScopedClaim<GameMain, BusyCounter> busy(*gm, &GameMain::rolling);
        // One holder of the board's drop lock among the effects that hold it.
        struct LockHold {
            engine::Ref<SmallCandyMixEffect> effect;
            ~LockHold() {
                if (SmallCandyMixEffect* e = effect.Get()) e->ReleaseLockDrop();
            }
        } lock{engine::Ref<SmallCandyMixEffect>(this)};
        HoldLockDrop();
        co_await engine::WaitSeconds(waitTime);
    }
    // The block above has closed, so the claim and the drop lock are already given back. Rolling
    // follows with no wait between and takes its own hold.
    Rolling(sideDirection);
}

void SmallCandyMixEffect::Rolling(Side sideDirection) {
    BoardManager* board = Board();
    GameMain* gm = Controller();
    rollingDirection = sideDirection;
    // The cell and its coordinates are stored before ParentRemove takes the effect out, because
    // RollingProcess starts from them.
    if (Slot* cell = GetSlot()) {
        startSlot = cell;
        startSlotX = cell->x;
        startSlotY = cell->y;
        PauseEntered(cell, sideDirection == Side::Top);
        IsPaintedJelly = cell->IsPaintedJelly;
        // The effect leaves the cell first: the crush is the cell's, not the effect's.
        ParentRemove();
        // A start cell that holds a block is left alone. With the RescueVS target, a turn that is
        // not the player's calls RockCandyFill instead of crushing.
        if (!cell->GetBlock() && board) {
            const bool computersTurn = MapData::main && MapData::main->target == GoalTarget::RescueVS && gm &&
                                       gm->currentTurn != VSTurn::Player;
            if (computersTurn)
                cell->RockCandyFill();
            else
                board->SlotCrush(startSlotX, startSlotY, false, ScoreType::ChipCrushByItemBlock, true, 0, id,
                                 Side::Null, IsPaintedJelly, -1);
        }
    }
    ParentRemove();
    // The roll object shows the candy from here on.
    Utils::DisableAllSpriteRenderer(&gameObject());
    // The roll still runs without this object: the visible moves are skipped and RemoveEffect uses
    // the effect's own position.
    if (engine::GameObject* roll = PieceSpawn::Block(SpawnStringBlockType::SmallCandyRolling)) {
        roll->transform().SetPosition(transform().position());
        objRollingCandy = roll;
        AfterRollingObjectCreate();
    }
    SoundSFX::PlayCap(SFXIndex::CandyBombStart);
    rollingSound = SoundSFX::Play(SFXIndex::CandyBombRollingLoop, true);
    // Taken before the routine starts, since its endings give the hold back through FinishCount.
    HoldRolling();
    StartRoutine(RollingProcess(sideDirection));
}

// An endless pause is recorded so that EndRolling can lift it, once per cell even if the cell was
// entered twice. A timed pause lasts slotDropLockTime and is not recorded.
void SmallCandyMixEffect::PauseEntered(Slot* cell, bool endless) {
    if (!cell) return;
    if (endless) {
        cell->PauseGravity(0);
        if (std::find(listTrampledSlotGravity.begin(), listTrampledSlotGravity.end(), engine::Ref<Slot>(cell)) ==
            listTrampledSlotGravity.end())
            listTrampledSlotGravity.emplace_back(cell);
    } else {
        cell->PauseGravity(slotDropLockTime);
    }
}

// The endings call this and EndRolling calls it again, so EventCounter runs only when
// ReleaseRolling returns true.
void SmallCandyMixEffect::FinishCount() {
    if (!ReleaseRolling()) return;
    if (GameMain* gm = Controller()) gm->EventCounter();
}

engine::Routine SmallCandyMixEffect::RollingProcess(Side side) {
    BoardManager* board = Board();
    Slot* start = startSlot.Get();
    if (!board || !board->boardData || !start || !IsStraight(side)) {
        // A roll that cannot go anywhere ends where it stands, leaving nothing behind.
        lastPositionSlot = startSlot;
        FinishCount();
        RemoveEffect();
        EndRolling();
        co_return;
    }
    int cx = startSlotX, cy = startSlotY;
    int tx = cx, ty = cy;
    RollTarget(side, board->boardData->width, board->boardData->height, tx, ty);
    if (engine::GameObject* roll = objRollingCandy.Get())
        roll->transform().SetLocalEulerAngles({0, 0, RollAngle(side)});
    lastPositionSlot = startSlot;
    while (true) {
        board = Board();
        if (!board) co_return;
        if (cx == tx && cy == ty) break;
        // Sign turns the remaining distance into one step: from (3, 4) towards (8, 4) it gives (1,
        // 0), so the next cell is (4, 4).
        const int nx = cx + Sign(tx - cx), ny = cy + Sign(ty - cy);
        Slot* next = board->GetSlot(nx, ny);
        // A missing or uncrushable cell stops the roll in the cell before it, with the ordinary
        // ending after the loop.
        if (!next || !next->canBeCrush) break;
        BlockInterface* block = next->GetBlock();
        if (!block) {
            // The two candies merge into a large one. The hold is kept here, as ChangeLargeCandy
            // calls FinishCount itself a frame later.
            if (auto* candy = dynamic_cast<CandyChip*>(next->GetChip())) {
                candy->CrushCandyChip();
                engine::Ref<Slot> from(board->GetSlot(cx, cy));
                startSlot = from;
                StartRoutine(ChangeLargeCandy(side, from, engine::Ref<Slot>(next)));
                ShakeMainCamera(RollingMoveDelay, 3.0f);
                co_return;
            }
        } else if (auto* pocket = dynamic_cast<Pocket*>(block)) {
            // A Pocket takes the roll in without a move or a crush. Other blocks fall through to
            // the code below and are rolled onto like an open cell.
            pocket->GoalIn(side);
            lastPositionSlot = next;
            FinishCount();
            RemoveEffect();
            EndRolling();
            co_return;
        }
        if (engine::GameObject* roll = objRollingCandy.Get())
            engine::tween::Move(roll->transform(), Nearer(next->transform().position()), RollingMoveDelay)
                .SetEase(engine::Ease::Linear);
        // The cell can go away during the wait, so it is kept as a reference and checked again, as
        // is the board.
        engine::Ref<Slot> entered(next);
        co_await engine::WaitSeconds(RollingMoveDelay);
        board = Board();
        Slot* cell = entered.Get();
        if (!board || !cell) co_return;
        cx = nx;
        cy = ny;
        lastPositionSlot = entered;
        // Once set, this stays set: if the second cell entered has painted jelly, that cell and
        // the later ones are crushed with it, whatever they hold.
        if (cell->IsPaintedJelly) IsPaintedJelly = true;
        board->SlotCrush(cx, cy, false, ScoreType::ChipCrushByItemBlock, true, 0, id, Side::Null, IsPaintedJelly,
                         -1);
        // The start cell was tested against Side::Top; from here on the cell's own head side
        // decides whether its pause is endless.
        PauseEntered(cell, side == cell->GetSideSlotHead());
    }
    FinishCount();
    SoundSFX::PlayCap(SFXIndex::CandyBombRemove);
    RemoveEffect();
    EndRolling();
}

// toSlot is the cell the roll had reached and fromSlot the one ahead, where the other candy was
// crushed. The large candy is placed in toSlot and rolls on in the same direction.
engine::Routine SmallCandyMixEffect::ChangeLargeCandy(Side side, engine::Ref<Slot> toSlot, engine::Ref<Slot> fromSlot) {
    co_await engine::NextFrame();
    lastPositionSlot = toSlot;
    FinishCount();
    Slot* to = toSlot.Get();
    engine::GameObject* obj = to ? PieceSpawn::Block(SpawnStringBlockType::LargeCandyMixEffect) : nullptr;
    auto* large = obj ? obj->GetComponent<LargeCandyMixEffect>() : nullptr;
    if (large && to) {
        // Whatever stands in the cell waits aside while the large candy leaves it.
        Chip* aside = to->GetChip();
        to->SetChip(large);
        large->transform().SetLocalPosition({0, 0, 0});
        large->Rolling(side, toSlot, fromSlot);
        if (aside) to->SetChip(aside);
    } else if (obj) {
        PieceSpawn::DespawnBlock(obj);
    }
    // Last: returning the effect ends this routine.
    RemoveEffect();
    EndRolling();
}

// The references are reset once their objects are returned, so a second call cannot return the
// same object twice.
void SmallCandyMixEffect::ReleaseRollingObjects() {
    if (engine::GameObject* roll = objRollingCandy.Get()) PieceSpawn::DespawnBlock(roll);
    objRollingCandy.Reset();
    if (engine::GameObject* deco = objMixAddEffect.Get()) PieceSpawn::DespawnEffect(deco);
    objMixAddEffect.Reset();
    ReleaseDecoration();
}

void SmallCandyMixEffect::RemoveEffect() {
    engine::GameObject* roll = objRollingCandy.Get();
    // Taken before the roll object is released, so the crush effect appears where the roll stopped
    // and not where it began.
    const engine::Vector3 at = roll ? roll->transform().position() : transform().position();
    if (engine::GameObject* crush = PieceSpawn::Effect(SpawnStringEffectType::CandyCrush)) {
        crush->transform().SetPosition(at);
        PieceSpawn::DespawnEffect(crush, 0.6f);
    }
    ReleaseRollingObjects();
}

// Lifts the endless pauses first, skipping cells that are gone. DespawnSelf stays last because the
// steps before it still use this effect's state.
void SmallCandyMixEffect::EndRolling() {
    for (const engine::Ref<Slot>& ref : listTrampledSlotGravity)
        if (Slot* cell = ref.Get()) cell->ResumeGravity();
    listTrampledSlotGravity.clear();
    rollingSound.Stop();
    SlotGravity::Reshading();
    FinishCount();
    DespawnSelf();
}

}  // namespace game
