#pragma once
// Base of every obstacle standing on a board cell. The kinds supply the
// booster permissions, their set-up, their reaction to a hit and whether a
// crush of a neighbouring cell reaches them; the base holds the shared
// fields and helpers.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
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
    void DespawnCrushPoolObject(engine::GameObject* obj, float despawnTime);

protected:
    // Makes one parked copy of the crush template in "GamePlaying" on the
    // first sub-board, so later spawns by that name find it.
    void OnCreate() override;
    // The pool-return step.
    void OnDespawn() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
