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
#include "engine/Component.h"
#include "engine/Object.h"

namespace game {

class InGameUIBoosterUsingGuide : public engine::Component {
public:
    std::vector<engine::Ref<engine::Button>> boosterButtons;
    bool registComplete = false;
    std::string textGuide;
    int tempDir = 1;
    float textNudge = 0;  // the hint text's x shift that forces a relayout
    // The kind whose icon shows, none while the icon is off.
    BoosterType iconKind = BoosterType::NONE;
    bool iconOn = false;
    bool backgroundOn = true;
    // The button the ring marks, -1 for none.
    int circleIndex = -1;

    void RegistBoosterButton(engine::Button* button);
    void SetIconImage(BoosterType kind);
    void SetIconOn() { iconOn = true; }
    void SetIconOff() { iconOn = false; }
    void SetBackGroundOn() { backgroundOn = true; }
    void SetBackGroundOff() { backgroundOn = false; }
    void TurnOnOnlyOneBoosterUI(int uiIndex);

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
