#pragma once
// The board's touch and mouse input, reached through ControlAssistant::main.
// Every frame it reads the first touch (on a phone or tablet) or the mouse,
// remembers the pressed piece, and turns a drag of at least 30 pixels, or a
// second tap on a straight neighbour within a second, into a swap; a
// shorter drag is a tap on the piece. Input is refused while the level is
// busy, and a press held outside the board or over an obstacle shakes the
// piece. A candy dragged toward a piece it does not combine with rolls.
// The boosters ask it for the cell under the finger.
//
// Screen points are pixels, origin bottom-left.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/Side.h"

namespace engine {
class Collider2D;
}

namespace game {

class CandyChip;
class Chip;
class Slot;

class ControlAssistant : public engine::Component {
public:
    static inline engine::Ref<ControlAssistant> main;
    // Diagonal swaps; nothing in the game sets it.
    static inline bool EnableDiagonicSwap = false;
    // A drag at least this long (pixels) swaps; a shorter one is a tap.
    static constexpr float kSwapDragLength = 30;

    // Turns screen points into board points; the main camera when empty.
    engine::Ref<engine::Camera> controlCamera;
    bool isMobilePlatform = false;
    engine::Ref<Chip> pressedChip;
    // The pressed piece when it is a candy.
    engine::Ref<CandyChip> pressedCandyChip;
    engine::Vector2 pressPoint{};
    // A press is pending.
    bool firstTap = false;
    float waitingTimeAfterFirstTap = 0;
    // A pending press is forgotten once it is older than this (seconds).
    float waitingLimitTime = 1.0f;

    // The touch step (true) or the mouse step; the creation step chooses by
    // the platform.
    void UseMobileInput(bool mobile);

    // The cell under the first touch or the mouse, or null.
    Slot* GetSlotFromTouch() const;
    void ReleasePressedChip();
    void OnTimerAfterFirstTap();
    // The swap decision for a drag of `move` pixels from the press point.
    void CheckSwap(engine::Vector2 move);
    // A candy dragged toward `side`: it combines with a piece it pairs with
    // and rolls everywhere else. False when the drag does nothing (no cell
    // there, a cell that takes no input, the candy under an obstacle).
    // The headless player's candy moves take the same way.
    static bool DragCandy(CandyChip* candy, Side side);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    using InputStep = void (ControlAssistant::*)();

    void TouchStep();
    void MouseStep();
    // False when the step ends with the press.
    bool Press(engine::Vector2 point);
    void Hold(engine::Vector2 point);
    // Shakes the pressed piece while it is held outside the board or over an obstacle.
    void CheckCantSwap(engine::Vector2 point);
    bool CanSwapNow() const;
    void Drag(engine::Vector2 move);
    void DragDiagonal(engine::Vector2 move);
    void DragToward(Side side);
    static void RollCandy(CandyChip* candy, Slot* cell, Side side);
    void Tap();
    bool IsPressedNeighbour(const Chip* touched) const;
    engine::Collider2D* Cast(engine::Vector2 point) const;

    InputStep inputEvent = nullptr;
};

}  // namespace game
