#pragma once
// The in-level panel. This holds what player progress calls when a booster
// count changes; the panel's layout, booster bar and effects come with level
// play.
#include "engine/World.h"

namespace game {

class CPanelGameUI : public engine::Component {
public:
    // The registered panel, else the first panel in the loaded scenes (then
    // kept); none outside the game scene. Never creates one.
    static CPanelGameUI* Instance();

    // Redraws the count texts of the booster buttons from the player's counts.
    void UpdateTextBoosterCount();

protected:
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }

private:
    static inline engine::Ref<CPanelGameUI> instance_;
};

}  // namespace game
