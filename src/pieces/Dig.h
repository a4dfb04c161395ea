#pragma once
// A dig block of a digging board: earth of one to three levels that loses
// one level for each board event that hits it. When the last level goes the
// block is removed and sets off what it held: a dig candy or a treasure
// flies to its goal icon, a question block blasts the square around it, its
// whole column, or gives five extra moves.
#include <optional>

#include "engine/Animator.h"
#include "engine/Routine.h"
#include "foundation/Side.h"
#include "level/CollectBlockType.h"
#include "pieces/BlockInterface.h"

namespace game {

class Dig : public BlockInterface {
public:
    static constexpr float kCollectWait = 0.5f;       // the goal object shows on the board first
    static constexpr float kDestroyDelay = 2.0f;      // after the cell is cleared
    static constexpr float kSquareEffectTime = 1.0f;
    static constexpr float kColumnEffectTime = 1.2f;
    static constexpr int kGiftMoves = 5;

    // The block's own animator (a component of this object, so it lives as
    // long as the block).
    engine::Animator* changeAnimator = nullptr;
    int eventCountBorn = 0;  // board event of its creation or last hit
    int level = 1;           // levels left; each template carries its own

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return false; }
    bool CanBeCrushedByNearSlot() const override { return true; }

    void Initialize() override;
    // One level off, at most once per board event; the crush ids are not read.
    void BlockCrush(int fromCrushId, int subId) override;

    // The capped sound for the level left after a hit of a block of `kind`.
    static void PlayCrushSound(IBlockType kind, int levelLeft);
    // One cell of the square blast; its crush side comes from the cell's
    // offset to this block.
    void SlotClushDig(int x, int y, int id, bool isPaintJelly);
    // The side a blast travels to reach a cell at offset (x, y): along the
    // longer axis, either one with even odds on a diagonal, none at (0, 0).
    static Side FindRollingDirection(int x, int y);
    // The goal a block of this kind holds, none for the others.
    static std::optional<CollectBlockType> GoalOf(IBlockType kind);

private:
    engine::Routine CrushRoutine();
    engine::Routine CollectRoutine(CollectBlockType goal);
    void SquareBlast(int x, int y, bool paint);
    void ColumnBlast(int x, int y, bool paint);
    void GiveMoves(int x, int y);
    void PlayLevelDown();
    void ShowLevel();
};

}  // namespace game
