/*
 * Runs a modal panel's fades as a small state machine: FadeIn and FadeOut set the starting opacity
 * and store a callback, then OnUpdate moves the opacity frame by frame until the fade ends.
 */
#include "screens/UIModalLoading.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace game {

void UIModalLoading::FadeIn(std::function<void()> callback) {
    fadeDeltaTime = 0;
    if (engine::CanvasGroup* panel = PanelObject.Get()) panel->alpha = 0;
    CurFadeState = FadeState::FadeIn;
    OnCompleteFadeIn = std::move(callback);
    gameObject().SetActive(true);
}

void UIModalLoading::FadeOut(std::function<void()> callback) {
    fadeDeltaTime = 0;
    if (engine::CanvasGroup* panel = PanelObject.Get()) panel->alpha = 1;
    CurFadeState = FadeState::FadeOut;
    OnCompleteFadeOut = std::move(callback);
}

void UIModalLoading::OnUpdate() {
    if (CurFadeState == FadeState::None) return;
    const bool in = CurFadeState == FadeState::FadeIn;
    const float length = in ? FadeInTimes : FadeOutTimes;
    fadeDeltaTime = std::min(fadeDeltaTime + engine::Time::DeltaTime(), length);
    // A length of 0 ends the fade on its first update; 0.1 s into 0.4 s gives 0.25, so opacity
    // 0.25 going in and 0.75 going out.
    const float progress = length > 0 ? fadeDeltaTime / length : 1;
    if (engine::CanvasGroup* panel = PanelObject.Get()) panel->alpha = in ? progress : 1 - progress;
    if (progress < 1) return;
    // Cleared before the callback runs, so a fade started from inside it is kept.
    CurFadeState = FadeState::None;
    if (in) {
        if (auto done = std::exchange(OnCompleteFadeIn, nullptr)) done();
    } else {
        gameObject().SetActive(false);
        if (auto done = std::exchange(OnCompleteFadeOut, nullptr)) done();
    }
}

}  // namespace game
