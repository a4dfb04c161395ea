/*
 * An on/off control that can share a group in which turning one on turns the others off. Clicks
 * and group changes end up in Set, which applies the group's rule, updates the graphic, switches
 * siblings off and then notifies. Membership is held on both sides, the toggle's group_ and the
 * group's toggles_, and SetGroup keeps the two in step.
 */
#include "engine/Toggle.h"

#include <algorithm>

namespace engine {

bool Toggle::HandlesEvent(PointerEventType type) const {
    return type == PointerEventType::PointerClick || Selectable::HandlesEvent(type);
}

// Clicks end here and are not passed to Selectable; one from another button, or while not
// interactable, changes nothing.
void Toggle::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (type != PointerEventType::PointerClick) {
        Selectable::OnPointerEvent(type, data);
        return;
    }
    if (data.button == PointerButton::Left && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.Get();
    bool grouped = g && g->isActiveAndEnabled();
    if (grouped && !on && isOn_ && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->Toggles()) otherOn = otherOn || (t != this && t->isOn_);
        if (!otherOn) on = true;  // the last one on stays on
    }
    if (on == isOn_) {
        ShowGraphic();
        return;
    }
    // Has to be written before the siblings are switched off: each runs its own Set(false), finds
    // this toggle on, and so may go off even when allowSwitchOff is false. Siblings' listeners
    // therefore run before this toggle's own.
    isOn_ = on;
    ShowGraphic();
    if (grouped && on)
        for (Toggle* t : g->Toggles())
            if (t != this && t->isOn_) t->Set(false, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // Leaving the old group first means that setting the same group again moves the entry to the
    // end and does not duplicate it.
    if (ToggleGroup* old = group_.Get()) std::erase_if(old->toggles_, [this](const Ref<Toggle>& r) { return r == this; });
    group_ = group;
    if (!group) return;
    group->toggles_.emplace_back(this);
    // A newcomer that is on wins: the members already on go off, without notification.
    if (isOn_)
        for (Toggle* t : group->Toggles())
            if (t != this && t->isOn_) t->Set(false, false);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->tint.a = isOn_ ? 1.f : 0.f;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnLateUpdate() {
    Selectable::OnLateUpdate();
    ShowGraphic();  // the checkmark may have been assigned since
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    // References that no longer resolve are skipped but stay in the list.
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, because Set would otherwise turn the last lit toggle back on. Listeners
    // called meanwhile see it as true.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->Set(false, notify);
    allowSwitchOff = keep;
}

}  // namespace engine
