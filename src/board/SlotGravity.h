#pragma once
// The falling step of one cell: every frame (and when a falling piece
// arrives) it hands the cell's resting piece on to the cell below by the
// drop direction, or slides it diagonally into an empty cell that nothing
// upstream is about to fill.
#include <array>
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

    // Tests: every kept set of neighbours is compared with a fresh one, and
    // a cell at rest runs its full step and must do just what its rest step
    // would have done (no piece moved, the same draws); differences are
    // logged and counted.
    static inline bool checkCells = false;
    static inline int cellMismatches = 0;
    static inline int restMismatches = 0;
    // Whether the cell's next frame would skip its step (see Rest).
    bool AtRest() const;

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

    // A cell at rest: its holder is empty, or its piece has nowhere to go
    // because each cell ahead (down and both diagonals) is missing or holds
    // a piece. Then no flag of any cell can make the step move a piece, and
    // the step only draws its slide order while the piece may move and sits
    // on the cell. The rest holds while no link changed and none of the
    // four holders (its own and those ahead) changed what it holds.
    struct Rest {
        bool on = false;
        uint64_t links = 0;
        // The change counts of the four holders (own, down, right, left)
        // and their sum when the rest began.
        std::array<const uint32_t*, 4> counts{};
        uint32_t changes = 0;
        Chip* piece = nullptr;
        // Where the cell and its piece are, for the test of the draw.
        const engine::Transform* cellAt = nullptr;
        const engine::Transform* pieceAt = nullptr;
    };
    void NoteRest(const Cells& c);
    bool StillAtRest() const;
    // Whether the full step would draw now, for a cell still at rest.
    bool RestDraws() const;
    // Check mode: the full step in place of the rest step, compared.
    void CheckRest();
    // The step of a cell not at rest, or of any cell in check mode.
    [[gnu::noinline]] void Step();

    engine::Transform* xform_ = nullptr;
    Cells cells_;
    Rest rest_;
    // Every fall step alive in the process, so that a board-wide reshading
    // needs no walk of the slot group's whole tree.
    static inline std::vector<SlotGravity*> all_;
    size_t allIndex_ = 0;
};

}  // namespace game
