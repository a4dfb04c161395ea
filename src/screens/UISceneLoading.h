#pragma once
// The full-screen fade that covers a scene change: FadeIn raises the panel's
// opacity from 0 over fadeInTime, FadeOut lowers it from 1 over fadeOutTime,
// both in game time. A fade ends once its opacity is at or past its
// threshold (0.95 in, 0.05 out), so a fade in ends after about 0.57 s and a
// fade out after about 0.76 s with the default times.
//
//   loading->FadeIn(SceneType::Game, SceneChangeEffect::Color, nullptr, engine::Color{0, 0, 0, 1});
//   while (loading->CurFadeState == UISceneLoading::FadeState::FadeIn) co_await engine::NextFrame();
#include <functional>
#include <vector>

#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "screens/SceneChangeEffect.h"
#include "screens/SceneType.h"

namespace engine {
class World;
}

namespace game {

class UISceneLoading : public engine::Component {
public:
    enum class FadeState { None = 0, FadeIn = 1, FadeOut = 2 };

    static constexpr float FadeOutDefaultTimes = 0.8f;
    static constexpr float kFadeInEnd = 0.95f;
    static constexpr float kFadeOutEnd = 0.05f;
    float FadeInDefaultTimes = 0.6f;

    FadeState CurFadeState = FadeState::None;
    SceneChangeEffect currentChangeEffect = SceneChangeEffect::None;
    engine::Ref<engine::CanvasGroup> currentPanel;
    float fadeDeltaTime = 0;
    float fadeInTime = 0.6f;
    float fadeOutTime = FadeOutDefaultTimes;
    std::function<void()> OnCompleteFadeIn;
    std::function<void()> OnCompleteFadeOut;

    engine::Ref<engine::Image> ImageColorFade;
    // One panel per effect, indexed by the effect's value (Color is 0).
    std::vector<engine::Ref<engine::CanvasGroup>> PanelsGroupChangeEffect;

    void FadeIn(SceneType newSceneType, SceneChangeEffect effect, std::function<void()> onEventFadeInEnd,
                engine::Color fadeColor);
    void FadeOut(std::function<void()> onEventFadeOutEnd);
    // The current panel's opacity; 0 without a panel.
    float Opacity() const;

    // The overlay object with its canvas (above every window), the colour
    // image and the panel of the colour fade, kept across scene changes.
    static UISceneLoading* Build(engine::World& world);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void SetOpacity(float alpha);
};

}  // namespace game
