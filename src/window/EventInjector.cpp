/*
 * Builds SDL events by hand and queues them for one window. Scripted input goes through
 * DesktopWindow::Inject, while the two Desktop methods push straight into SDL's queue, as events
 * of the real desktop arrive; that difference is what scriptedInput relies on. The injector only
 * refers to its window, which must outlive it.
 */
#include "window/EventInjector.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "window/KeyMap.h"

namespace window {
namespace {

// Numbers other than 1 and 2 all give the left button.
Uint8 SdlButton(int button) {
    return button == 1 ? SDL_BUTTON_RIGHT : button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
}

// Halves round away from zero: 10.5 becomes 11 and -0.5 becomes -1.
Sint32 Round(float v) { return static_cast<Sint32>(std::lround(v)); }

// SDL_PushEvent returns 1 when queued, 0 when an event filter dropped the event and a negative
// value on failure, so a dropped event counts as false too.
bool PushAsTheDesktop(SDL_Event& e) { return SDL_PushEvent(&e) == 1; }

}  // namespace

bool EventInjector::Button(engine::Vector2 at, int button, bool down) const {
    SDL_Event e;
    // The event is a union with more fields than are set here; zeroing it keeps stack leftovers
    // out of the others, such as the mouse id.
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.timestamp = SDL_GetTicks();
    e.button.windowID = window_.windowId();
    e.button.button = SdlButton(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Every press is a single click, however quickly two follow each other.
    e.button.clicks = 1;
    e.button.x = Round(at.x);
    e.button.y = Round(at.y);
    return window_.Inject(e);
}

bool EventInjector::MouseDown(engine::Vector2 at, int button) const { return Button(at, button, true); }
bool EventInjector::MouseUp(engine::Vector2 at, int button) const { return Button(at, button, false); }

bool EventInjector::MouseMove(engine::Vector2 at, bool leftHeld) const {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = SDL_GetTicks();
    e.motion.windowID = window_.windowId();
    // Motion carries a mask of held buttons, not a button number. The relative movement stays 0,
    // so only the position tells where the pointer went.
    e.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    e.motion.x = Round(at.x);
    e.motion.y = Round(at.y);
    return window_.Inject(e);
}

bool EventInjector::Wheel(int notchesY) const {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEWHEEL;
    e.wheel.timestamp = SDL_GetTicks();
    e.wheel.windowID = window_.windowId();
    e.wheel.y = notchesY;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return window_.Inject(e);
}

bool EventInjector::Key(engine::Key key, bool down) const {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = window_.windowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = KeyMap::ToSdl(key);
    // The scancode is looked up from the key code through the current keyboard layout, so it can
    // differ between machines.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    return window_.Inject(e);
}

bool EventInjector::Text(const char* utf8) const {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    e.text.timestamp = SDL_GetTicks();
    e.text.windowID = window_.windowId();
    // The last byte stays zero from the memset and ends the text. The limit counts bytes, not
    // characters, so longer text has to be split over several calls.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return window_.Inject(e);
}

bool EventInjector::DesktopPointerEnters(engine::Vector2 at) const {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.timestamp = SDL_GetTicks();
    e.window.windowID = window_.windowId();
    e.window.event = SDL_WINDOWEVENT_ENTER;
    // The pointer enters before it moves, as on a real desktop. If the first event is refused the
    // second is not sent; if only the second is, the result is false with the first already
    // queued.
    if (!PushAsTheDesktop(e)) return false;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = SDL_GetTicks();
    e.motion.windowID = window_.windowId();
    e.motion.x = Round(at.x);
    e.motion.y = Round(at.y);
    return PushAsTheDesktop(e);
}

bool EventInjector::DesktopFocusLost() const {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.timestamp = SDL_GetTicks();
    e.window.windowID = window_.windowId();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return PushAsTheDesktop(e);
}

bool EventInjector::Quit() const {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    e.quit.timestamp = SDL_GetTicks();
    // Being injected, the quit keeps its place behind scripted events queued before it.
    return window_.Inject(e);
}

}  // namespace window
