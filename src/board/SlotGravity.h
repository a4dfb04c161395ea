#pragma once
// The falling step of one cell: every frame (and when a falling piece
// arrives) it hands the cell's resting piece on to the cell below by the
// drop direction, or slides it diagonally into an empty cell that nothing
// upstream is about to fill.
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class Chip;
class Slot;
class SlotForChip;

class SlotGravity : public engine::Component {
public:
    engine::Ref<Chip> chip;  // the piece the last reaction examined
    bool shadow = false;
    engine::Ref<Slot> slot;
    engine::Ref<SlotForChip> slotForChip;

    // True when the piece moved straight on into the next cell.
    bool GravityReaction();
    void SlideLeft();
    void SlideRight();
    void Shading();
    // Shading of every cell under the board's slot group.
    static void Reshading();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    bool Slide(Chip* piece, Slot* target);
};

}  // namespace game
