#pragma once
// The holder of a cell's piece. A piece points back to its holder through
// its parentSlot; a holder and its piece always point at each other.
#include <cstdint>
#include <optional>

#include "foundation/Side.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "pieces/Chip.h"
#include "play/GameMainSolution.h"

namespace game {

class Chip;
class Slot;

class SlotForChip : public engine::Component {
public:
    engine::Ref<Chip> chip;
    engine::Ref<Slot> slot;
    // Moves on whenever what `chip` reads may have changed: a piece put in
    // or taken out, the held piece going back to its pool and out again,
    // or destroyed (BoardChanges.h).
    uint32_t changes = 0;
    void NoteChange() { ++changes; }
    // Empties the holder.
    void Clear() {
        chip.Reset();
        NoteChange();
    }

    // Read by every cell's fall step every frame: kept inline.
    Chip* GetChip() const { return chip.Get(); }
    Slot* Item(Side side) const;
    // Takes the piece from its old holder (when that holder still holds it)
    // and writes both cells into the board's chip grid. None does nothing.
    void SetChip(Chip* c);
    // The line of three or more through this cell, or none. With cpuAI the
    // rock-candy and rescue-figure counts of the move finder are filled too.
    std::optional<GameMainSolution> MatchAnaliz(bool cpuAI) const;
    // The same as though this holder and `other` had exchanged their pieces,
    // the board left untouched. It equals exchanging them, analysing and
    // exchanging back while every piece's matchability is its own alone
    // (no fall under way: GameMain::gravity at 0).
    std::optional<GameMainSolution> MatchAnalizExchanged(const SlotForChip& other, bool cpuAI) const;
    // This object's transform, kept from the creation step for the per-frame steps.
    engine::Transform& Xform() const { return xform_ ? *xform_ : transform(); }

protected:
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Transform* xform_ = nullptr;
};

}  // namespace game
