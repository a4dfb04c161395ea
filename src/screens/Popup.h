#pragma once
// The base of every window on the popup stack: its pop-in, its sounds and
// its three button events. OK and negative close the window unless told to
// hold it; close (its close button, the blocker, the back key) always
// closes it. A button's event closes the window it belongs to, wherever that
// window stands on the stack, so a late answer (an ad's callback) never
// closes a window opened over it meanwhile.
#include <functional>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "screens/PopupType.h"
#include "screens/UITweenList.h"

namespace engine {
class RectTransform;
class Button;
}

namespace game {

class Popup : public engine::Component {
public:
    using Action = std::function<void()>;

    std::vector<engine::Ref<engine::GameObject>> CloseTweeningButtons;
    std::vector<engine::Ref<engine::GameObject>> DefaultTweeningButtons;
    // The scale each popping object had the first time it popped in.
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Vector3>> dicTweeningBaseScale;
    bool UseClosingByBlocker = true;
    // Closing deactivates the window instead of destroying it; it pops in at every enable.
    bool DontDestroy = false;
    bool enableBackBlockingClose = false;
    bool EnableOverlapPopup = false;
    Action eventClose;
    Action eventNegative;
    Action eventOK;
    bool holdEventNegative = false;
    bool holdEventOK = false;
    std::vector<engine::Ref<engine::GameObject>> ListTweenObjects;
    float listTweenObjectsDelay = 0;
    PopupType m_PopupType = PopupType::PopupNone;
    engine::Vector3 orgScale{1, 1, 1};
    engine::DateTime PopupOpenDateTime = engine::Clock::Current().Now();
    bool ShowOpenCloseTweenEffect = true;
    float totalListDelay = 0;
    float tweeningMaxDelay = 0;
    std::vector<TweeningPopupObject> tweeningObjects;
    float tweenTimeToOpen = 0.4f;
    bool DisableBackKey = false;

    virtual void Open(PopupType popupType, Action actionEvent, Action actionNegativeEvent, Action actionCloseEvent,
                      bool holdOK, bool holdNegative);
    virtual void SoundPlayShow();
    virtual void SoundPlayHide() {}
    virtual void OnEventOK();
    virtual void OnEventNegative();
    virtual void OnEventClose();

    void StartPopupTween();
    void TweenScaleObject(engine::GameObject& obj, float duration, float delay);

    // A click on the button calls the window's event (through the window's
    // handle: a click after the window went does nothing).
    static void Bind(engine::Button& button, Popup& popup, void (Popup::*event)());
    // A background's side offsets for the screen's shape: `wideInset` from
    // each side on a screen wider than high, else `tallInset`. The offsets
    // set are left in min and max, the window's working copies.
    static void FitBackgroundSides(engine::RectTransform* bg, float wideInset, float tallInset, engine::Vector2& min,
                                   engine::Vector2& max);

protected:
    void OnStart() override;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }

    // Closes this window (not whichever is on top); false when it was not open.
    bool CloseSelf();

private:
    void StartTweeningObjects();
    static bool Shown(const engine::Ref<engine::GameObject>& obj);
};

}  // namespace game
