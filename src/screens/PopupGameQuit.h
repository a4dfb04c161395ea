#pragma once
// "Do you really want to quit?": quit (OK), retry the level, or go on (close).
#include "screens/Popup.h"

namespace game {

class PopupGameQuit : public Popup {
public:
    // The level starts again in a fresh scene.
    void OnClickRetry();
};

}  // namespace game
