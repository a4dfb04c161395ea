#pragma once
// SDL key codes to the engine's keys. Escape and the Android back key are
// the game's back key (Key::Escape); keys the engine does not know give None.
#include <cstdint>

#include "engine/Input.h"

namespace window {

class KeyMap {
public:
    static engine::Key FromSdl(int32_t keycode);
    // The SDL key code of an engine key (Escape gives the Escape key); 0 for None.
    static int32_t ToSdl(engine::Key key);
};

}  // namespace window
