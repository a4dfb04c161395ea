// DesktopWindow: the window's events into the engine's input.
#include <SDL.h>

#include "engine/World.h"
#include "window/DesktopWindow.h"
#include "window/KeyMap.h"
#include "window/WindowInput.h"

namespace window {
namespace {

constexpr float kWheelPixels = 40;  // how far one wheel notch scrolls a list

int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

void DesktopWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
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
        case SDL_MOUSEBUTTONUP: {
            int b = ButtonIndex(e.button.button);
            if (b >= 0) input_->PointerUp(b, EventPoint(e.button.x, e.button.y));
            return;
        }
        case SDL_MOUSEMOTION: input_->PointerMove(EventPoint(e.motion.x, e.motion.y)); return;
        case SDL_MOUSEWHEEL: {
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            input_->Scroll({static_cast<float>(e.wheel.x) * kWheelPixels * flip, static_cast<float>(e.wheel.y) * kWheelPixels * flip});
            return;
        }
        case SDL_KEYDOWN:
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
        case SDL_WINDOWEVENT_FOCUS_LOST: input_->CancelPointer(); return;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Like a phone app sent to the background.
            if (!minimised_ && world_) world_->Pause(true);
            minimised_ = true;
            return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimised_ && world_) world_->Pause(false);
            minimised_ = false;
            return;
        default: return;
    }
}

}  // namespace window
