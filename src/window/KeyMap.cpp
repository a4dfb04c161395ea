/*
 * Translates key codes between SDL and the engine in both directions, without state. Letters and
 * digits go by offset within their ranges, and the remaining keys through a switch. The two
 * switches must be kept in step by hand when a key is added.
 */
#include "window/KeyMap.h"

#include <SDL.h>

namespace window {

engine::Key KeyMap::FromSdl(int32_t keycode) {
    using engine::Key;
    // The offset works because both ranges are contiguous and in the same order: SDLK_c is SDLK_a
    // + 2 and so gives Key::A + 2. Reordering the engine's enum would break it.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (keycode - SDLK_a));
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (keycode - SDLK_0));
    switch (keycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        default: return Key::None;
    }
}

// Not a full inverse of FromSdl: where two SDL keys share one engine key, just one comes back, so
// keypad Enter becomes Key::Return and then SDLK_RETURN.
int32_t KeyMap::ToSdl(engine::Key key) {
    using engine::Key;
    int k = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) return SDLK_a + (k - static_cast<int>(Key::A));
    if (key >= Key::Alpha0 && key <= Key::Alpha9) return SDLK_0 + (k - static_cast<int>(Key::Alpha0));
    switch (key) {
        case Key::Escape: return SDLK_ESCAPE;
        case Key::LeftShift: return SDLK_LSHIFT;
        case Key::RightShift: return SDLK_RSHIFT;
        case Key::LeftControl: return SDLK_LCTRL;
        case Key::RightControl: return SDLK_RCTRL;
        case Key::Space: return SDLK_SPACE;
        case Key::Return: return SDLK_RETURN;
        case Key::Backspace: return SDLK_BACKSPACE;
        case Key::Tab: return SDLK_TAB;
        case Key::Delete: return SDLK_DELETE;
        case Key::UpArrow: return SDLK_UP;
        case Key::DownArrow: return SDLK_DOWN;
        case Key::LeftArrow: return SDLK_LEFT;
        case Key::RightArrow: return SDLK_RIGHT;
        default: return 0;
    }
}

}  // namespace window
