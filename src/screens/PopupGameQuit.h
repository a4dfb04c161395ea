#pragma once
// "Do you really want to quit?": quit (OK), retry the level, or go on
// (close). The screen behind dims as its body slides up from below.
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

class PopupGameQuit : public Popup {
public:
    static constexpr float kBodyTarget = 100;
    static constexpr float kDimAlpha = 0.7f;
    static constexpr float kDimTime = 0.5f;

    engine::Ref<engine::RectTransform> BGRectTransform;
    // With a life at stake the quit button moves aside for the retry.
    bool decreaseLife = false;
    engine::Ref<engine::RectTransform> ObjectMainView;
    engine::Ref<engine::GameObject> ObjQuitButton;
    engine::Ref<engine::GameObject> ObjRetryButton;
    engine::Ref<engine::GameObject> ObjRetryButtonResume;
    engine::Ref<engine::GameObject> ObjTextPos;
    engine::Vector2 resizePosMin{};
    engine::Vector2 resizePosMax{};
    engine::Ref<engine::Text> TextTitle;
    float tweenValueInTime = 2;
    engine::Ref<engine::Image> ImageBackBlocking;

    void SetQuitButton(bool decreaseLife);
    // The level starts again in a fresh scene.
    void OnPressButtonRetry();

protected:
    void OnStart() override;
    void OnUpdate() override;
    bool WantsUpdate() const override { return true; }
};

}  // namespace game
