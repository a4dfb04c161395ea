#pragma once
// The falling step of one cell: every frame (and when a falling piece
// arrives) it hands the cell's resting piece on to the cell below by the
// drop direction, or slides it diagonally into an empty cell that nothing
// upstream is about to fill.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace game {

class Chip;
class Slot;
class SlotForChip;

class SlotGravity : public engine::Component {
public:
    SlotGravity();
    ~SlotGravity() override;
    SlotGravity(const SlotGravity&) = delete;
    SlotGravity& operator=(const SlotGravity&) = delete;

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

    // Tests: every kept set of neighbours is compared with a fresh one;
    // differences are logged and counted.
    static inline bool checkCells = false;
    static inline int cellMismatches = 0;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    struct Cells {
        bool valid = false;
        uint64_t links = 0;
        uint64_t slotSerial = 0;
        uint64_t holderSerial = 0;
        Slot* cell = nullptr;
        SlotForChip* holder = nullptr;
        bool ownCell = false;
        Slot* down = nullptr;
        SlotForChip* downHolder = nullptr;
        Slot* right = nullptr;
        SlotForChip* rightHolder = nullptr;
        Slot* left = nullptr;
        SlotForChip* leftHolder = nullptr;
    };
    // The shadow flag of the board as it is now.
    static bool BoardShadow();
    Cells Resolve() const;
    const Cells& Current();
    bool Slide(Chip* piece, Slot* target, const SlotForChip* holder);

    engine::Transform* xform_ = nullptr;
    Cells cells_;
    // Every fall step alive in the process, so that a board-wide reshading
    // needs no walk of the slot group's whole tree.
    static inline std::vector<SlotGravity*> all_;
    size_t allIndex_ = 0;
};

}  // namespace game
