/*
 * Turns pointer positions and named presses into events for handler components, and shows the
 * resulting state on selectable widgets. Pointer calls hit-test the draw list, build the event
 * data from the world's shared input state, refresh the hover list, then send events to the
 * nearest accepting object at or above the hit. Press instead sends down, up and click straight to
 * one object and leaves the held-pointer state alone. Event data has to be built before the stored
 * position or press changes, because it is derived from them. Handlers may destroy objects or call
 * back in, so shared state is held in Refs and mostly updated before events go out.
 */
#include "engine/UIInput.h"

#include <algorithm>

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// ---------------------------------------------------------------- Selectable

Color ColorBlock::ForState(SelectionState s) const {
    switch (s) {
        case SelectionState::Normal: return normalColor;
        case SelectionState::Highlighted: return highlightedColor;
        case SelectionState::Pressed: return pressedColor;
        case SelectionState::Disabled: return disabledColor;
    }
    // Reached only by a value outside the enum.
    return normalColor;
}

bool Selectable::IsInteractable() const {
    // The cheap checks come first, so the group lookup is skipped for a widget that is already
    // off.
    return interactable && isActiveAndEnabled() && GroupsAllowInteraction();
}

// Reuses the last answer when the group change count is the same and the walk up the parents
// matches the stored chain link by link. Otherwise it asks CanvasGroup and stores a new chain. A
// count of 0 marks an empty cache, so the first call takes the slow path.
bool Selectable::GroupsAllowInteraction() const {
    bool known = groupChanges_ != 0 && groupChanges_ == CanvasGroup::Changes();
    if (known) {
        const Transform* t = transform().parent();
        for (const Link& link : groupChain_) {
            // A shorter chain makes t null, which differs from the stored pointer, so serial() is
            // not called on it. The serial is compared too because an address alone can be reused
            // by a later Transform.
            if (t != link.transform || t->serial() != link.serial) {
                known = false;
                break;
            }
            t = t->parent();
        }
        // Parents left over mean the chain grew: with A, B stored and A, B, C now, t stops at C
        // and the answer is dropped.
        known = known && !t;
    }
    // In check mode a cached answer is still recomputed below and compared.
    if (known && !World::checkFrames) return groupsOn_;
    const bool on = CanvasGroup::IsInteractable(gameObject());
    if (known && on != groupsOn_)
        World::ReportCheckFault("selectable '" + gameObject().name() + "' kept a stale canvas-group answer");
    if (!known) {
        groupChain_.clear();
        for (const Transform* t = transform().parent(); t; t = t->parent()) groupChain_.push_back({t, t->serial()});
        groupChanges_ = CanvasGroup::Changes();
    }
    groupsOn_ = on;
    return on;
}

// The order sets priority: disabled hides a press, and a press hides the hover.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::HandlesEvent(PointerEventType type) const {
    return type == PointerEventType::PointerEnter || type == PointerEventType::PointerExit ||
           type == PointerEventType::PointerDown || type == PointerEventType::PointerUp;
}

// Leaving does not clear pointerDown_, so a held widget keeps its pressed look when the pointer
// slides off.
void Selectable::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    switch (type) {
        case PointerEventType::PointerEnter: pointerInside_ = true; break;
        case PointerEventType::PointerExit: pointerInside_ = false; break;
        case PointerEventType::PointerDown:
            if (data.button == PointerButton::Left && IsInteractable()) pointerDown_ = true;
            break;
        case PointerEventType::PointerUp:
            // Released without asking IsInteractable(), so a widget switched off during a press
            // does not stay pressed.
            if (data.button == PointerButton::Left) pointerDown_ = false;
            break;
        default: return;
    }
    ApplyState(false);
}

void Selectable::FindTargetGraphic() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    FindTargetGraphic();
    ApplyState(true);
}

void Selectable::OnStart() {
    FindTargetGraphic();  // the graphic may have been added after this component
    ApplyState(true);
}

void Selectable::OnDisable() {
    // Cleared here because a disabled component gets no exit or up event to do it.
    pointerInside_ = false;
    pointerDown_ = false;
    fading_ = false;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Back to the plain look: a disabled component shows no state.
    if (transition == Transition::ColorTint) g->tint = Color::White();
    if (transition == Transition::SpriteSwap)
        if (auto* img = dynamic_cast<Image*>(g)) img->overrideSprite.clear();
}

// Brings the target graphic in line with the current state. It is called each late update as well
// as on events, so it must do nothing when the look is already right or on its way.
void Selectable::ApplyState(bool instant) {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    SelectionState st = currentSelectionState();
    if (transition == Transition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            switch (st) {
                case SelectionState::Normal: img->overrideSprite.clear(); break;
                case SelectionState::Highlighted: img->overrideSprite = spriteState.highlightedSprite; break;
                case SelectionState::Pressed: img->overrideSprite = spriteState.pressedSprite; break;
                case SelectionState::Disabled: img->overrideSprite = spriteState.disabledSprite; break;
            }
        }
        return;
    }
    if (transition != Transition::ColorTint) return;
    Color target = colors.ForState(st) * colors.colorMultiplier;
    if (instant || colors.fadeDuration <= 0) {
        g->tint = target;
        fadeTo_ = target;
        fading_ = false;
        return;
    }
    // Without this return each frame's call would set fadeTime_ back to 0 and the fade would never
    // finish. A tint changed from elsewhere after the fade fails the test and is faded back.
    if (target == fadeTo_ && (fading_ || g->tint == target)) return;
    // Starts from the tint as shown, so a state change in mid-fade does not jump.
    fadeFrom_ = g->tint;
    fadeTo_ = target;
    fadeTime_ = 0;
    fading_ = true;
}

void Selectable::OnLateUpdate() {
    // Polled because the interactable flag or a canvas group can change with no pointer event.
    ApplyState(false);
    if (!fading_) return;
    Graphic* g = targetGraphic.Get();
    if (!g) {
        fading_ = false;
        return;
    }
    fadeTime_ += world().time().unscaledDeltaTime;
    // With a fadeDuration of 0.1, a frame of 0.025 seconds gives t = 0.25. ColorTint fades get
    // here only with a positive duration, since ApplyState ends them at once otherwise.
    float t = std::min(1.f, fadeTime_ / colors.fadeDuration);
    g->tint = Color::Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1) {
        // Set exactly, because ApplyState compares the tint with the target and a rounding
        // difference would start another fade.
        g->tint = fadeTo_;
        fading_ = false;
    }
}

// ---------------------------------------------------------------- dispatch

namespace {

// The pointer, hover and focus state of one world. Objects are kept as Refs because they can be
// destroyed between events.
struct UiInputState : WorldService {
    explicit UiInputState(World&) {}
    bool enabled = true;
    float dragThreshold = 10;
    bool down = false;
    PointerButton button = PointerButton::Left;
    Vector2 position{};
    Vector2 pressPosition{};
    // The object hit by the press; `press` and `drag` below are the handlers found from it upwards
    // and may be its ancestors.
    Ref<GameObject> pressRaycast;
    Ref<GameObject> press;
    Ref<GameObject> drag;
    bool dragging = false;
    bool eligibleForClick = false;
    std::vector<Ref<GameObject>> hovered;  // the object under the pointer and its ancestors
    Ref<InputField> focused;
    std::vector<UiDrawItem> drawList;  // reused by every hit test
};

// Null when there is no current world, which the callers must test.
UiInputState* State() {
    World* w = World::Current();
    return w ? &w->Service<UiInputState>() : nullptr;
}

template <class Pred>
bool HasHandler(const GameObject& g, Pred accepts) {
    for (PointerHandler* h : UiParts::Of(g).handlers)
        if (h->isActiveAndEnabled() && accepts(*h)) return true;
    return false;
}

// The first object from `from` upwards with an enabled handler that accepts.
template <class Pred>
GameObject* FindHandler(GameObject* from, Pred accepts) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (HasHandler(t->gameObject(), accepts)) return &t->gameObject();
    return nullptr;
}

GameObject* FindHandler(GameObject* from, PointerEventType type) {
    return FindHandler(from, [type](const PointerHandler& h) { return h.HandlesEvent(type); });
}

// One of the three drag events is enough to make an object the drag target.
GameObject* FindDragHandler(GameObject* from) {
    return FindHandler(from, [](const PointerHandler& h) {
        return h.HandlesEvent(PointerEventType::BeginDrag) || h.HandlesEvent(PointerEventType::Drag) ||
               h.HandlesEvent(PointerEventType::EndDrag);
    });
}

// Sends the event to every enabled handler for it on g; handlers may change anything meanwhile.
void Execute(GameObject* g, PointerEventType type, PointerEventData& data) {
    if (!g) return;
    // The list is copied into Refs before the first call, then each handler is looked up and
    // tested again right before its turn, so one destroyed or disabled by an earlier handler is
    // skipped.
    std::vector<Ref<PointerHandler>> handlers;
    for (PointerHandler* h : UiParts::Of(*g).handlers) handlers.emplace_back(h);
    for (auto& ref : handlers) {
        PointerHandler* h = ref.Get();
        if (h && h->isActiveAndEnabled() && h->HandlesEvent(type)) h->OnPointerEvent(type, data);
    }
}

// Compares the new chain of hit object and ancestors with the old one and sends events only for
// the difference. Moving from Canvas/A/X to Canvas/B sends exit to X, then A, and enter to B;
// Canvas is in both and hears nothing. Exits run from the innermost outwards, enters from the
// outermost inwards.
void UpdateHover(UiInputState& s, GameObject* hit, PointerEventData& data) {
    std::vector<Ref<GameObject>> now;
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) now.emplace_back(&t->gameObject());
    std::vector<Ref<GameObject>> before;
    before.swap(s.hovered);
    // Stored before events go out, so a handler that triggers another hover update works from the
    // new list.
    s.hovered = now;
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& r) {
        return std::find(list.begin(), list.end(), r) != list.end();
    };
    for (auto& r : before)
        if (r && !contains(now, r)) Execute(r.Get(), PointerEventType::PointerExit, data);
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (*it && !contains(before, *it)) Execute(it->Get(), PointerEventType::PointerEnter, data);
}

PointerEventData BaseData(const UiInputState& s, Vector2 screen, GameObject* hit) {
    PointerEventData d;
    d.button = s.button;
    d.position = screen;
    // Needs the previous position, so callers update s.position afterwards. From (100, 50) to
    // (104, 47) the delta is (4, -3).
    d.delta = screen - s.position;
    d.pointerCurrentRaycast = {hit, screen};
    // With no press held, these fields keep their defaults.
    if (s.down) {
        d.pressPosition = s.pressPosition;
        d.pointerPressRaycast = {s.pressRaycast.Get(), s.pressPosition};
        d.pointerPress = s.press.Get();
        d.pointerDrag = s.drag.Get();
        d.dragging = s.dragging;
        d.eligibleForClick = s.eligibleForClick;
    }
    return d;
}

// A press elsewhere ends the edit of the focused field.
void Unfocus(UiInputState& s, const GameObject* pressed) {
    // A press on no UI object at all also ends the edit.
    InputField* f = s.focused.Get();
    if (f && (!pressed || !pressed->transform().IsChildOf(&f->transform()))) f->DeactivateInputField();
}

// Ends a press in progress without a click.
void CancelPress(UiInputState& s, Vector2 screen) {
    if (!s.down) return;
    // Built while s.down is still set, or the press and drag objects would be missing from the
    // data.
    PointerEventData d = BaseData(s, screen, nullptr);
    Ref<GameObject> press = s.press, drag = s.drag;
    bool dragging = s.dragging;
    // Cleared before the events, so a handler that asks finds no press and a nested cancel returns
    // at once.
    s.down = false;
    s.dragging = false;
    s.press.Reset();
    s.drag.Reset();
    s.pressRaycast.Reset();
    d.eligibleForClick = false;
    if (press) Execute(press.Get(), PointerEventType::PointerUp, d);
    if (dragging && drag) Execute(drag.Get(), PointerEventType::EndDrag, d);
}

// Returns false so that callers can log and refuse in one statement.
bool Refuse(const GameObject& g, const char* why) {
    Log::Info("UI press on '" + g.name() + "' refused: " + why);
    return false;
}

}  // namespace

// ---------------------------------------------------------------- UIInput

bool UIInput::Enabled() {
    UiInputState* s = State();
    return s && s->enabled;
}

void UIInput::SetEnabled(bool on) {
    UiInputState* s = State();
    if (!s || s->enabled == on) return;
    if (!on) {
        // The press is cancelled first, so the exit events built next carry no press data. The
        // flag changes last, so Enabled() is still true inside these handlers.
        CancelPress(*s, s->position);
        PointerEventData d = BaseData(*s, s->position, nullptr);
        UpdateHover(*s, nullptr, d);
    }
    s->enabled = on;
}

bool UIInput::Press(GameObject& widget) {
    UiInputState* s = State();
    if (!s || !s->enabled) return Refuse(widget, "UI input is off");
    if (!widget.activeInHierarchy() || widget.isPendingDestroy()) return Refuse(widget, "the object is inactive");
    if (!CanvasGroup::IsInteractable(widget)) return Refuse(widget, "a canvas group above is not interactable");
    if (!CanvasGroup::BlocksRaycasts(widget)) return Refuse(widget, "a canvas group above does not block raycasts");
    // Chosen once, before any event. A handler that stops being interactable during the down still
    // gets its up and click; later only its being enabled is checked.
    std::vector<Ref<PointerHandler>> handlers;
    for (PointerHandler* h : UiParts::Of(widget).handlers) {
        if (!h->isActiveAndEnabled() || !h->AcceptsPress()) continue;
        if (h->HandlesEvent(PointerEventType::PointerDown) || h->HandlesEvent(PointerEventType::PointerUp) ||
            h->HandlesEvent(PointerEventType::PointerClick))
            handlers.emplace_back(h);
    }
    if (handlers.empty()) return Refuse(widget, "no enabled, interactable handler on it");

    Unfocus(*s, &widget);
    Ref<GameObject> self(&widget);
    // No real pointer is involved, so the centre of the widget serves as the position: x 100 and
    // width 40 give 120.
    Rect r = RectTransform::FrameOf(widget).ScreenRect();
    Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
    PointerEventData d;
    d.position = d.pressPosition = at;
    d.eligibleForClick = true;
    // Events form the outer loop, so the handlers have all had the down before the first gets its
    // up.
    for (PointerEventType type :
         {PointerEventType::PointerDown, PointerEventType::PointerUp, PointerEventType::PointerClick}) {
        GameObject* g = self.Get();  // a listener may have destroyed it at once
        d.pointerCurrentRaycast = d.pointerPressRaycast = {g, at};
        d.pointerPress = g;
        for (auto& ref : handlers) {
            PointerHandler* h = ref.Get();
            if (h && h->isActiveAndEnabled() && h->HandlesEvent(type)) h->OnPointerEvent(type, d);
        }
    }
    return true;
}

bool UIInput::PressByName(std::string_view name) {
    World* w = World::Current();
    if (!w) return false;
    // The first match decides: if Press refuses it, later objects of the same name are not tried.
    for (PointerHandler* h : w->FindAll<PointerHandler>())
        if (h->gameObject().name() == name) return Press(h->gameObject());
    Log::Info("UI press: no active object named '" + std::string(name) + "' with a pointer handler");
    return false;
}

bool UIInput::PressPath(std::string_view path) {
    World* w = World::Current();
    if (!w) return false;
    // "Canvas/Popup/OK" splits into "Canvas" and "Popup/OK". Without a slash the whole path is the
    // root name and rest is empty, which selects the root itself.
    size_t cut = path.find('/');
    std::string_view rootName = path.substr(0, cut);
    std::string_view rest = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    // Roots can share a name, so the search goes on past an inactive match and keeps the first one
    // as a fallback.
    GameObject* inactive = nullptr;
    for (GameObject* root : w->RootObjects()) {
        if (root->name() != rootName) continue;
        GameObject* found = root;
        if (!rest.empty()) {
            Transform* t = root->transform().Find(rest);
            found = t ? &t->gameObject() : nullptr;
        }
        if (!found) continue;
        if (found->activeInHierarchy()) return Press(*found);
        if (!inactive) inactive = found;
    }
    if (inactive) return Press(*inactive);  // refused, with the reason
    Log::Info("UI press: no object at '" + std::string(path) + "'");
    return false;
}

GameObject* UIInput::HitTest(Vector2 screen) {
    World* w = World::Current();
    UiInputState* s = State();
    if (!w || !s) return nullptr;
    Canvas::CollectDrawList(*w, s->drawList);
    // Walked backwards because what is drawn last lies on top.
    for (auto it = s->drawList.rbegin(); it != s->drawList.rend(); ++it)
        if (it->Hit(screen)) return &it->graphic->gameObject();
    return nullptr;
}

bool UIInput::PointerDown(Vector2 screen, PointerButton button) {
    UiInputState* s = State();
    if (!s || !s->enabled) return false;
    // Finishes the old press at its last known position, so its handlers get their up before the
    // new down.
    if (s->down) PointerUp(s->position);  // the window missed a release
    GameObject* hit = HitTest(screen);
    PointerEventData d = BaseData(*s, screen, hit);
    // BaseData copied the button of the previous press.
    d.button = button;
    // Hover comes before the press, so a widget receives enter ahead of down.
    UpdateHover(*s, hit, d);
    Unfocus(*s, hit);

    // Recorded before the down is sent, so handlers that ask see a press in progress.
    s->down = true;
    s->button = button;
    s->position = screen;
    s->pressPosition = screen;
    s->pressRaycast = hit;
    s->dragging = false;
    s->eligibleForClick = true;
    d.pressPosition = screen;
    d.pointerPressRaycast = {hit, screen};
    d.eligibleForClick = true;

    GameObject* press = FindHandler(hit, PointerEventType::PointerDown);
    d.pointerPress = press;
    Execute(press, PointerEventType::PointerDown, d);
    // An object that handles only clicks still becomes the pressed object, so the release can
    // reach it. It gets no down event.
    if (!press) press = FindHandler(hit, PointerEventType::PointerClick);
    s->press = press;
    // Searched from the hit object separately, so the drag target can differ from the pressed one,
    // as with a list behind a button.
    GameObject* drag = FindDragHandler(hit);
    s->drag = drag;
    d.pointerPress = press;
    d.pointerDrag = drag;
    Execute(drag, PointerEventType::InitializePotentialDrag, d);
    return hit != nullptr;
}

bool UIInput::PointerMove(Vector2 screen) {
    UiInputState* s = State();
    if (!s || !s->enabled) return false;
    GameObject* hit = HitTest(screen);
    // Taken before s->position is overwritten, or delta would be zero.
    PointerEventData d = BaseData(*s, screen, hit);
    s->position = screen;
    UpdateHover(*s, hit, d);
    if (!s->down) return hit != nullptr;

    GameObject* drag = s->drag.Get();
    float threshold = s->dragThreshold;
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
    // starts the drag. With no drag handler, distance alone does not cancel the click.
    if (drag && !s->dragging && (screen - s->pressPosition).SqrMagnitude() >= threshold * threshold) {
        s->dragging = true;
        d.dragging = true;
        Execute(drag, PointerEventType::BeginDrag, d);
        GameObject* press = s->press.Get();
        // An object that handles both keeps its press and may still be clicked at release.
        if (press && press != drag) {
            // The drag takes the pointer: the pressed widget is let go without a click.
            s->press.Reset();
            s->eligibleForClick = false;
            d.eligibleForClick = false;
            Execute(press, PointerEventType::PointerUp, d);
            d.pointerPress = nullptr;
        }
    }
    // Read again from the state because the BeginDrag handlers may have ended the press or
    // destroyed the object. The move that begins a drag also sends its first Drag.
    if (s->dragging) Execute(s->drag.Get(), PointerEventType::Drag, d);
    return true;
}

bool UIInput::PointerUp(Vector2 screen) {
    UiInputState* s = State();
    if (!s || !s->enabled || !s->down) return false;
    GameObject* hit = HitTest(screen);
    // Built while the press is still held, so the release events carry its objects and flags.
    PointerEventData d = BaseData(*s, screen, hit);
    s->position = screen;
    // Copied out because the state is cleared before handlers run. Being Refs, they turn empty if
    // a handler destroys the object, hence the repeated tests below.
    Ref<GameObject> press = s->press, drag = s->drag;
    bool dragging = s->dragging, eligible = s->eligibleForClick;
    s->down = false;
    s->dragging = false;
    s->press.Reset();
    s->drag.Reset();
    s->pressRaycast.Reset();
    UpdateHover(*s, hit, d);

    if (press) Execute(press.Get(), PointerEventType::PointerUp, d);
    // Compares click handlers, not hit objects: pressing a button's label and releasing on its
    // icon still clicks. The click follows the up and precedes EndDrag.
    if (press && eligible && press.Get() == FindHandler(hit, PointerEventType::PointerClick))
        Execute(press.Get(), PointerEventType::PointerClick, d);
    if (dragging && drag) Execute(drag.Get(), PointerEventType::EndDrag, d);
    return true;
}

// Leaves the stored position and hover list alone, so the next move still measures its delta from
// the last move, press or release.
bool UIInput::Scroll(Vector2 screen, Vector2 delta) {
    UiInputState* s = State();
    if (!s || !s->enabled) return false;
    GameObject* hit = HitTest(screen);
    PointerEventData d = BaseData(*s, screen, hit);
    d.scrollDelta = delta;
    Execute(FindHandler(hit, PointerEventType::Scroll), PointerEventType::Scroll, d);
    return hit != nullptr;
}

bool UIInput::IsPointerDown() {
    UiInputState* s = State();
    return s && s->down;
}

GameObject* UIInput::PressedObject() {
    UiInputState* s = State();
    return s && s->down ? s->press.Get() : nullptr;
}

GameObject* UIInput::DraggedObject() {
    UiInputState* s = State();
    // Null until the threshold is passed, even when a drag target was found at the press.
    return s && s->dragging ? s->drag.Get() : nullptr;
}

float UIInput::DragThreshold() {
    UiInputState* s = State();
    // The fallback equals the default in UiInputState.
    return s ? s->dragThreshold : 10.f;
}

void UIInput::SetDragThreshold(float pixels) {
    // Clamped because the threshold is squared when used: -5 would act like 5.
    if (UiInputState* s = State()) s->dragThreshold = std::max(0.f, pixels);
}

InputField* UIInput::FocusedInputField() {
    UiInputState* s = State();
    return s ? s->focused.Get() : nullptr;
}

void UIInput::SetFocusedInputField(InputField* field) {
    // One field per world holds the focus; null clears it. The previous field is not notified
    // here.
    if (UiInputState* s = State()) s->focused = field;
}

}  // namespace engine
