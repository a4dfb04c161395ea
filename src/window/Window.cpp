// DesktopWindow: the window's events into the engine's input.
#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/World.h"
#include "window/DesktopWindow.h"
#include "window/KeyMap.h"
#include "window/WindowInput.h"

namespace window {
namespace {

constexpr float kWheelPixels = 40;  // how far one wheel notch scrolls a list

// SDL counts left 1, middle 2, right 3, while the input source wants 0 left, 1 right, 2 middle.
// Other buttons give -1, which the callers test before passing anything on.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

uint32_t DesktopWindow::InjectedEventType() {
    // A second SDL_RegisterEvents call would reserve another number, and markers would no longer
    // match. When SDL has no numbers left it gives (Uint32)-1, which Inject refuses.
    static const Uint32 type = SDL_RegisterEvents(1);  // once for the process
    return type;
}

// The event itself waits in injected_ while a marker with its serial travels through SDL's queue.
// That keeps its place among the other events and lets PumpEvents tell it from real desktop input.
bool DesktopWindow::Inject(const SDL_Event& e) {
    const Uint32 type = InjectedEventType();
    if (!window_ || type == static_cast<Uint32>(-1)) return false;
    SDL_Event marker;
    std::memset(&marker, 0, sizeof marker);
    marker.type = type;
    marker.user.timestamp = SDL_GetTicks();
    marker.user.windowID = windowId();
    marker.user.code = ++injectSerial_;
    injected_.emplace_back(marker.user.code, std::make_unique<SDL_Event>(e));
    // SDL_PushEvent gives 0 when a filter drops the event and a negative value on failure. No
    // marker will arrive then, so the stored copy is taken back.
    if (SDL_PushEvent(&marker) == 1) return true;
    injected_.pop_back();
    return false;
}

// Serials rise in the order of injection: with 4, 5 and 6 waiting, marker 6 drops 4 and 5 and
// handles 6, while a later marker 5 finds no match and does nothing.
void DesktopWindow::HandleInjected(const SDL_Event& marker) {
    if (marker.user.windowID != windowId()) return;
    // Markers keep the order of the queue; one whose event is gone is skipped.
    while (!injected_.empty() && injected_.front().first < marker.user.code) injected_.pop_front();
    if (injected_.empty() || injected_.front().first != marker.user.code) return;
    // Taken out of the list before it is handled, so the event stays alive even if its handling
    // changes injected_.
    const std::unique_ptr<SDL_Event> e = std::move(injected_.front().second);
    injected_.pop_front();
    HandleEvent(*e);
}

// What the desktop reports of the person at it and of the window's state;
// closing and quitting are not among it.
bool DesktopWindow::IsDesktopInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING: return true;
        case SDL_WINDOWEVENT: return e.window.event != SDL_WINDOWEVENT_CLOSE;
        default: return false;
    }
}

void DesktopWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Markers are tested first and go straight to HandleEvent, so injected input gets through
        // while scriptedInput_ holds back the desktop's own.
        if (e.type == InjectedEventType()) HandleInjected(e);
        else if (!(scriptedInput_ && IsDesktopInput(e))) HandleEvent(e);
    }
}

void DesktopWindow::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: closeRequested_ = true; return;
        case SDL_WINDOWEVENT: HandleWindowEvent(e); return;
        case SDL_MOUSEBUTTONDOWN: {
            int b = ButtonIndex(e.button.button);
            engine::Vector2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            // A press on a bar is outside the game.
            if (b >= 0 && OnFrame(at)) input_->PointerDown(b, EventPoint(e.button.x, e.button.y));
            return;
        }
        // Unlike a press, a release counts on the bars too, or a drag that ends there would leave
        // the button held.
        case SDL_MOUSEBUTTONUP: {
            int b = ButtonIndex(e.button.button);
            if (b >= 0) input_->PointerUp(b, EventPoint(e.button.x, e.button.y));
            return;
        }
        case SDL_MOUSEMOTION: input_->PointerMove(EventPoint(e.motion.x, e.motion.y)); return;
        case SDL_MOUSEWHEEL: {
            // SDL negates the amounts of a flipped wheel, so they are turned back: y = -2 flipped
            // gives +80 pixels.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            input_->Scroll({static_cast<float>(e.wheel.x) * kWheelPixels * flip, static_cast<float>(e.wheel.y) * kWheelPixels * flip});
            return;
        }
        case SDL_KEYDOWN:
            // Key repeats are dropped, so a held key is one KeyDown until its release.
            if (!e.key.repeat) input_->KeyDown(KeyMap::FromSdl(e.key.keysym.sym));
            return;
        case SDL_KEYUP: input_->KeyUp(KeyMap::FromSdl(e.key.keysym.sym)); return;
        case SDL_TEXTINPUT: input_->TypeText(e.text.text); return;
        default: return;
    }
}

void DesktopWindow::HandleWindowEvent(const SDL_Event& e) {
    if (e.window.windowID != windowId()) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; return;
        // The release may go to another window once the focus is gone, so held buttons are ended
        // here.
        case SDL_WINDOWEVENT_FOCUS_LOST: input_->CancelPointer(); return;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Like a phone app sent to the background.
            if (!minimised_ && world_) world_->Pause(true);
            minimised_ = true;
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Maximising a window that was not minimised must not resume the world, hence the test
            // of minimised_.
            if (minimised_ && world_) world_->Pause(false);
            minimised_ = false;
            return;
        default: return;
    }
}

}  // namespace window
