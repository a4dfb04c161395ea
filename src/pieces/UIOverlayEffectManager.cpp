/*
 * Counts the running effects to switch one overlay object on and off, and makes and destroys the
 * fireworks copy in a timed routine.
 */
#include "pieces/UIOverlayEffectManager.h"

#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace game {

void UIOverlayEffectManager::OnCreate() {
    MonoSingleton<UIOverlayEffectManager>::OnCreate();
    Reset();
}

void UIOverlayEffectManager::Reset() {
    StopAllRoutines();
    showObjCount = 0;
    gameObject().SetActive(false);
}

void UIOverlayEffectManager::StartEffect() {
    ++showObjCount;
    gameObject().SetActive(true);
}

void UIOverlayEffectManager::EndEffect() {
    // Hides only on the step from 1 to 0: with two effects running, the first end leaves 1 and the
    // overlay stays.
    if (showObjCount-- == 1) gameObject().SetActive(false);
}

void UIOverlayEffectManager::ShowEffectRibbonFireworks() {
    // The object is made active first, because the routine runs on it.
    StartEffect();
    StartRoutine(RibbonFireworks());
}

engine::Routine UIOverlayEffectManager::RibbonFireworks() {
    engine::GameObject* parent = posParent.Get();
    const engine::Ref<engine::GameObject> copy(engine::Templates::Instantiate(
        world(), EffectRibbonFireworksTemplate, parent ? &parent->transform() : nullptr));
    if (engine::GameObject* made = copy.Get()) made->transform().SetLocalPosition({});
    co_await engine::WaitSeconds(kFireworksSeconds);
    if (engine::GameObject* made = copy.Get()) world().Destroy(made);
    EndEffect();
}

}  // namespace game
