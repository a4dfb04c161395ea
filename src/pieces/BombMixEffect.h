#pragma once
// Base of the effects that play when two special pieces are swapped into
// each other, and the table of which pairs of kinds combine. The effect is
// a pooled piece that stands in the target cell (whose falls are paused)
// and counts as matching from its start until it is gone, so no turn ends
// while it plays; its destroy routine waits until the effect has released
// its lock.
//
// The bomb and line-bomb combinations live here too:
// SimpleSimpleMixEffect (bomb + bomb), HVBombMixEffect (two line bombs),
// SimpleHBombMixEffect and SimpleVBombMixEffect (line bomb + bomb).
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "foundation/Side.h"
#include "engine/Routine.h"
#include "foundation/SpawnStringBlockType.h"
#include "foundation/SpawnStringEffectType.h"
#include "level/ChipType.h"
#include "pieces/Chip.h"

namespace game {

class GameMain;
class Slot;
class SlotForChip;

class BombMixEffect : public Chip {
public:
    struct Combination {
        ChipType a;
        ChipType b;
        SpawnStringBlockType effect;
    };

    // Filled once per run.
    static inline bool isInit = false;

    // The two cells of this effect's combination, their falls paused; each
    // effect keeps its own, so combinations playing at once do not take over
    // each other's cells.
    engine::Ref<Slot> lockGravitySlot;
    engine::Ref<Slot> lockGravitySlotFrom;
    // The effect is still working; its destroy routine waits while set.
    bool destroingLock = true;
    int targetId = -1;
    int subId = -1;

    static void Initialize();
    static const std::vector<Combination>& data();
    // Whether the unordered pair combines.
    static bool ContainsPair(ChipType a, ChipType b);
    // The effect kind of the unordered pair, if it combines.
    static std::optional<SpawnStringBlockType> GetEffectKind(ChipType a, ChipType b);
    // Plays the combination in `slot`'s cell; `slotFrom` is the other cell of
    // the swap. Nothing for a pair that does not combine.
    static void Mix(ChipType a, ChipType b, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                    Side swapDirection);

    // The board's drop lock (GameMain::isLockDrop) held by effects: set while
    // any holder holds it, so the first effect to end does not let pieces fall
    // under one still working.
    static int LockDropHolders();

    // Starts the effect's own routine; the base does nothing.
    virtual void StartMixEffect() {}
    // Runs once per use, however many crushes and ends start it.
    engine::Routine DestroyChipFunction() override;

protected:
    void OnSpawn() override;
    void OnDespawn() override;

    // The common start of a routine: waits for a holder, moves onto it and
    // notes the cell (sx, sy) and its painted jelly; one board event.
    engine::Routine TakeCell();
    // A crush of the effect (colour id, subId, the jelly flag, scored as a
    // special's); positions off the board are skipped. True when crushed.
    bool CrushAt(int x, int y, Side side);
    // The closing crush of the effect's own cell; it leaves the effect alone.
    void OwnCellCrush();
    // Clears the lock and starts the destroy routine.
    void Finish();
    void HoldLockDrop();
    void ReleaseLockDrop();
    // One raise of GameMain::rolling for a rolling effect, given back once
    // (at the latest when the effect returns to its pool). Release answers
    // whether the effect held it.
    void HoldRolling();
    bool ReleaseRolling();
    // A pooled object at the effect's position, back to its pool after `life` seconds.
    engine::GameObject* EffectHere(SpawnStringEffectType kind, float life);

    int sx = 0;
    int sy = 0;
    bool jellyFlag = false;
    // The destroy step of this use has begun.
    bool destroyStarted = false;

private:
    bool holdsLockDrop = false;
    bool holdsRolling = false;
};

class SimpleSimpleMixEffect : public BombMixEffect {
public:
    void StartMixEffect() override;
    static Side FindRollingDirection(int dx, int dy);

private:
    engine::Routine MixEffect();
};

class HVBombMixEffect : public BombMixEffect {
public:
    bool isCompleteHLine = false;
    bool isCompleteVLine = false;
    void StartMixEffect() override;

private:
    engine::Routine MixEffect();
    engine::Routine RemoveHLine();
    engine::Routine RemoveVLine();
};

// A band three cells wide swept both ways along the row (the vertical kind:
// the column).
class SimpleHBombMixEffect : public BombMixEffect {
public:
    void StartMixEffect() override;

protected:
    virtual bool Vertical() const { return false; }

private:
    engine::Routine MixEffect();
};

class SimpleVBombMixEffect : public SimpleHBombMixEffect {
protected:
    bool Vertical() const override { return true; }
};

}  // namespace game
