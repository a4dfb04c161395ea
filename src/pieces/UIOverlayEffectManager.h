#pragma once
// The one full-screen overlay that shows effects over reward popups: it is
// shown while any of its effects runs.
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/Singletons.h"

namespace game {

class UIOverlayEffectManager : public MonoSingleton<UIOverlayEffectManager> {
public:
    static constexpr float kFireworksSeconds = 3.2f;

    engine::Ref<engine::GameObject> posParent;  // where overlay effects are placed
    int showObjCount = 0;
    std::string EffectRibbonFireworksTemplate = "EffectRibbonFireworks";

    void Reset();
    void StartEffect();
    void EndEffect();
    void ShowEffectRibbonFireworks();

protected:
    // Reset at creation rather than at the start step: an effect started in
    // the frame the overlay is made must not be stopped by that step.
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine RibbonFireworks();
};

}  // namespace game
