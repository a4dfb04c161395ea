#pragma once
// The window between choosing a level and playing it: the level's number,
// the three pre-level boosters and Play.
#include "engine/Object.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

class PopupStartLevel : public Popup {
public:
    engine::Ref<engine::Text> textLevel;
    int currentLevel = 0;

    // Every opener calls this right after opening the window.
    void SetupPopup(int level);
};

}  // namespace game
