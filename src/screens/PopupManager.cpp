/*
 * Keeps the open windows as a stack and shows them on a canvas of their own, with a shaded blocker
 * that catches presses beside them. Open copies a window's template, starts it and pushes it;
 * Close hides the top one, pops it and hands over to the one below. CurrentPopup and
 * CurrentPopupType mirror the end of the list. Windows can also be destroyed elsewhere, so most
 * entry points call DropGone first to bring the list and these two fields back in line.
 */
#include "screens/PopupManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "data/PlayerDataManager.h"
#include "engine/Canvas.h"
#include "engine/EventTrigger.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/UIInput.h"
#include "engine/World.h"
#include "screens/PopupCommon.h"
#include "screens/PopupTemplates.h"
#include "screens/UITweenList.h"
#include "screens/UiBuild.h"
#include "services/AppEventManager.h"

namespace game {
namespace {

constexpr int kPopupCanvasOrder = 100;  // above every screen of the game
const engine::Color kBlockerShade{0, 0, 0, 0.55f};
// The analytics access mark of a coin shop that opened by itself.
constexpr int kCoinStoreAutomaticPopup = 8;

std::string KindText(PopupType type) { return std::to_string(static_cast<int>(type)); }

// Searches depth first, a parent before its children, and skips inactive branches whole. An object
// with the right name but no pointer handler is not a match, though its children are still
// searched. The root itself is not tested.
engine::GameObject* FindInTree(engine::GameObject& root, std::string_view name) {
    for (engine::Transform* child : root.transform().children()) {
        engine::GameObject& obj = child->gameObject();
        if (!obj.activeInHierarchy()) continue;
        if (obj.name() == name && obj.GetComponent<engine::PointerHandler>()) return &obj;
        if (engine::GameObject* found = FindInTree(obj, name)) return found;
    }
    return nullptr;
}

}  // namespace

void PopupManager::OnCreate() {
    BuildLayer();
    // The registry is itself made from a template, so the templates must be registered before it
    // is instantiated.
    PopupTemplates::Register();
    if (engine::GameObject* registry = engine::Templates::Instantiate(world(), PopupListTemplate, &transform()))
        m_PopupList = registry->GetComponent<PopupList>();
    if (!m_PopupList) engine::Log::Error("FennickGame PopupManager: no window registry \"" + PopupListTemplate + "\"");
    MonoSingleton::OnCreate();
}

void PopupManager::BuildLayer() {
    engine::Canvas* canvas = ui::MakeCanvas(world(), "PopupCanvas", kPopupCanvasOrder, &transform());
    popupCanvasScaler = canvas->GetComponent<engine::CanvasScaler>();
    engine::GameObject* group = world().CreateObject("PopupGroup", &canvas->transform());
    ui::Stretch(*group);
    ParentPopupGroup = group;
    // The blocker shares one parent with the windows, so its sibling index decides which of them
    // it lies over.
    engine::Image* shade = ui::MakePanel(group->transform(), "BackBlocking", {0.5f, 0.5f}, {0, 0}, {0, 0}, kBlockerShade);
    ui::Stretch(shade->gameObject());
    auto* trigger = shade->gameObject().AddComponent<engine::EventTrigger>();
    trigger->AddListener(engine::EventTriggerType::PointerClick,
                         [self = engine::Ref<PopupManager>(this)](const engine::PointerEventData&) {
                             if (PopupManager* m = self.Get()) m->OnPressBlocker();
                         });
    EventTriggerBackBlocking = trigger;
    ObjBackBlocking = &shade->gameObject();
    shade->gameObject().SetActive(false);
}

engine::Transform* PopupManager::GroupTransform() const {
    engine::GameObject* group = ParentPopupGroup.Get();
    return group ? &group->transform() : nullptr;
}

// Switches the scaler off and on again; done after a window is added and after one is revealed.
void PopupManager::RefreshScaler() {
    if (engine::CanvasScaler* scaler = popupCanvasScaler.Get()) {
        scaler->SetEnabled(false);
        scaler->SetEnabled(true);
    }
}

Popup* PopupManager::Open(PopupType type, bool enableBackCloseButton, Action actionCloseEvent, Action actionEvent,
                          Action actionNegativeEvent, bool holdEventOK, bool holdEventNegative, bool /*isReserve*/,
                          bool enableOverlapPopup, bool disableBackKey, bool enableBlocking) {
    DropGone();
    // Asking for the kind already on top returns that window, and the actions and flags of this
    // call are dropped. Just the top is compared: with A below B, opening A makes a second A.
    if (type == CurrentPopupType && CurrentPopup) return CurrentPopup.Get();
    const PopupList* registry = m_PopupList.Get();
    const std::string name = registry ? registry->GetPopup(type) : std::string();
    if (name.empty()) {
        engine::Log::Error("FennickGame PopupManager Open: no window for kind " + KindText(type));
        return nullptr;
    }
    engine::GameObject* copy = engine::Templates::Instantiate(world(), name, GroupTransform());
    if (!copy) return nullptr;
    if (!copy->activeSelf()) copy->SetActive(true);
    RefreshScaler();
    Popup* popup = copy->GetComponent<Popup>();
    if (!popup) {
        // Left in the layer it could be seen but never answered.
        engine::Log::Error("FennickGame PopupManager Open: the window \"" + name + "\" has no Popup, it is removed");
        copy->SetActive(false);
        world().Destroy(copy);
        return nullptr;
    }
    // Set before the window's own Open, so that code running inside it already sees them.
    popup->EnableOverlapPopup = enableOverlapPopup;
    popup->DisableBackKey = disableBackKey;
    popup->Open(type, std::move(actionEvent), std::move(actionNegativeEvent), std::move(actionCloseEvent),
                holdEventOK, holdEventNegative);
    if (popup->EnableOverlapPopup)
        if (engine::GameObject* blocker = ObjBackBlocking.Get()) {
            // Puts the blocker directly beneath the new window, over the older ones. Moving it out
            // shifts later siblings down by one: with the blocker at 0 and the window at 2, index
            // 1 is right, and the window stays at 2. With the blocker above the window, the
            // window's own index is right.
            const int at = copy->transform().GetSiblingIndex();
            const int from = blocker->transform().GetSiblingIndex();
            blocker->transform().SetSiblingIndex(from < at ? at - 1 : at);
        }
    listOpenedPopupObject.emplace_back(popup);
    popup->enableBackBlockingClose = enableBackCloseButton;
    CurrentPopup = popup;
    CurrentPopupType = popup->m_PopupType;
    popup->SoundPlayShow();
    if (popup->enableBackBlockingClose) EnableBackCloseEvent();
    else DisableBackCloseEvent();
    // False leaves the blocker as it is; it does not switch it off.
    if (enableBlocking) OnOffBackBlocker(true);
    if (UITweenList* tweens = copy->GetComponent<UITweenList>()) tweens->PlayTweenListOpen();
    return popup;
}

PopupCommon* PopupManager::OpenCommonPopup(PopupType type, const std::string& title, const std::string& message,
                                           Action actionCloseEvent, Action actionEvent, Action actionNegativeEvent,
                                           bool enableBackCloseButton, bool disableBackKey, bool /*enableBlocking*/) {
    // The blocker always shows behind a common window.
    Popup* popup = Open(type, enableBackCloseButton, std::move(actionCloseEvent), std::move(actionEvent),
                        std::move(actionNegativeEvent), false, false, false, false, disableBackKey, true);
    // If this kind was already on top, Open returned that window, so the new title and message
    // replace its old ones while its actions stay.
    auto* common = dynamic_cast<PopupCommon*>(popup);
    if (common) common->SetText(title, message, "");
    return common;
}

void PopupManager::OpenPopupShopCoin() {
    const bool doubleShop = PlayerDataManager::HasInstance() && PlayerDataManager::Instance()->EnabledDoubleShopCoin;
    // Marked before Open, so that code run while the shop opens can read it.
    if (doubleShop) AppEventManager::m_TempBox.adAccessedBy = kCoinStoreAutomaticPopup;
    Open(doubleShop ? PopupType::PopupCoinDoubleShop : PopupType::PopupShopCoin, true);
}

// Deactivating first takes the window off the screen at once, even if its destruction is still
// pending. A DontDestroy window is just hidden and its object lives on.
void PopupManager::Hide(Popup& window) {
    engine::GameObject& obj = window.gameObject();
    obj.SetActive(false);
    if (!window.DontDestroy) world().Destroy(&obj);
}

// Closes the top window without running its close event; callers that want the event run it
// themselves. After an overlapping window the blocker goes back beneath all its siblings.
void PopupManager::Close() {
    if (Popup* top = CurrentPopup.Get()) {
        if (top->EnableOverlapPopup)
            if (engine::GameObject* blocker = ObjBackBlocking.Get()) blocker->transform().SetAsFirstSibling();
        top->SoundPlayHide();
        Hide(*top);
    }
    if (!listOpenedPopupObject.empty()) listOpenedPopupObject.pop_back();
    DropGone();
    // DropGone reveals a window only if it removed an entry or a live CurrentPopup differs from
    // the end of the list. This call also covers a CurrentPopup that has become null.
    ShowNewTop();
}

bool PopupManager::Close(Popup& window) {
    if (&window == CurrentPopup.Get()) {
        Close();
        return true;
    }
    auto it = std::find_if(listOpenedPopupObject.begin(), listOpenedPopupObject.end(),
                           [&window](const engine::Ref<Popup>& entry) { return entry.Get() == &window; });
    if (it == listOpenedPopupObject.end()) return false;
    // A window below the top leaves the list without touching the current window or the blocker.
    listOpenedPopupObject.erase(it);
    window.SoundPlayHide();
    Hide(window);
    return true;
}

// Makes the last entry current, or resets to the empty state and hides the blocker when the list
// is empty. It trusts the end of the list, so gone entries must be dropped first.
void PopupManager::ShowNewTop() {
    Popup* next = listOpenedPopupObject.empty() ? nullptr : listOpenedPopupObject.back().Get();
    if (!next) {
        OnOffBackBlocker(false);
        CurrentPopupType = PopupType::PopupNone;
        CurrentPopup.Reset();
        return;
    }
    next->gameObject().SetActive(true);
    CurrentPopup = next;
    CurrentPopupType = next->m_PopupType;
    RefreshScaler();
    if (next->enableBackBlockingClose) EnableBackCloseEvent();
    else DisableBackCloseEvent();
}

// An entry counts as gone when its reference is null or its object awaits destruction. Even with
// none gone, a live CurrentPopup that is not the last entry makes the top be set again.
void PopupManager::DropGone() {
    auto gone = [](const engine::Ref<Popup>& entry) {
        const Popup* p = entry.Get();
        return !p || p->gameObject().isPendingDestroy();
    };
    if (std::none_of(listOpenedPopupObject.begin(), listOpenedPopupObject.end(), gone)) {
        if (CurrentPopup && (listOpenedPopupObject.empty() || listOpenedPopupObject.back() != CurrentPopup))
            ShowNewTop();
        return;
    }
    std::erase_if(listOpenedPopupObject, gone);
    ShowNewTop();
}

void PopupManager::CloseAllPopup(bool UseCloseEvent) {
    // The count is taken once, so a close event that opens another window cannot keep the loop
    // running.
    const size_t count = listOpenedPopupObject.size();
    for (size_t i = 0; i < count; ++i) {
        Popup* top = CurrentPopup.Get();
        // Copied before Close, because the window that owns the event may be destroyed by it. The
        // event then runs with the next window already on top.
        Action event = top && UseCloseEvent ? top->eventClose : Action();
        try {
            Close();
            if (event) event();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("FennickGame PopupManager CloseAllPopup: a window failed to close: ") +
                               e.what());
        } catch (...) {
            engine::Log::Error("FennickGame PopupManager CloseAllPopup: a window failed to close");
        }
    }
    listOpenedPopupObject.clear();
    OnOffBackBlocker(false);
    CurrentPopupType = PopupType::PopupNone;
    CurrentPopup.Reset();
}

// Returns true whenever a window is open, even one that ignores the back key, so the key counts as
// used and the screen below should not act on it.
bool PopupManager::OnBackKey() {
    DropGone();
    Popup* top = CurrentPopup.Get();
    if (CurrentPopupType == PopupType::PopupNone || !top) return false;
    if (!top->DisableBackKey) top->OnEventClose();
    return true;
}

bool PopupManager::PressButton(std::string_view name) {
    Popup* top = Top();
    if (!top) {
        engine::Log::Info("FennickGame PopupManager PressButton: no window is open for " + std::string(name));
        return false;
    }
    engine::GameObject* button = FindInTree(top->gameObject(), name);
    if (!button) {
        engine::Log::Warning("FennickGame PopupManager PressButton: the window \"" + top->gameObject().name() +
                             "\" has no button " + std::string(name));
        return false;
    }
    return engine::UIInput::Press(*button);
}

void PopupManager::OnPressBlocker() {
    Popup* top = Top();
    if (blockerCloses_ && top && top->UseClosingByBlocker) top->OnEventClose();
}

void PopupManager::OnOffBackBlocker(bool isOn) {
    if (engine::GameObject* blocker = ObjBackBlocking.Get()) blocker->SetActive(isOn);
}

engine::Transform* PopupManager::GetBackBlockingTransform() const {
    engine::GameObject* blocker = ObjBackBlocking.Get();
    return blocker ? &blocker->transform() : nullptr;
}

bool PopupManager::IsOpenPopupNow() {
    DropGone();
    return !listOpenedPopupObject.empty();
}

bool PopupManager::IsOpendPopupObject(PopupType type) {
    DropGone();
    // Entries can be dereferenced without a check because DropGone has just removed the null ones.
    return std::any_of(listOpenedPopupObject.begin(), listOpenedPopupObject.end(),
                       [type](const engine::Ref<Popup>& entry) { return entry->m_PopupType == type; });
}

// Being const, this does not tidy the list, so a window awaiting destruction still counts while it
// is listed. Null entries never equal the address of a window.
bool PopupManager::IsOpened(const Popup& window) const {
    return std::any_of(listOpenedPopupObject.begin(), listOpenedPopupObject.end(),
                       [&window](const engine::Ref<Popup>& entry) { return entry.Get() == &window; });
}

Popup* PopupManager::Top() {
    DropGone();
    return CurrentPopup.Get();
}

}  // namespace game
