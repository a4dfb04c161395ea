#pragma once
// The window between choosing a level and playing it: the level's number,
// the three pre-level boosters and Play. Each booster is unlocked for the
// coming level by a rewarded video; the choice lives in
// Context::numberBooster, so it outlasts the window until a level start
// takes it. In the lobby Play starts the chosen level; in the game scene
// (after a win) Play goes on to the next level and close returns to the lobby.
#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

class PopupStartLevel : public Popup {
public:
    static constexpr int kBoosterCount = 3;

    engine::Ref<engine::Text> textLevel;
    int currentLevel = 0;
    std::array<engine::Ref<engine::Button>, kBoosterCount> buttonUseBooster;
    std::array<engine::Ref<engine::GameObject>, kBoosterCount> iconCheckBooster;
    std::array<engine::Ref<engine::Image>, kBoosterCount> iconPanelBooster;
    // The first booster's second picture, faded further once it is unlocked.
    engine::Ref<engine::Image> iconBooster1;
    // The booster whose video is running.
    int currentBooster = 0;

    // Opens the window the default way (the back key and the blocker may
    // close it, the blocker shows) and sets it up for the level; null when
    // it could not open.
    static PopupStartLevel* OpenFor(int level);
    // The reason a booster's video is asked with: "using_start_booster_1" .. 3.
    static std::string BoosterReason(int index);

    // Every opener calls this right after opening the window.
    void SetupPopup(int level);
    // A booster's button: asks for its rewarded video. Out-of-range does nothing.
    void OnClickBooster(int index);
    // The video's answer: a rewarded one unlocks the running booster.
    void CallbackVideoCompleted(bool rewarded);
    // The Play button.
    void Play();
    // The close button and the back key; in the game scene also back to the lobby.
    void OnEventClose() override;

    // Buttons and check marks as the stored choice has them.
    void RefreshBoosters();

protected:
    void OnEnable() override;
};

}  // namespace game
