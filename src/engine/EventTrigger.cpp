/*
 * Keeps listeners grouped by pointer event kind and runs them when such an event arrives.
 * HandlesEvent looks only at the entries, so under a non-interactable canvas group it still
 * answers true and OnPointerEvent then drops the event.
 */
#include "engine/EventTrigger.h"

#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"

namespace engine {

int EventTrigger::AddListener(EventTriggerType type, std::function<void(const PointerEventData&)> fn) {
    for (auto& e : triggers)
        if (e.eventID == type) return e.callback.AddListener(std::move(fn));
    triggers.push_back({type, {}});
    return triggers.back().callback.AddListener(std::move(fn));
}

// An entry without listeners counts too.
bool EventTrigger::HandlesEvent(PointerEventType type) const {
    for (const auto& e : triggers)
        if (e.eventID == type) return true;
    return false;
}

void EventTrigger::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (!CanvasGroup::IsInteractable(gameObject())) return;
    // By index: a listener may add entries (they wait for the next event).
    size_t n = triggers.size();
    // Entries of the same kind added directly to triggers are run as well, in list order.
    for (size_t i = 0; i < n && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(data);
}

bool EventTrigger::AcceptsPress() const { return CanvasGroup::IsInteractable(gameObject()); }

}  // namespace engine
