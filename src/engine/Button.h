#pragma once
// A push button: a click (left button) on an interactable button invokes onClick.
#include "engine/UIInput.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    bool HandlesEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
};

}  // namespace engine
