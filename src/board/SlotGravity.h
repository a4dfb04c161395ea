#pragma once
// The falling step of one cell: every frame (and when a falling piece
// arrives) it hands the cell's resting piece on to the cell below by the
// drop direction, or slides it diagonally into an empty cell that nothing
// upstream is about to fill.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace game {

class Chip;
class Slot;
class SlotForChip;
class GameMain;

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

    // Tests: a resting cell runs the full reaction and counts (and logs)
    // every time it did more than the shortcut would have.
    static inline bool checkResting = false;
    static inline int restingMismatches = 0;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool React(GameMain* gm);
    bool StillResting(GameMain* gm) const;
    void CheckRestingAnswer(GameMain* gm);
    bool Slide(Chip* piece, Slot* target);
    void ComputeShadow();
    engine::Transform* xform_ = nullptr;
    // The resting answer and what it was given for.
    bool resting_ = false;
    const GameMain* restingFor_ = nullptr;
    const Chip* restingPiece_ = nullptr;
    uint64_t restingSince_ = 0;
    uint64_t restingSlot_ = 0;
};

}  // namespace game
