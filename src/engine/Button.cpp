/*
 * Fires a button's click callback on a left click while it is interactable; every other pointer
 * event passes to the selectable base class.
 */
#include "engine/Button.h"

namespace engine {

bool Button::HandlesEvent(PointerEventType type) const {
    return type == PointerEventType::PointerClick || Selectable::HandlesEvent(type);
}

void Button::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (type != PointerEventType::PointerClick) {
        Selectable::OnPointerEvent(type, data);
        return;
    }
    if (data.button == PointerButton::Left && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
