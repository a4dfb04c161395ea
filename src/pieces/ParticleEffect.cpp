/*
 * Sets the draw order of particle systems at start, removes an effect by timer and scales
 * particles to the screen's shape.
 */
#include "pieces/ParticleEffect.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace game {

void ParticleEffect::OnStart() {
    ps = GetComponent<engine::ParticleSystem>();
    if (!ps) return;
    ps->sortingLayerName = sortingLayer;
    ps->sortingOrder = sortingOrder;
    // A particle born at the very end still lives its full lifetime: duration 2 and lifetime 1
    // wait 3 seconds.
    if (killAfterLifetime) StartRoutine(DestroyAfter(ps->duration + ps->startLifetime));
}

engine::Routine ParticleEffect::DestroyAfter(float seconds) {
    co_await engine::WaitSeconds(seconds);
    world().Destroy(&gameObject());
}

void ParticleEffectIncChildren::OnStart() {
    for (engine::ParticleSystem* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
        system->sortingLayerName = sortingLayer;
        system->sortingOrder = sortingOrder;
    }
}

// Sorting the sides makes both orientations give one result: 640 by 960 gives 1, and 1080 by 1920
// gives about 0.84.
float UIEffectScaler::ScaleFor(int screenWidth, int screenHeight) {
    const int width = std::min(screenWidth, screenHeight);
    const int height = std::max(screenWidth, screenHeight);
    if (width <= 0) return 1;
    return static_cast<float>(width) * 960.f / (static_cast<float>(height) * 640.f);
}

// The scale is set, not multiplied, so enabling again does not shrink the particles further.
void UIEffectScaler::OnEnable() {
    const float s = ScaleFor(engine::Screen::Width(), engine::Screen::Height());
    for (engine::ParticleSystem* system : gameObject().GetComponentsInChildren<engine::ParticleSystem>())
        system->transform().SetLocalScale({s, s, s});
}

}  // namespace game
