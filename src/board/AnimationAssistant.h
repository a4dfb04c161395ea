#pragma once
// The board animator of the game scene, reached through
// AnimationAssistant::main: the animated swap of two pieces (which commits
// when the two cells make a line, hands a pair of specials on to their
// combination, and otherwise swaps back), the immediate swap of the
// shuffles, the refusal shake and the animated teleport of a piece.
//
// While a swap animates, Swaping is set and the level controller's
// `animate` counter is raised by one; both are given back on every way out
// of the swap, also when a piece or its holder vanishes half-way.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/Side.h"

namespace game {

class Chip;
class Slot;

class AnimationAssistant : public engine::Component {
public:
    static inline engine::Ref<AnimationAssistant> main;

    // Seconds of each half of a swap.
    float swapDuration = 0.2f;
    // Commit swaps that make no line (a scene setting).
    bool forceSwap = false;

    // A swap animation is running; a new one is refused meanwhile.
    bool Swaping() const { return swaps_ > 0; }

    // Starts the animated swap of a with b (the piece of the cell on
    // swapDirection's side of a) while a level is played.
    void SwapTwoItem(Chip* a, Chip* b, Side swapDirection);
    // Exchanges the cells of two pieces at once; they travel there by their
    // own fall step. Pieces on an obstacle cell are never moved.
    void SwapTwoItemNow(Chip* a, Chip* b);
    // Wobbles the piece: the player may not move it.
    void ShakeChip(Chip* chip);

    // Shrinks the piece on its cell, hands it to the target and grows it there.
    void TeleportChip(Chip* chip, Slot* target);

protected:
    void OnCreate() override;
    // Fills the table of special pairs that combine when swapped.
    void OnStart() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    struct SwapPath;

    // Swaps holding the board: 0 or 1, as a new swap is refused meanwhile.
    int swaps_ = 0;
    engine::Routine SwapTwoItemRoutine(engine::Ref<Chip> a, engine::Ref<Chip> b, Side swapDirection);
    engine::Routine SwapHalf(engine::Ref<Chip> a, engine::Ref<Chip> b, SwapPath path, float lift, bool moveB);
    bool CanStartSwap(Chip* a, Chip* b) const;
    void Combine(Chip* a, Chip* b, Side swapDirection);
    engine::Routine TeleportChipRoutine(engine::Ref<Chip> chip, engine::Ref<Slot> target);
};

}  // namespace game
