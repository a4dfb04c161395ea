#pragma once
// Listeners for chosen pointer events on an object.
//
// Only the kinds it has entries for are taken, so a trigger for clicks inside
// a scroll list leaves the drags to the list. Like selectables, it stays
// silent under a canvas group that is not interactable.
#include <functional>
#include <vector>

#include "engine/UIInput.h"

namespace engine {

using EventTriggerType = PointerEventType;

class EventTrigger : public PointerHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<const PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Adds to the first entry of that kind (made when missing); returns the listener id.
    int AddListener(EventTriggerType type, std::function<void(const PointerEventData&)> fn);

    bool HandlesEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
    bool AcceptsPress() const override;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace engine
