#pragma once
// Puts synthetic events into the window's SDL event queue, as the desktop
// would: what tests and demo bots use to click, drag and type. Positions are
// window points (DesktopWindow::ScreenToWindow gives them for a screen pixel).
// Each returns false when SDL refuses the event.
#include "engine/Input.h"
#include "engine/Math.h"
#include "window/DesktopWindow.h"

namespace window {

class EventInjector {
public:
    explicit EventInjector(const DesktopWindow& window) : window_(window) {}

    // button: 0 left, 1 right, 2 middle.
    bool MouseDown(engine::Vector2 at, int button = 0) const;
    bool MouseUp(engine::Vector2 at, int button = 0) const;
    bool MouseMove(engine::Vector2 at, bool leftHeld) const;
    bool Key(engine::Key key, bool down) const;
    bool Text(const char* utf8) const;
    // The desktop asks the program to quit (the window's close button).
    bool Quit() const;

private:
    bool Button(engine::Vector2 at, int button, bool down) const;
    const DesktopWindow& window_;
};

}  // namespace window
