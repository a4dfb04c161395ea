/*
 * Builds and drives the overlay that hides a scene change. FadeIn picks the panel for the effect,
 * and that panel stays current for the later FadeOut, so the two calls belong in that order. Both
 * only set the start values; OnUpdate does the fading and runs the stored callback at the end. The
 * covering panel stays active between the two fades.
 */
#include "screens/UISceneLoading.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "screens/UiBuild.h"

namespace game {
namespace {

// Above the popups and the coin layer.
constexpr int kOverlaySortingOrder = 100;

}  // namespace

UISceneLoading* UISceneLoading::Build(engine::World& world) {
    engine::Canvas* canvas = ui::MakeCanvas(world, "SceneChangeLoading", kOverlaySortingOrder);
    engine::GameObject& root = canvas->gameObject();
    world.DontDestroyOnLoad(&root);
    engine::GameObject* panel = world.CreateObject("PanelColor", &root.transform());
    ui::Stretch(*panel);
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    engine::Image* image =
        ui::MakePanel(panel->transform(), "ImageColorFade", {0.5f, 0.5f}, {0, 0}, {0, 0}, engine::Color{0, 0, 0, 1});
    ui::Stretch(image->gameObject());
    auto* loading = root.AddComponent<UISceneLoading>();
    loading->ImageColorFade = image;
    // Only index 0 is filled, so any other effect value finds no panel in FadeIn.
    loading->PanelsGroupChangeEffect = {group};
    panel->SetActive(false);
    return loading;
}

void UISceneLoading::OnCreate() {
    for (const auto& panel : PanelsGroupChangeEffect)
        if (engine::CanvasGroup* g = panel.Get()) g->gameObject().SetActive(false);
}

void UISceneLoading::FadeIn(SceneType /*newSceneType*/, SceneChangeEffect effect,
                            std::function<void()> onEventFadeInEnd, engine::Color fadeColor) {
    currentChangeEffect = effect;
    const int index = static_cast<int>(effect);
    // An effect outside the list leaves currentPanel empty: the fade in still runs its time and
    // calls back, but nothing is drawn and Opacity stays 0.
    currentPanel = index >= 0 && index < static_cast<int>(PanelsGroupChangeEffect.size())
                       ? PanelsGroupChangeEffect[static_cast<size_t>(index)]
                       : engine::Ref<engine::CanvasGroup>();
    for (const auto& panel : PanelsGroupChangeEffect)
        if (engine::CanvasGroup* g = panel.Get()) g->gameObject().SetActive(false);
    if (engine::CanvasGroup* g = currentPanel.Get()) g->gameObject().SetActive(true);
    // Both times are reset here, so a value written to fadeInTime or fadeOutTime beforehand is
    // lost; a different fade-out time must be set after this call.
    fadeInTime = FadeInDefaultTimes;
    fadeOutTime = FadeOutDefaultTimes;
    gameObject().SetActive(true);
    if (engine::Image* image = ImageColorFade.Get()) image->color = fadeColor;
    fadeDeltaTime = 0;
    SetOpacity(0);
    CurFadeState = FadeState::FadeIn;
    OnCompleteFadeIn = std::move(onEventFadeInEnd);
}

void UISceneLoading::FadeOut(std::function<void()> onEventFadeOutEnd) {
    fadeDeltaTime = 0;
    SetOpacity(1);
    CurFadeState = FadeState::FadeOut;
    OnCompleteFadeOut = std::move(onEventFadeOutEnd);
    // Nothing was faded in (the start-up change): nothing to fade out.
    if (!currentPanel) CurFadeState = FadeState::None;
}

float UISceneLoading::Opacity() const {
    const engine::CanvasGroup* g = currentPanel.Get();
    return g ? g->alpha : 0;
}

void UISceneLoading::SetOpacity(float alpha) {
    if (engine::CanvasGroup* g = currentPanel.Get()) g->alpha = alpha;
}

// Each fade ends at or past its threshold: the opacity is a quotient of
// accumulated frame times, which never lands on a value exactly.
void UISceneLoading::OnUpdate() {
    const float dt = engine::Time::DeltaTime();
    if (CurFadeState == FadeState::FadeIn) {
        // Capping at the full time keeps a long frame from pushing the opacity past 1: with 0.25 s
        // frames and 0.6 s, it goes 0.42, 0.83, then 1.
        fadeDeltaTime = std::min(fadeDeltaTime + dt, fadeInTime);
        const float alpha = fadeInTime > 0 ? fadeDeltaTime / fadeInTime : 1;
        SetOpacity(alpha);
        if (alpha >= kFadeInEnd) {
            CurFadeState = FadeState::None;
            // The member is emptied before the call, so the callback runs once and may store a new
            // one by starting another fade.
            if (auto done = std::exchange(OnCompleteFadeIn, nullptr)) done();
        }
    } else if (CurFadeState == FadeState::FadeOut) {
        fadeDeltaTime = std::min(fadeDeltaTime + dt, fadeOutTime);
        const float alpha = fadeOutTime > 0 ? 1 - fadeDeltaTime / fadeOutTime : 0;
        SetOpacity(alpha);
        if (alpha <= kFadeOutEnd) {
            // Hidden before the callback, so a FadeIn called from it can show the object again
            // without being undone here.
            gameObject().SetActive(false);
            CurFadeState = FadeState::None;
            if (auto done = std::exchange(OnCompleteFadeOut, nullptr)) done();
        }
    }
}

}  // namespace game
