#pragma once
// A choice among options, shown in a caption.
//
// value() is the chosen option's index, always within the options; with no
// options it is -1. Editing options never notifies: a value past the end
// reads as the last option, and an empty list reads -1 (stored choices are
// kept within range on the next set). SetValue notifies onValueChanged only
// when the index changes. The caption text and image follow the value
// (RefreshShownValue after editing options directly). A click opens or
// closes the option list (expanded()); the window draws the list and calls
// SetValue and Hide for the option picked.
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIInput.h"

namespace engine {

struct OptionData {
    std::string text;
    std::string image;  // sprite name, may be empty
};

class Dropdown : public Selectable {
public:
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    UiEvent<int> onValueChanged;

    int value() const;
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();

    bool expanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }

    bool HandlesEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

protected:
    void OnStart() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace engine
