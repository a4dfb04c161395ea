/*
 * Runs a popup window's entrance and routes its button presses. Open only stores the callbacks;
 * OnStart or OnEnable starts the pop-in, which scales the window up and works out the delays by
 * which its buttons, timed objects, close buttons and list entries follow. The event methods act
 * only while PopupManager counts this window as open. Code that adds parts must fill the tween
 * lists before the pop-in starts, because the delays are computed then from the parts that are
 * visible.
 */
#include "screens/Popup.h"

#include <algorithm>

#include "data/GlobalSetting.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "pieces/SoundSFX.h"
#include "screens/PopupManager.h"
#include "screens/SceneControlManager.h"

namespace game {
namespace {

constexpr float kButtonPopTime = 0.3f;
constexpr float kListStep = 0.1f;
// A window's own pop-in runs first: its parts pop this much later.
constexpr float kAfterOwnPopIn = 0.2f;

bool InGameScene() {
    return SceneControlManager::HasInstance() && SceneControlManager::Instance()->CurrentSceneType == SceneType::Game;
}

}  // namespace

void Popup::Bind(engine::Button& button, Popup& popup, void (Popup::*event)()) {
    button.onClick.AddListener([window = engine::Ref<Popup>(&popup), event] {
        if (Popup* p = window.Get()) (p->*event)();
    });
}

void Popup::OnStart() {
    // The flag splits the work with OnEnable, so a window's first showing starts the pop-in once,
    // not twice.
    if (!DontDestroy) StartPopupTween();
}

void Popup::OnEnable() {
    if (DontDestroy) StartPopupTween();
}

void Popup::Open(PopupType popupType, Action actionEvent, Action actionNegativeEvent, Action actionCloseEvent,
                 bool holdOK, bool holdNegative) {
    // Replaces the whole set, so a window opened again keeps no callback or hold from its previous
    // use.
    m_PopupType = popupType;
    eventOK = std::move(actionEvent);
    eventNegative = std::move(actionNegativeEvent);
    eventClose = std::move(actionCloseEvent);
    holdEventOK = holdOK;
    holdEventNegative = holdNegative;
}

void Popup::SoundPlayShow() {
    if (m_PopupType != PopupType::PopupRewardItems) SoundSFX::Play(SFXIndex::ZoomPopupShow);
}

bool Popup::CloseSelf() {
    return PopupManager::HasInstance() && PopupManager::Instance()->Close(*this);
}

// The events are copied before the window closes: closing may destroy it,
// and the event may open the next window or end the scene.
void Popup::OnEventOK() {
    // Once the window has closed, a second press stops here and cannot run the event again.
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    SoundSFX::Play(SFXIndex::ButtonClick);
    Action event = eventOK;
    if (!holdEventOK) CloseSelf();
    if (event) event();
    engine::Log::Info("Popup.OnEventOK " + gameObject().name());
}

void Popup::OnEventNegative() {
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    Action event = eventNegative;
    if (!holdEventNegative) CloseSelf();
    if (event) event();
}

void Popup::OnEventClose() {
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    SoundSFX::Play(SFXIndex::PopupHideAfterClick);
    Action event = eventClose;
    // No hold flag is checked here, unlike the OK and negative events.
    CloseSelf();
    if (event) event();
}

// A part that is gone, or hidden by itself or a parent, is not popped and adds nothing to the
// delays.
bool Popup::Shown(const engine::Ref<engine::GameObject>& obj) {
    const engine::GameObject* o = obj.Get();
    return o && o->activeInHierarchy();
}

void Popup::StartPopupTween() {
    PopupOpenDateTime = engine::Clock::Current().Now();
    if (ShowOpenCloseTweenEffect) {
        engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
        // The scale has to be read before it is zeroed, since it is the tween's target.
        orgScale = transform().localScale();
        transform().SetLocalScale({0, 0, 0});
        engine::tween::Scale(transform(), orgScale, tweenTimeToOpen)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([window = engine::Ref<Popup>(this)] {
                Popup* p = window.Get();
                if (!p) return;
                p->transform().SetLocalScale(p->orgScale);
                // The frame rate raised for the pop-in drops again only in the game scene; other
                // scenes stay at the higher rate.
                if (InGameScene()) engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
            });
    }
    // Reset first because a kept window runs this at every enable. With visible delays of 0.1 and
    // 0.3, no extra list delay and two visible list entries, tweeningMaxDelay is 0.3 and
    // totalListDelay is 0.3 + 0.2 = 0.5.
    tweeningMaxDelay = 0;
    for (const TweeningPopupObject& t : tweeningObjects)
        if (Shown(t.obj)) tweeningMaxDelay = std::max(tweeningMaxDelay, t.delay);
    totalListDelay = tweeningMaxDelay + listTweenObjectsDelay;
    for (const auto& obj : ListTweenObjects)
        if (Shown(obj)) totalListDelay += kListStep;
    StartTweeningObjects();
}

void Popup::StartTweeningObjects() {
    for (const auto& obj : DefaultTweeningButtons)
        if (Shown(obj)) TweenScaleObject(*obj.Get(), kButtonPopTime, 0);
    if (!DefaultTweeningButtons.empty()) SoundSFX::PlayCap(SFXIndex::PopupOpenEffectLow);

    for (const TweeningPopupObject& t : tweeningObjects)
        if (Shown(t.obj)) TweenScaleObject(*t.obj.Get(), t.duration, t.delay);
    if (!tweeningObjects.empty())
        SoundSFX::PlayCapDelay(this, tweeningObjects.front().delay, SFXIndex::PopupOpenEffectMid);

    for (const auto& obj : CloseTweeningButtons)
        if (Shown(obj)) TweenScaleObject(*obj.Get(), kButtonPopTime, tweeningMaxDelay + kListStep);
    if (!CloseTweeningButtons.empty())
        SoundSFX::PlayCapDelay(this, tweeningMaxDelay + 2 * kListStep, SFXIndex::PopupOpenEffectHigh);

    // List entries start one step after the slowest timed object, plus the list's own delay. With
    // a slowest delay of 0.3 and no list delay they pop at 0.4, 0.5, 0.6 and so on.
    float delay = tweeningMaxDelay + kListStep + listTweenObjectsDelay;
    for (size_t i = 0; i < ListTweenObjects.size(); ++i) {
        // A hidden entry is skipped before the delay grows, so it leaves no gap in the rhythm.
        if (!Shown(ListTweenObjects[i])) continue;
        TweenScaleObject(*ListTweenObjects[i].Get(), kButtonPopTime, delay);
        const bool last = i + 1 == ListTweenObjects.size();
        SoundSFX::PlayCapDelay(this, delay, last ? SFXIndex::PopupOpenEffectLow : SFXIndex::PopupOpenEffectHigh);
        delay += kListStep;
    }
}

void Popup::TweenScaleObject(engine::GameObject& obj, float duration, float delay) {
    // The target scale is the one remembered from the object's first pop. Reading the current
    // scale each time would go wrong if an earlier tween was cut short and left the object at zero
    // or part way.
    auto it = std::find_if(dicTweeningBaseScale.begin(), dicTweeningBaseScale.end(),
                           [&obj](const auto& entry) { return entry.first.Get() == &obj; });
    if (it == dicTweeningBaseScale.end()) {
        dicTweeningBaseScale.emplace_back(engine::Ref<engine::GameObject>(&obj), obj.transform().localScale());
        // Adding an entry can move the vector's storage, so the iterator is taken anew.
        it = dicTweeningBaseScale.end() - 1;
    }
    obj.transform().SetLocalScale({0, 0, 0});
    engine::tween::Scale(obj.transform(), it->second, duration)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(delay + (ShowOpenCloseTweenEffect ? kAfterOwnPopIn : 0));
}

void Popup::FitBackgroundSides(engine::RectTransform* bg, float wideInset, float tallInset, engine::Vector2& min,
                               engine::Vector2& max) {
    if (!bg) return;
    // A square screen takes the tall inset.
    const float inset = engine::Screen::Width() > engine::Screen::Height() ? wideInset : tallInset;
    min = bg->offsetMin();
    max = bg->offsetMax();
    min.x = inset;
    // The right offset is negative because it points inward from the right anchor: an inset of 40
    // gives min.x 40 and max.x -40. The vertical offsets keep their values.
    max.x = -inset;
    bg->SetOffsetMin(min);
    bg->SetOffsetMax(max);
}

}  // namespace game
