#pragma once
// UI input: listener lists, pointer events, the selectable base, and the
// switch and entry points through which tests and the window press widgets.
//
// Pointer events go to PointerHandler components. A pointer event starts at
// the topmost raycast graphic under the pointer and goes to the first object
// from there up the hierarchy that has an enabled handler for that kind of
// event; every enabled handler for it on that object receives it, in
// component order. Enter and exit go to each object entered or left.
//
// One pointer (mouse or first touch). A click is a down and an up over the
// same click handler with no drag in between that moved the press away: once
// the pointer has moved dragThreshold pixels a drag begins, and if another
// object takes the drag (a scroll list behind a button), the pressed object
// gets its up at once and no click.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class GameObject;
class InputField;

// Listeners called in the order they were added. Removing a listener while
// the event runs keeps it from being called later in that run; a listener
// added while it runs is first called on the next one.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& o) { CopyFrom(o); }
    UiEvent& operator=(const UiEvent& o) {
        if (this != &o) {
            RemoveAllListeners();
            CopyFrom(o);
        }
        return *this;
    }
    UiEvent(UiEvent&&) noexcept = default;
    UiEvent& operator=(UiEvent&&) noexcept = default;

    // The id removes this listener again.
    int AddListener(Listener fn) {
        auto s = std::make_shared<Slot>();
        s->id = nextId_++;
        s->fn = std::move(fn);
        slots_.push_back(std::move(s));
        return slots_.back()->id;
    }
    bool RemoveListener(int id) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it)
            if ((*it)->id == id) {
                (*it)->alive = false;
                slots_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& s : slots_) s->alive = false;
        slots_.clear();
    }
    size_t ListenerCount() const { return slots_.size(); }

    void Invoke(Args... args) const {
        if (slots_.empty()) return;
        // Works on a copy: a listener may change the list or destroy its owner.
        std::vector<std::shared_ptr<Slot>> run = slots_;
        for (const auto& s : run)
            if (s->alive && s->fn) s->fn(args...);
    }

private:
    struct Slot {
        int id = 0;
        Listener fn;
        bool alive = true;
    };
    void CopyFrom(const UiEvent& o) {
        for (const auto& s : o.slots_) slots_.push_back(std::make_shared<Slot>(Slot{s->id, s->fn, true}));
        nextId_ = o.nextId_;
    }
    std::vector<std::shared_ptr<Slot>> slots_;
    int nextId_ = 1;
};

enum class PointerButton { Left, Right, Middle };

enum class PointerEventType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick,
    InitializePotentialDrag,  // on the drag handler at pointer down, before any drag
    BeginDrag, Drag, EndDrag, Scroll
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Vector2 screenPosition{};
};

// What a handler learns of a pointer event. Object pointers are valid during the call.
struct PointerEventData {
    PointerButton button = PointerButton::Left;
    Vector2 position{};       // screen pixels
    Vector2 pressPosition{};  // where the current press began
    Vector2 delta{};          // since the previous pointer event
    Vector2 scrollDelta{};
    RaycastResult pointerCurrentRaycast;  // the object under the pointer now
    RaycastResult pointerPressRaycast;    // the object under the pointer at the press
    GameObject* pointerPress = nullptr;   // the object that took the press
    GameObject* pointerDrag = nullptr;    // the object that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
};

// A component that takes pointer events.
class PointerHandler : public Component {
public:
    virtual bool HandlesEvent(PointerEventType type) const = 0;
    virtual void OnPointerEvent(PointerEventType type, PointerEventData& data) = 0;
    // Whether a press (UIInput::Press) may go to this handler now.
    virtual bool AcceptsPress() const { return true; }
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint, SpriteSwap };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // unscaled seconds
    Color ForState(SelectionState s) const;
};

// Sprites shown on the target image in the non-normal states (SpriteSwap).
struct SpriteState {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string disabledSprite;
};

// Base of the widgets a player operates. currentSelectionState() is Disabled
// when not IsInteractable() (its own flag, or a canvas group above), Pressed
// while the pointer holds it, Highlighted while the pointer is over it. With
// ColorTint the target graphic's tint fades to the state's colour; with
// SpriteSwap the target image shows the state's sprite. When targetGraphic is
// empty at enable or start, the object's own graphic becomes the target.
// The canvas groups' answer is kept while the groups' change count and the
// chain of parents stand (check mode walks the groups anyway and compares).
class Selectable : public PointerHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    bool HandlesEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
    bool AcceptsPress() const override { return IsInteractable(); }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void ApplyState(bool instant);

private:
    void FindTargetGraphic();
    // CanvasGroup::IsInteractable(gameObject()), kept (see above).
    bool GroupsAllowInteraction() const;
    struct Link {
        const Transform* transform;
        uint64_t serial;
    };
    mutable std::vector<Link> groupChain_;  // the parents, nearest first, when groupsOn_ was found
    mutable uint64_t groupChanges_ = 0;     // CanvasGroup::Changes() then; 0: not known
    mutable bool groupsOn_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool fading_ = false;
    float fadeTime_ = 0;
    Color fadeFrom_;
    Color fadeTo_;
};

// The scene's UI input dispatcher (per world) and the ways to press widgets.
//
// A press is refused (false, an info line) when UI input is off, the object is
// inactive in the hierarchy, a canvas group above it is not interactable or
// does not block raycasts, or no handler on the object accepts it (handler
// components disabled, selectables not interactable). Otherwise it sends
// pointer down, pointer up and click, each to every accepting handler on the
// object: a Button invokes onClick, a Toggle flips, an EventTrigger fires its
// PointerDown, PointerUp, PointerClick entries in that order. Unlike the
// pointer, a press goes to the named object only, not up to its parents.
class UIInput {
public:
    static bool Enabled();
    // Turning input off cancels a press in progress: the pressed object gets
    // its up (no click), a drag its end, hovered objects their exit.
    static void SetEnabled(bool on);

    static bool Press(GameObject& widget);
    // The first active object of that name with a pointer handler (a Button, Toggle, EventTrigger...).
    static bool PressByName(std::string_view name);
    // Names from a root object down, separated by '/': "Canvas/Popup/ButtonOK".
    static bool PressPath(std::string_view path);

    // The window's pointer, in screen pixels. Each returns whether the UI
    // took the pointer (a raycast graphic was under it, or a press is held).
    static bool PointerDown(Vector2 screen, PointerButton button = PointerButton::Left);
    // Every pointer move, held or not (hover, drags).
    static bool PointerMove(Vector2 screen);
    // The same as PointerMove; reads better for a held pointer.
    static bool PointerDrag(Vector2 screen) { return PointerMove(screen); }
    static bool PointerUp(Vector2 screen);
    // A wheel: delta is how far the view moves over the content; positive y looks further up.
    static bool Scroll(Vector2 screen, Vector2 delta);

    // The object of the topmost raycast graphic at the point, or null.
    static GameObject* HitTest(Vector2 screen);
    static bool IsPointerDown();
    static GameObject* PressedObject();
    static GameObject* DraggedObject();
    static float DragThreshold();  // pixels, default 10
    static void SetDragThreshold(float pixels);

    static InputField* FocusedInputField();

private:
    friend class InputField;
    static void SetFocusedInputField(InputField* field);
};

}  // namespace engine
