#pragma once
// A message that slides up from below the screen, rests there for two
// seconds and slides away again, closing itself at the end. A close request
// while it rests sends it away at once; one while it slides changes nothing.
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

class PopupGameMessage : public Popup {
public:
    // The scene's fade-out, which the start message lets pass first.
    static constexpr float kSceneFadeOutTime = 0.8f;

    engine::Ref<engine::RectTransform> BGRectTransform;
    engine::RoutineHandle showRoutine;
    float fromY = 0;
    bool isShowing = false;
    engine::Ref<engine::RectTransform> ObjectMainView;  // the sliding body
    engine::Vector2 resizePosMin{};
    engine::Vector2 resizePosMax{};
    bool stopShowDelay = false;
    engine::Ref<engine::Text> TextMessage;
    bool tweenIsOver = false;
    float tweenValueInTime = 2;
    float tweenValueOutTime = 1.4f;
    float tweenValueShowingTime = 2;

    void SoundPlayShow() override {}
    void SoundPlayHide() override {}
    void OnEventClose() override;

    engine::Routine ShowTween();
    engine::Routine HideTween();

    // Ends the message at once, as if its slide-out had just ended: the
    // headless runs play on without watching its six seconds.
    void FinishNow();

protected:
    void OnStart() override;
    void OnUpdate() override;
    bool WantsUpdate() const override { return true; }

private:
    void ForgetCloseOutsideGame();
};

// The message at the start of every level: the level's goals.
class PopupGameMessageStart : public PopupGameMessage {
public:
    std::string goalIconTemplate = "MessageGoalIcon";
    engine::Ref<engine::GameObject> TargetList;  // parent of the goal icons
    engine::Ref<engine::Text> TextTreasureCountForDailyBonusLevel;
    engine::Ref<engine::Text> TextTitle;

protected:
    void OnStart() override;

private:
    void MakeGoalIcons();
};

class PopupGameMessageClear : public PopupGameMessage {};

}  // namespace game
