#pragma once
// A modal fade panel: FadeIn raises its opacity to 1 over FadeInTimes,
// FadeOut lowers it to 0 over FadeOutTimes and then hides the object. Each
// fade ends once its opacity has reached its end, never by an exact float
// comparison.
#include <functional>

#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "screens/UISceneLoading.h"

namespace game {

class UIModalLoading : public engine::Component {
public:
    using FadeState = UISceneLoading::FadeState;

    float FadeInTimes = 0.4f;
    float FadeOutTimes = 0.4f;
    FadeState CurFadeState = FadeState::None;
    float fadeDeltaTime = 0;
    std::function<void()> OnCompleteFadeIn;
    std::function<void()> OnCompleteFadeOut;
    engine::Ref<engine::CanvasGroup> PanelObject;

    void FadeIn(std::function<void()> callback);
    void FadeOut(std::function<void()> callback);

protected:
    void OnUpdate() override;
};

}  // namespace game
