/*
 * Turns a swapped pair of special chips into a pooled effect that blasts the board from the target
 * cell. Mix looks the pair up, pauses both cells, places the effect as the target's chip and
 * starts it. The effect's coroutine waits for its cell in TakeCell, crushes cells through CrushAt,
 * ends with its own cell and then returns to the pool. Initialize has to run before lookups, and
 * effects share one counted drop lock per level controller.
 */
#include "pieces/BombMixEffect.h"

#include "engine/Pools.h"
#include "level/MapBoardData.h"
#include "foundation/GamePools.h"
#include "level/MapData.h"
#include "pieces/LargeCandyMixEffect.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SimpleBomb.h"
#include "pieces/SmallCandyMixEffect.h"
#include "pieces/SoundSFX.h"

namespace game {

namespace {

// A function-local static is built on first use, so it does not depend on the order in which other
// globals are set up.
std::vector<BombMixEffect::Combination>& Table() {
    static std::vector<BombMixEffect::Combination> table;
    return table;
}

}  // namespace

// Until this has run the table is empty and no pair counts as a mix; later calls return at once.
void BombMixEffect::Initialize() {
    if (isInit) return;
    using C = ChipType;
    using K = SpawnStringBlockType;
    Table() = {
        {C::SimpleBomb, C::SimpleBomb, K::SimpleSimpleMixEffect},
        {C::VBomb, C::VBomb, K::HVBombMixEffect},
        {C::HBomb, C::HBomb, K::HVBombMixEffect},
        {C::HBomb, C::VBomb, K::HVBombMixEffect},
        {C::VBomb, C::SimpleBomb, K::SimpleVBombMixEffect},
        {C::HBomb, C::SimpleBomb, K::SimpleHBombMixEffect},
        {C::RainbowBomb, C::SimpleChip, K::RainbowChipMixEffect},
        {C::RainbowBomb, C::RainbowBomb, K::RainbowRainbowMixEffect},
        {C::RainbowBomb, C::SimpleBomb, K::RainbowSimpleMixEffect},
        {C::RainbowBomb, C::HBomb, K::RainbowHBombMixEffect},
        {C::RainbowBomb, C::VBomb, K::RainbowVBombMixEffect},
        {C::CandyChip, C::CandyChip, K::LargeCandyMixEffect},
        {C::CandyChip, C::HBomb, K::SmallCandyHVBombMixEffect},
        {C::CandyChip, C::VBomb, K::SmallCandyHVBombMixEffect},
        {C::CandyChip, C::SimpleBomb, K::SmallCandySimpleBombMixEffect},
        {C::CandyChip, C::RainbowBomb, K::SmallCandyRainbowBombMixEffect},
    };
    isInit = true;
}

const std::vector<BombMixEffect::Combination>& BombMixEffect::data() { return Table(); }

std::optional<SpawnStringBlockType> BombMixEffect::GetEffectKind(ChipType a, ChipType b) {
    // Order does not matter: SimpleBomb with HBomb matches the row HBomb, SimpleBomb and gives
    // SimpleHBombMixEffect. The first match wins.
    for (const Combination& c : Table())
        if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) return c.effect;
    return std::nullopt;
}

bool BombMixEffect::ContainsPair(ChipType a, ChipType b) { return GetEffectKind(a, b).has_value(); }

void BombMixEffect::Mix(ChipType a, ChipType b, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                        Side swapDirection) {
    std::optional<SpawnStringBlockType> kind = GetEffectKind(a, b);
    // An unlisted pair leaves before either cell is painted or paused.
    if (!kind) return;
    Slot* cell = slot ? slot->slot.Get() : nullptr;
    Slot* cellFrom = slotFrom ? slotFrom->slot.Get() : nullptr;
    // On jelly levels jelly under either cell spreads to both before the effect.
    if (MapData::main && MapData::main->target == GoalTarget::Jelly && cell && cellFrom &&
        (cell->IsPaintedJelly || cellFrom->IsPaintedJelly)) {
        cell->PaintJelly();
        cellFrom->PaintJelly();
    }
    // Both cells are held before the effect is spawned. DestroyChipFunction later resumes them
    // through the two references stored below.
    if (cell) cell->PauseGravity(0);
    if (cellFrom) cellFrom->PauseGravity(0);

    engine::GameObject* obj = PieceSpawn::Block(*kind);
    auto* effect = obj ? obj->GetComponent<BombMixEffect>() : nullptr;
    if (!effect || !slot) {
        // Nothing can play: give the cells back rather than leave them paused.
        if (obj) PieceSpawn::DespawnBlock(obj);
        if (cell) cell->ResumeGravity();
        if (cellFrom) cellFrom->ResumeGravity();
        return;
    }
    // These fields are filled after the spawn, because OnSpawn resets them, and before
    // StartMixEffect, whose coroutine reads them.
    effect->lockGravitySlot = cell;
    effect->lockGravitySlotFrom = cellFrom;
    slot->SetChip(effect);
    effect->transform().SetLocalPosition({0, 0, 0});
    // Both take the same value, and -1 has a visible result: the line mixes skip their effect art
    // when `id` is -1.
    effect->id = effect->targetId = targetId;
    effect->subId = subId;
    effect->StartMixEffect();

    bool candyBomb = (a == ChipType::SimpleBomb && b == ChipType::CandyChip) ||
                     (a == ChipType::CandyChip && b == ChipType::SimpleBomb);
    if (candyBomb)
        SoundSFX::Play(SFXIndex::Fusion, false, 0.2f);
    else
        SoundSFX::PlayCap(SFXIndex::Fusion);

    if (auto* large = dynamic_cast<LargeCandyMixEffect*>(effect)) {
        large->transform().SetPosition(slot->transform().position());
        large->Rolling(swapDirection, engine::Ref<Slot>(cell), engine::Ref<Slot>(cellFrom));
    } else if (auto* small = dynamic_cast<SmallCandyMixEffect*>(effect)) {
        // A small candy mix gives both cells back before it is created, unlike the large one,
        // which receives them as references to work with.
        if (cell) cell->ResumeGravity();
        if (cellFrom) cellFrom->ResumeGravity();
        small->transform().SetPosition(slot->transform().position());
        small->CreateMix(swapDirection);
    } else if (cellFrom) {
        cellFrom->PauseGravity(0.24f);
    }
}

namespace {

// Holders of the board's drop lock, for the controller they hold it on.
int lockDropHolders = 0;
engine::Ref<GameMain> lockDropOwner;

GameMain* LockDropController() {
    GameMain* gm = pieces::Controller();
    // Each read or change of the count passes through here first, so a number left from one
    // controller is not applied to the next.
    if (lockDropOwner.Get() != gm) {
        // A new level controller starts without holders.
        lockDropOwner = gm;
        lockDropHolders = 0;
    }
    return gm;
}

}  // namespace

int BombMixEffect::LockDropHolders() {
    // Called for its side effect: it zeroes a count that belongs to an earlier controller before
    // the count is read.
    LockDropController();
    return lockDropHolders;
}

// Counts an effect once, however often it asks. Two effects raise the count to 2; the first
// release leaves 1 and the board stays locked, and the second reaches 0 and unlocks it.
void BombMixEffect::HoldLockDrop() {
    if (holdsLockDrop) return;
    GameMain* gm = LockDropController();
    // Without a controller the hold is not recorded, so the later release has nothing to undo.
    if (!gm) return;
    holdsLockDrop = true;
    ++lockDropHolders;
    gm->isLockDrop = true;
}

void BombMixEffect::ReleaseLockDrop() {
    if (!holdsLockDrop) return;
    holdsLockDrop = false;
    GameMain* gm = LockDropController();
    // The count is 0 when the controller has changed since the hold and nobody holds the new one;
    // stopping here keeps it from going negative.
    if (!gm || lockDropHolders == 0) return;
    if (--lockDropHolders == 0) gm->isLockDrop = false;
}

void BombMixEffect::OnSpawn() {
    // `destroingLock` starts true, so an early crush cannot end the effect before its blast is
    // done. The hold flags are just cleared here, because OnDespawn has already given back what
    // they stood for.
    Chip::OnSpawn();
    // Nothing of a pooled effect's last use carries over.
    destroingLock = true;
    destroyStarted = false;
    holdsLockDrop = false;
    holdsRolling = false;
    id = targetId = subId = -1;
    sx = sy = 0;
    jellyFlag = false;
    lockGravitySlot.Reset();
    lockGravitySlotFrom.Reset();
}

void BombMixEffect::OnDespawn() {
    ReleaseLockDrop();
    // A roll taken back early (level left, world ending) gives its raise back.
    ReleaseRolling();
    Chip::OnDespawn();
}

void BombMixEffect::HoldRolling() {
    GameMain* gm = pieces::Controller();
    // The flag keeps one effect from raising the shared counter twice, which a single release
    // could not balance.
    if (holdsRolling || !gm) return;
    ++gm->rolling;
    holdsRolling = true;
}

// Answers true just for the call that ends the hold, even if the controller is gone by then;
// repeated calls answer false.
bool BombMixEffect::ReleaseRolling() {
    if (!holdsRolling) return false;
    holdsRolling = false;
    if (GameMain* gm = pieces::Controller()) --gm->rolling;
    return true;
}

engine::Routine BombMixEffect::DestroyChipFunction() {
    // An early crush of the effect (its own blast reaching its cell) and its
    // end both come here; the effect goes back to its pool once.
    if (destroyStarted) co_return;
    // Set before the wait, so a second caller arriving during it leaves at once.
    destroyStarted = true;
    while (destroingLock) co_await engine::NextFrame();
    if (Slot* s = lockGravitySlot.Get()) s->ResumeGravity();
    if (Slot* s = lockGravitySlotFrom.Get()) s->ResumeGravity();
    if (!isCandyMix) ParentRemove();
    DespawnSelf();
}

void BombMixEffect::Finish() {
    // Dropping the lock also frees a DestroyChipFunction that an early crush left waiting. That
    // one then completes the removal, and the routine started below exits on `destroyStarted`.
    destroingLock = false;
    destroing = true;
    StartRoutine(DestroyChipFunction());
}

// Shared first step of the mixes here. It waits until the effect has a parent slot, then copies
// position and jelly state, so the blast keeps its centre even after ParentRemove. The copy falls
// back to 0, 0 if there is no cell.
engine::Routine BombMixEffect::TakeCell() {
    while (!parentSlot) co_await engine::NextFrame();
    transform().SetPosition(parentSlot->transform().position());
    Slot* cell = GetSlot();
    sx = cell ? cell->x : 0;
    sy = cell ? cell->y : 0;
    jellyFlag = cell && cell->IsPaintedJelly;
    if (GameMain* gm = pieces::Controller()) gm->EventCounter();
}

// True means the position is on the board, not that something was crushed there; the line routines
// use it to tell whether an arm still has cells to reach.
bool BombMixEffect::CrushAt(int x, int y, Side side) {
    BoardManager* board = pieces::Board();
    if (!board || !pieces::OnBoard(x, y)) return false;
    board->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, targetId, side, jellyFlag, subId);
    return true;
}

// Passes no ids, side or jelly, unlike CrushAt. The mixes here call it after their blast, when the
// effect's own cell is due.
void BombMixEffect::OwnCellCrush() {
    if (BoardManager* board = pieces::Board())
        board->SlotCrush(sx, sy, false, ScoreType::ChipCrushByItemBlock, false, 0, -1, Side::Null, false, -1);
}

engine::GameObject* BombMixEffect::EffectHere(SpawnStringEffectType kind, float life) {
    engine::GameObject* obj = PieceSpawn::Effect(kind);
    if (!obj) return nullptr;
    obj->transform().SetPosition(transform().position());
    // The return to the pool is already scheduled, so callers may adjust the object but need not
    // release it.
    PieceSpawn::DespawnEffect(obj, life);
    return obj;
}

// Bomb with bomb: the 5 x 5 square around the cell in one frame.

void SimpleSimpleMixEffect::StartMixEffect() {
    SetIsMatching(true);
    StartRoutine(MixEffect());
}

Side SimpleSimpleMixEffect::FindRollingDirection(int dx, int dy) { return SimpleBomb::FindRollingDirection(dx, dy); }

engine::Routine SimpleSimpleMixEffect::MixEffect() {
    co_await TakeCell();
    EffectHere(SpawnStringEffectType::BombBombMixCrush, 1.2f);
    SoundSFX::Play(SFXIndex::SimpleSimpleBombMix);
    const int x0 = sx, y0 = sy;
    // The centre is included, so the blast also hits the effect's own cell; `destroingLock` keeps
    // the effect alive until Finish. From the corner 0, 0 only offsets 0 to 2 land on the board, 9
    // of the 25 positions.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) CrushAt(x0 + dx, y0 + dy, FindRollingDirection(dx, dy));
    co_await engine::WaitSeconds(1.0f);
    OwnCellCrush();
    Finish();
}

// Two line bombs: the whole row and the whole column, from the cell outward.

void HVBombMixEffect::StartMixEffect() {
    SetIsMatching(true);
    StartRoutine(MixEffect());
}

engine::Routine HVBombMixEffect::MixEffect() {
    co_await TakeCell();
    if (id != -1) {
        if (isCandyMix) {
            if (engine::GameObject* obj = PieceSpawn::EffectOfColour(SpawnStringEffectType::SmallCandyHVMixRemoveRed, id)) {
                obj->transform().SetPosition(transform().position());
                PieceSpawn::DespawnEffect(obj, 1.5f);
            }
        } else {
            EffectHere(SpawnStringEffectType::HVBombMixCrush, 1.5f);
        }
    }
    SoundSFX::Play(SFXIndex::HVBombMix);
    // Kept before ParentRemove, so the same cell can be resumed at the end without asking the
    // effect for its slot again.
    engine::Ref<Slot> ownCell(GetSlot());
    if (Slot* cell = ownCell.Get()) cell->PauseGravity(0);
    if (!isCandyMix) ParentRemove();
    co_await engine::WaitSeconds(0.15f);
    // Cleared before both arms start, as OnSpawn does not reset them and a pooled effect may still
    // carry true from its last use.
    isCompleteHLine = isCompleteVLine = false;
    StartRoutine(RemoveHLine());
    StartRoutine(RemoveVLine());
    while (!(isCompleteHLine && isCompleteVLine)) co_await engine::NextFrame();
    co_await engine::WaitSeconds(0.12f);
    OwnCellCrush();
    if (!isCandyMix) ParentRemove();
    destroingLock = false;
    destroing = true;
    // This routine does its own clean-up in place of Finish, and the mark turns away later calls
    // to DestroyChipFunction.
    destroyStarted = true;
    if (Slot* cell = ownCell.Get()) cell->ResumeGravity();
    DespawnSelf();
}

// Sweeps both ways at once, starting beside the own cell. On a board 9 wide with `sx` 2, the left
// arm ends after 2 steps and the right after 6; steps 7 and 8 reach nothing and do not wait, so
// the sweep takes 6 * 0.04 = 0.24 seconds.
engine::Routine HVBombMixEffect::RemoveHLine() {
    isCompleteHLine = false;
    MapBoardData* data = pieces::BoardData();
    const int width = data ? data->width : 0;
    for (int i = 1; i < width; ++i) {
        bool left = CrushAt(sx - i, sy, Side::Left);
        bool right = CrushAt(sx + i, sy, Side::Right);
        if (left || right) co_await engine::WaitSeconds(0.04f);
    }
    isCompleteHLine = true;
}

// The same sweep along the column, with Top towards larger y. It runs beside the row sweep, so the
// longer of the two decides when MixEffect goes on.
engine::Routine HVBombMixEffect::RemoveVLine() {
    isCompleteVLine = false;
    MapBoardData* data = pieces::BoardData();
    const int height = data ? data->height : 0;
    for (int i = 1; i < height; ++i) {
        bool up = CrushAt(sx, sy + i, Side::Top);
        bool down = CrushAt(sx, sy - i, Side::Bottom);
        if (up || down) co_await engine::WaitSeconds(0.04f);
    }
    isCompleteVLine = true;
}

// Line bomb with bomb.

void SimpleHBombMixEffect::StartMixEffect() {
    SetIsMatching(true);
    StartRoutine(MixEffect());
}

engine::Routine SimpleHBombMixEffect::MixEffect() {
    co_await TakeCell();
    // One routine serves both directions: the blast is three lanes wide, along the column when
    // vertical and along the row otherwise.
    const bool vertical = Vertical();
    if (id != -1)
        EffectHere(vertical ? SpawnStringEffectType::VBombBombMixCrush : SpawnStringEffectType::HBombBombMixCrush, 1.6f);
    SoundSFX::Play(SFXIndex::HVBombSimpleBombMix);
    co_await engine::WaitSeconds(0.3f);
    MapBoardData* data = pieces::BoardData();
    const int length = data ? (vertical ? data->height : data->width) : 0;
    for (int i = 0; i < length; ++i) {
        for (int k = -1; k <= 1; ++k) {
            if (i == 0 && k == 0) continue;  // the effect's own cell
            if (vertical) {
                const int c = sx + k;
                // At the board's edge one of the three lanes lies outside and is skipped whole.
                if (!pieces::OnBoard(c, sy)) continue;
                CrushAt(c, sy + i, Side::Top);
                // At step 0 both directions name the same cell, so the second crush waits for step
                // 1.
                if (i > 0) CrushAt(c, sy - i, Side::Bottom);
            } else {
                const int r = sy + k;
                if (!pieces::OnBoard(sx, r)) continue;
                CrushAt(sx - i, r, Side::Left);
                if (i > 0) CrushAt(sx + i, r, Side::Right);
            }
        }
        // Waits on each step, even when both arms are past the edge: a length of 9 takes 9 * 0.05
        // = 0.45 seconds from any cell.
        co_await engine::WaitSeconds(0.05f);
    }
    OwnCellCrush();
    Finish();
}

}  // namespace game
