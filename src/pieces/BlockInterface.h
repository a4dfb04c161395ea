#pragma once
// Base of every obstacle standing on a board cell. The kinds supply the
// booster permissions, their set-up, their reaction to a hit and whether a
// crush of a neighbouring cell reaches them; the base holds the shared
// fields and helpers.
//
// Every obstacle turns its cell's `gravity` flag off in its set-up, so no
// piece falls or slides into the cell or out of it while the obstacle
// stands: one that takes the whole cell holds no piece, one that covers a
// piece (chocolate jail, child slime) keeps that piece where it is.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "level/IBlockType.h"
#include "pieces/AnimationObject.h"

namespace game {

class Slot;

class BlockInterface : public AnimationObject {
public:
    IBlockType blockType = IBlockType::None;
    // Set once the obstacle has started its removal.
    bool destroying = false;
    // Name of the optional crush-effect template, spawned from "GamePlaying".
    std::string CrushPoolObjectTemplate;
    engine::Ref<Slot> slot;

    // Every kind answers these; the base refuses everything.
    virtual bool EnableBoosterHammer() const { return false; }
    virtual bool EnableBoosterCandyCrane() const { return false; }
    virtual bool EnableBoosterCandyPack() const { return false; }
    virtual void Initialize() {}
    virtual void BlockCrush(int /*fromCrushId*/, int /*subId*/) {}
    virtual bool CanBeCrushedByNearSlot() const { return false; }

    // Marks the removal and clears the cell's entry in the board's block grid
    // (the cell's `block` link is left to the caller).
    void Crush();
    engine::GameObject* GetCrushPoolObject();
    // Shows or hides the sprites on the object itself (not its children):
    // an obstacle's art while an effect stands in for it.
    static void ShowOwnSprites(engine::GameObject& obj, bool on);
    void DespawnCrushPoolObject(engine::GameObject* obj, float despawnTime);

protected:
    // The cell rule of every kind's set-up: the cell lets no piece in or out.
    void HoldCell();
    // The board event now, for the kinds that take one hit per event: an
    // obstacle made during an event is not hit by that same event.
    static int CurrentEventCount();
    // The one-hit-per-event guard: false when `eventCountBorn` already holds
    // the current event (made or last hit in it); otherwise records the event
    // and answers true, so the caller takes the hit.
    static bool TakeHitThisEvent(int& eventCountBorn);
    // The common removal: the board record forgets the obstacle, the cell
    // lets pieces through again and drops its link, the slide shading is
    // recomputed and the object is destroyed after `destroyDelay` seconds.
    void RemoveFromCell(float destroyDelay = 0);
    // The shared idle routine of obstacles: the idle trigger at once for a
    // whole-kind entry, else `numOfAni` triggers whose waits grow with the
    // entry's shared counter.
    void PlayIdleTrigger(std::shared_ptr<AnimationProperty> prop);

    // Makes one parked copy of the crush template in "GamePlaying" on the
    // first sub-board, so later spawns by that name find it.
    void OnCreate() override;
    // The pool-return step.
    void OnDespawn() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine IdleTriggers(std::shared_ptr<AnimationProperty> prop);
};

}  // namespace game
