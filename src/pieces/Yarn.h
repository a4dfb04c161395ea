#pragma once
// A yarn block: a cloth button (level 1 to 3) or a plain stretch of thread
// between two buttons. Each hit cuts a button level; when the last level is
// cut the threads leaving the button unravel cell by cell, removing the
// plain blocks on the way and, at the far end, the far button once no
// thread is left on it. The board build lays the threads and the links.
#include <map>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/Side.h"
#include "foundation/SpawnStringEffectType.h"
#include "pieces/BlockInterface.h"

namespace game {

class Yarn : public BlockInterface {
public:
    static constexpr int kMaxLevel = 3;
    static constexpr float kThreadOffset = 17;  // a thread picture's distance from the cell centre

    int clothButtonLevel = 0;
    std::map<int, engine::Ref<engine::GameObject>> dicClothButton;
    std::map<Side, engine::Ref<Yarn>> dicYarn;
    std::map<Side, engine::Ref<engine::GameObject>> dicYarnImg;

    bool EnableBoosterHammer() const override { return clothButtonLevel > 0; }
    bool CanBeCrushedByNearSlot() const override { return clothButtonLevel > 0; }
    void Initialize() override { HoldCell(); }
    void BlockCrush(int fromCrushId, int subId) override;

    // Draws the thread toward the side, once per side.
    void CreateYarn(Side side);
    // The linked yarn on that side; a side is given once.
    void SetSideYarn(Side side, Yarn* yarn);
    // Levels 1 to 3 only: the level and its button picture.
    void CreateClothButton(int level);
    // Once: the common removal, destroyed at once.
    void DestroyBlock();
    void CrushClothButtonAllLevel();
    void RemoveYarnPath(Side side);

    bool HasThread(Side side) const;
    Yarn* LinkedYarn(Side side) const;

private:
    engine::Routine ProcessCrushClothButton(int level);
    engine::Routine ProcessRemoveYarnPath(Side side);
    engine::Routine ProcessCrushClothButtonAllLevel();
    // Takes the thread picture toward the side away, with its effect and sound.
    void BreakThread(Side side);
    // An effect under the cell for `life` seconds, at the world position given
    // or the cell's.
    void ShowEffect(SpawnStringEffectType kind, float life, const engine::Vector3* at = nullptr);
};

}  // namespace game
