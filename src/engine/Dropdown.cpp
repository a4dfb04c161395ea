/*
 * Keeps a chosen index into a list of options, shows that option's text and image, and lets left
 * clicks toggle an expanded flag. Set, AddOptions and ClearOptions each refresh the caption; code
 * that edits the options directly must call RefreshShownValue itself.
 */
#include "engine/Dropdown.h"

#include <algorithm>

namespace engine {

int Dropdown::value() const {
    if (options.empty()) return -1;
    // Clamped on reading, as the list may have shrunk since: a stored 5 with three options reads
    // as 2.
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::Set(int index, bool notify) {
    if (options.empty()) {
        RefreshShownValue();
        return;
    }
    int before = value();
    value_ = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
    // Listeners run after the caption is updated, and only on a real change: with three options,
    // Set(7) from 2 stays at 2 and stays silent.
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    int v = value();
    const OptionData* shown = v >= 0 ? &options[static_cast<size_t>(v)] : nullptr;
    if (Text* t = captionText.Get()) t->text = shown ? shown->text : std::string();
    if (Image* img = captionImage.Get()) {
        img->sprite = shown ? shown->image : std::string();
        img->SetEnabled(!img->sprite.empty());
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // The index goes back to 0 without notifying onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Show() {
    if (IsInteractable()) expanded_ = true;
}

bool Dropdown::HandlesEvent(PointerEventType type) const {
    return type == PointerEventType::PointerClick || Selectable::HandlesEvent(type);
}

void Dropdown::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (type != PointerEventType::PointerClick) {
        Selectable::OnPointerEvent(type, data);
        return;
    }
    // Other buttons' clicks end here too, without reaching Selectable.
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OnStart() {
    Selectable::OnStart();
    // Picks up options filled in between creation and the first update.
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

}  // namespace engine
