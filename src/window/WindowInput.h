#pragma once
// The window's input source. What the player does with the mouse and the
// keyboard is queued as it happens and handed over once per frame from the
// engine's input hook, in the order it happened.
//
// The left button is the finger of a phone: a press, drag and release become
// touch 0 (which the board reads) and mouse button 0 at once; the right and
// middle buttons are only mouse buttons. In the same frame step the left
// button also drives the UI pointer (UIInput), so buttons are clicked and
// lists dragged; typed text and Backspace / Return go to the focused input
// field. Positions are engine screen pixels (origin bottom left).
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

namespace window {

class WindowInput final : public engine::InputSource {
public:
    // button: 0 left, 1 right, 2 middle. A second press of a held button and
    // the release of one not held are ignored.
    void PointerDown(int button, engine::Vector2 screen);
    void PointerMove(engine::Vector2 screen);
    void PointerUp(int button, engine::Vector2 screen);
    // The window lost the pointer while the left button was held: the touch
    // is cancelled, the mouse button released, the UI press let go without a click.
    void CancelPointer();
    void KeyDown(engine::Key key);
    void KeyUp(engine::Key key);
    void TypeText(std::string utf8);
    // A wheel turn over the UI, in pixels the view moves (positive y: further up).
    void Scroll(engine::Vector2 delta);

    bool leftHeld() const { return held_[0]; }
    engine::Vector2 position() const { return position_; }
    size_t pending() const { return queue_.size(); }

    void Poll(engine::InputFrame& next) override;

private:
    enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp, Text, Scroll };
    struct Event {
        Kind kind = Kind::Move;
        int button = 0;
        engine::Vector2 position{};
        bool held = false;
        engine::Key key = engine::Key::None;
        std::string text;
        engine::Vector2 delta{};
    };
    static Event Make(Kind kind, engine::Vector2 position, int button = 0, bool held = false);
    void Deliver(const Event& e, engine::InputFrame& next) const;
    void DeliverKey(const Event& e, engine::InputFrame& next) const;

    std::vector<Event> queue_;
    bool held_[3] = {false, false, false};
    engine::Vector2 position_{};
};

}  // namespace window
