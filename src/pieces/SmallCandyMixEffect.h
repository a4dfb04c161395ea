#pragma once
// The rolling candy: it takes the place of a crushed or dragged candy (or of
// a candy swapped with a special) and rolls in a straight line, one cell
// every RollingMoveDelay, crushing each cell it enters. It stops at the
// board's edge, at a missing or uncrushable cell, or in a pocket; running
// into another candy it turns into a large candy in the cell before.
//
// The roll counts once in GameMain::rolling from Rolling until it ends (and
// the wait before a combination's roll is counted too), so no turn ends
// while it plays. The cells it paused are its own: a later roll never takes
// them over.
#include <vector>

#include "foundation/Side.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sound.h"
#include "pieces/BombMixEffect.h"

namespace engine {
class GameObject;
}

namespace game {

class Slot;

class SmallCandyMixEffect : public BombMixEffect {
public:
    // Gravity pause of a crossed cell that does not feed along the roll.
    static constexpr float slotDropLockTime = 0.2f;
    // How far the roll looks ahead (the widest board).
    static constexpr int kMaxRollCells = 9;

    // The side of the latest roll.
    Side rollingDirection = Side::Null;
    bool isAfterEffect = false;
    // The roll paints jelly; once set it stays set for the rest of the roll.
    bool IsPaintedJelly = false;
    // The last cell the roll entered, where a follow-up piece goes off.
    engine::Ref<Slot> lastPositionSlot;
    // Cells paused without a time limit, resumed when the roll ends.
    std::vector<engine::Ref<Slot>> listTrampledSlotGravity;
    engine::Ref<engine::GameObject> objMixAddEffect;
    engine::Ref<engine::GameObject> objRollingCandy;
    float RollingMoveDelay = 0.2f;
    engine::SoundHandle rollingSound;
    engine::Ref<Slot> startSlot;
    int startSlotX = 0;
    int startSlotY = 0;

    // Sets the roll off from the effect's cell towards the side.
    virtual void Rolling(Side sideDirection);
    // A candy swapped with a special: the side is the swap's direction.
    virtual void CreateMix(Side sideDirection);
    // Decorates the roll object once it is there.
    virtual void AfterRollingObjectCreate() {}
    // The crush effect where the roll ends; the roll object and decoration go back.
    virtual void RemoveEffect();
    // Resumes the paused cells, stops the loop and returns the effect.
    virtual void EndRolling();

    // Holds the board's falls for waitTime, then rolls.
    engine::Routine WaitCreateMix(float waitTime, Side sideDirection);

    // Where a roll from (x, y) towards the side stops looking: clamped to a
    // board of the given size; (x, y) itself for a side that is not straight.
    static void RollTarget(Side side, int width, int height, int& x, int& y);
    // The z turn of a roll object that rolls towards `side` (its art faces up).
    static float RollAngle(Side side);

protected:
    void OnSpawn() override;
    void OnDespawn() override;

    engine::Routine RollingProcess(Side side);
    // The roll is over for the level controller: lowers `rolling` (once)
    // and counts one board event.
    void FinishCount();
    // Pauses a cell the roll entered; without a time limit (and listed)
    // when the roll runs along the cell's feed.
    void PauseEntered(Slot* cell, bool endless);
    void ReleaseRollingObjects();
    // Takes down a decoration that is not pooled; the base has none.
    virtual void ReleaseDecoration() {}

private:
    engine::Routine ChangeLargeCandy(Side side, engine::Ref<Slot> toSlot, engine::Ref<Slot> fromSlot);
};

}  // namespace game
