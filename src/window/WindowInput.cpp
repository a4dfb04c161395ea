/*
 * Calls from the window become queued events, which Poll replays once a frame into the engine's
 * input frame, the UI pointer and the focused field. The held flags change at queueing time, so a
 * repeated press or a stray release is not queued. An event carries the pointer position of its
 * own moment, because position_ has moved on by the time it is delivered.
 */
#include "window/WindowInput.h"

#include "engine/InputField.h"
#include "engine/UIInput.h"

namespace window {
namespace {
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

WindowInput::Event WindowInput::Make(Kind kind, engine::Vector2 position, int button, bool held) {
    Event e;
    e.kind = kind;
    e.position = position;
    e.button = button;
    e.held = held;
    return e;
}

void WindowInput::PointerDown(int button, engine::Vector2 screen) {
    position_ = screen;
    if (!ValidButton(button) || held_[button]) return;
    held_[button] = true;
    queue_.push_back(Make(Kind::Down, screen, button));
}

// Moves merge only with a move at the very end of the queue: move A, move B, press, move C is
// delivered as B, press, C, so the press keeps its place.
void WindowInput::PointerMove(engine::Vector2 screen) {
    position_ = screen;
    // A fast mouse reports many moves a frame; only the last one of a row matters.
    if (!queue_.empty() && queue_.back().kind == Kind::Move && queue_.back().held == held_[0]) {
        queue_.back().position = screen;
        return;
    }
    queue_.push_back(Make(Kind::Move, screen, 0, held_[0]));
}

void WindowInput::PointerUp(int button, engine::Vector2 screen) {
    position_ = screen;
    if (!ValidButton(button) || !held_[button]) return;
    held_[button] = false;
    queue_.push_back(Make(Kind::Up, screen, button));
}

// Right and middle are released as usual; only the left button has a touch and a UI press to call
// off, so it alone queues a Cancel. With nothing held, nothing is queued.
void WindowInput::CancelPointer() {
    for (int b = 1; b < 3; ++b)
        if (held_[b]) PointerUp(b, position_);
    if (!held_[0]) return;
    held_[0] = false;
    queue_.push_back(Make(Kind::Cancel, position_));
}

void WindowInput::KeyDown(engine::Key key) {
    if (key == engine::Key::None) return;
    Event e = Make(Kind::KeyDown, position_);
    e.key = key;
    queue_.push_back(e);
}

void WindowInput::KeyUp(engine::Key key) {
    if (key == engine::Key::None) return;
    Event e = Make(Kind::KeyUp, position_);
    e.key = key;
    queue_.push_back(e);
}

void WindowInput::TypeText(std::string utf8) {
    if (utf8.empty()) return;
    Event e = Make(Kind::Text, position_);
    e.text = std::move(utf8);
    queue_.push_back(std::move(e));
}

void WindowInput::Scroll(engine::Vector2 delta) {
    Event e = Make(Kind::Scroll, position_);
    e.delta = delta;
    queue_.push_back(e);
}

void WindowInput::Poll(engine::InputFrame& next) {
    // A UI handler may queue nothing here, but keep the list safe from it anyway.
    std::vector<Event> events;
    // After the swap, anything queued during delivery lands in the emptied queue_ and waits for
    // the next Poll, and the loop's iterators stay valid.
    events.swap(queue_);
    for (const Event& e : events) Deliver(e, next);
}

void WindowInput::Deliver(const Event& e, engine::InputFrame& next) const {
    using engine::UIInput;
    const engine::Vector2 p = e.position;
    switch (e.kind) {
        case Kind::Down:
            if (e.button == 0) {
                next.TouchBegin(0, p);
                UIInput::PointerDown(p, engine::PointerButton::Left);
            }
            next.MouseDown(e.button, p);
            return;
        case Kind::Move:
            // The flag stored with the move is used, since held_ may already show a later release.
            if (e.held) next.TouchMove(0, p);
            next.MouseMove(p);
            UIInput::PointerMove(p);
            return;
        case Kind::Up:
            if (e.button == 0) {
                next.TouchEnd(0, p);
                UIInput::PointerUp(p);
            }
            next.MouseUp(e.button, p);
            return;
        case Kind::Cancel:
            next.TouchCancel(0, p);
            next.MouseUp(0, p);
            // UI input that is already off stays off; without this test the cancel would switch it
            // on.
            if (UIInput::Enabled()) {
                // Switching the UI input off and on lets the press go without a click.
                UIInput::SetEnabled(false);
                UIInput::SetEnabled(true);
            }
            return;
        case Kind::Scroll:
            UIInput::Scroll(p, e.delta);
            return;
        default:
            DeliverKey(e, next);
            return;
    }
}

void WindowInput::DeliverKey(const Event& e, engine::InputFrame& next) const {
    // Looked up again for each key or text event, as an earlier event in the same batch may have
    // changed the focus.
    engine::InputField* field = engine::UIInput::FocusedInputField();
    switch (e.kind) {
        case Kind::KeyDown:
            // The game gets the key even while a field has the focus.
            next.KeyDown(e.key);
            if (field && e.key == engine::Key::Backspace) field->Backspace();
            if (field && e.key == engine::Key::Return) field->DeactivateInputField();
            return;
        case Kind::KeyUp:
            next.KeyUp(e.key);
            return;
        case Kind::Text:
            if (field) field->TypeText(e.text);
            return;
        default:
            return;
    }
}

}  // namespace window
