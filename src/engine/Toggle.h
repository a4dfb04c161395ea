#pragma once
// An on/off switch, optionally one of a group.
//
// A click flips isOn. SetIsOn notifies onValueChanged only when the value
// changes; SetIsOnWithoutNotify applies the same rules silently. In an active
// group, turning a toggle on turns the others off (they notify first, then
// the one turned on), and unless the group allows switching off, the last
// toggle on cannot be turned off. graphic (the checkmark) is shown while on,
// through its tint's alpha. A new toggle starts off.
#include <vector>

#include "engine/UIInput.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* group() const { return group_.Get(); }
    // Joining while on turns the group's other toggles off, silently.
    void SetGroup(ToggleGroup* group);

    bool HandlesEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the members that are on
    std::vector<Toggle*> Toggles() const;        // every live member, active or not
    // Turns every member off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);

protected:
    bool WantsUpdate() const override { return false; }

private:
    friend class Toggle;
    bool Counts(const Toggle* t) const;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
