#pragma once
// The panel's guide while a booster is aimed: the booster's icon and a
// hint text, and only the chosen bar button usable. The boosters show and
// hide its object; showing hides every registered button's count badge,
// hiding makes every button usable again and shows the badges back (the
// shuffle's only while the player holds one).
#include <string>
#include <vector>

#include "data/BoosterType.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class InGameUIBoosterUsingGuide : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> boosterButtons;
    bool registComplete = false;
    std::string textGuide;
    engine::Ref<engine::Text> TextGuide;  // shows textGuide when set
    engine::Ref<engine::Image> boosterIcon;
    engine::Ref<engine::Image> boosterIconShadow;
    // The icon sprite of each booster kind (by BoosterType); empty: none.
    std::vector<std::string> SpriteBoosterIcon;
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> circle;
    engine::Ref<engine::GameObject> boardTopLocalPositionAboutGuide;
    engine::Ref<engine::GameObject> iconObject;  // the icon's root
    int tempDir = 1;
    float textNudge = 0;  // the hint text's x shift that forces a relayout
    // The kind whose icon shows, none while the icon is off.
    BoosterType iconKind = BoosterType::NONE;
    bool iconOn = false;
    bool backgroundOn = true;
    // The button the ring marks, -1 for none; a place outside the
    // registered buttons changes nothing.
    int circleIndex = -1;

    void RegistBoosterButton(engine::Button* button);
    void SetIconImage(BoosterType kind);
    void SetIconOn() { ShowIcon(true); }
    void SetIconOff() { ShowIcon(false); }
    void SetBackGroundOn() { ShowBackground(true); }
    void SetBackGroundOff() { ShowBackground(false); }
    void TurnOnOnlyOneBoosterUI(int uiIndex);

protected:
    void ShowIcon(bool on);
    void ShowBackground(bool on);
    void OnEnable() override;
    void OnDisable() override;
    // The boosters set the hint after ringing their button: the text shown follows it.
    void OnLateUpdate() override;
};

}  // namespace game
