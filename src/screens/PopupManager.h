#pragma once
// The window stack. Windows are opened by kind, each a copy of the template
// registered for that kind, placed in the popup layer (a canvas above every
// screen) and kept on one stack; the top one is CurrentPopup. A tap blocker
// behind the top window dims what lies below and, when the window allows
// it, closes that window.
//
// Level play, the bot and tests answer a window the way a person does: by
// pressing one of its buttons by name (PressButton), or with the back key
// (OnBackKey).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "foundation/Singletons.h"
#include "screens/Popup.h"
#include "screens/PopupList.h"
#include "screens/PopupType.h"

namespace engine {
class Camera;
class CanvasScaler;
class EventTrigger;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PopupCommon;

class PopupManager : public MonoSingleton<PopupManager> {
public:
    using Action = Popup::Action;

    // Template names; set before the manager's object first becomes active.
    std::string CombinationBGTemplate = "PopupCombinationFrame";
    std::string PopupListTemplate = "PopupList";
    engine::Ref<PopupList> m_PopupList;
    PopupType CurrentPopupType = PopupType::PopupNone;
    engine::Ref<Popup> CurrentPopup;
    engine::Ref<engine::Camera> PopupCamera;
    engine::Ref<engine::GameObject> ObjBackBlocking;
    engine::Ref<engine::EventTrigger> EventTriggerBackBlocking;
    engine::Ref<engine::GameObject> ParentPopupGroup;
    std::vector<engine::Ref<Popup>> listOpenedPopupObject;  // bottom first
    engine::Ref<engine::CanvasScaler> popupCanvasScaler;
    engine::Ref<engine::GameObject> nativeContainer;

    // Opens the window registered for the kind; the open window itself when
    // it is already on top; null when the kind has no window.
    Popup* Open(PopupType type, bool enableBackCloseButton = false, Action actionCloseEvent = {},
                Action actionEvent = {}, Action actionNegativeEvent = {}, bool holdEventOK = false,
                bool holdEventNegative = false, bool isReserve = false, bool enableOverlapPopup = false,
                bool disableBackKey = false, bool enableBlocking = true);
    // The common window of that kind with its title and message; null when
    // the kind's window is not a common one.
    PopupCommon* OpenCommonPopup(PopupType type, const std::string& title, const std::string& message,
                                 Action actionCloseEvent = {}, Action actionEvent = {},
                                 Action actionNegativeEvent = {}, bool enableBackCloseButton = false,
                                 bool disableBackKey = false, bool enableBlocking = true);
    // The coin shop, or the double-coin shop once the player may buy double.
    void OpenPopupShopCoin();

    // Closes the top window.
    void Close();
    // Closes that window wherever it stands on the stack; false when it is not open.
    bool Close(Popup& window);
    // Every window from the top down, each with its close event when asked;
    // one that fails does not keep the others open.
    void CloseAllPopup(bool UseCloseEvent);
    void CloseAll() { CloseAllPopup(false); }

    // The back key: the top window's close, unless it refuses the key. True
    // when a window was open (it took the key either way).
    bool OnBackKey();
    // Presses the button of that name in the top window, as a click would;
    // false (with a log line) when there is none or it refuses the press.
    bool PressButton(std::string_view name);

    void OnPressBlocker();
    void EnableBackCloseEvent() { blockerCloses_ = true; }
    void DisableBackCloseEvent() { blockerCloses_ = false; }
    void OnOffBackBlocker(bool isOn);
    engine::Transform* GetBackBlockingTransform() const;

    bool IsOpenPopupNow();
    bool IsOpendPopupObject(PopupType type);
    bool IsOpened(const Popup& window) const;
    Popup* Top();

    // Short names level play uses.
    bool IsOpen() { return IsOpenPopupNow(); }
    bool IsOpen(PopupType type) { return IsOpendPopupObject(type); }
    PopupType TopKind() {
        DropGone();
        return CurrentPopupType;
    }
    size_t Depth() {
        DropGone();
        return listOpenedPopupObject.size();
    }

protected:
    void OnCreate() override;
    bool WantsUpdate() const override { return false; }

private:
    void BuildLayer();
    void RefreshScaler();
    // Takes the last entry as the top, or clears the top when none is left.
    void ShowNewTop();
    // Entries whose window is gone leave the stack.
    void DropGone();
    void Hide(Popup& window);
    engine::Transform* GroupTransform() const;

    bool blockerCloses_ = false;
};

}  // namespace game
