#pragma once
// Puts synthetic events into the window's event stream, as the desktop
// would: what tests and demo bots use to click, drag and type. Positions are
// window points (DesktopWindow::ScreenToWindow gives them for a screen pixel).
// The events are handled in their place among the desktop's, and they are
// the only input of a window opened with scriptedInput. Each returns false
// when the event cannot be queued.
#include "engine/Input.h"
#include "engine/Math.h"
#include "window/DesktopWindow.h"

namespace window {

class EventInjector {
public:
    explicit EventInjector(DesktopWindow& window) : window_(window) {}

    // button: 0 left, 1 right, 2 middle.
    bool MouseDown(engine::Vector2 at, int button = 0) const;
    bool MouseUp(engine::Vector2 at, int button = 0) const;
    bool MouseMove(engine::Vector2 at, bool leftHeld) const;
    // Wheel notches over where the pointer last was (positive y: away from the user).
    bool Wheel(int notchesY) const;
    bool Key(engine::Key key, bool down) const;
    bool Text(const char* utf8) const;
    // The desktop asks the program to quit (the window's close button).
    bool Quit() const;

    // What the desktop itself sends, not scripted: the real pointer coming
    // into the window at a point (as when a window over it closes), and the
    // window losing the focus (as when another one opens over it).
    bool DesktopPointerEnters(engine::Vector2 at) const;
    bool DesktopFocusLost() const;

private:
    bool Button(engine::Vector2 at, int button, bool down) const;
    DesktopWindow& window_;
};

}  // namespace window
