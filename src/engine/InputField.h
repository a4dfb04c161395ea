#pragma once
// An editable single text value.
//
// Text set by code or typed is validated by contentType (characters that do
// not fit are dropped: integers take digits and a leading '-', decimals also
// one '.') and cut to characterLimit characters (UTF-8 aware; 0: no limit).
// onValueChanged fires when the text changes, except through SetTextWithoutNotify.
// A click focuses the field; while focused the window types into it, and a
// press elsewhere, DeactivateInputField or SubmitText ends the edit, which
// fires onEndEdit with the final text. textComponent shows the text,
// placeholder is enabled only while the text is empty.
#include <string>
#include <string_view>

#include "engine/Text.h"
#include "engine/UIInput.h"

namespace engine {

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable {
public:
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text) { Set(text, true); }
    void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
    // What the field would keep of this text.
    std::string Validate(std::string_view text) const;

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();  // ends the edit when focused
    // Typing at the end of the text, as the window forwards keys to the
    // focused field. These three do nothing (false) when not interactable.
    bool TypeText(std::string_view typed);
    bool Backspace();
    // The user replaced the text and confirmed: sets it, then ends the edit (focused or not).
    bool SubmitText(std::string_view text);

    bool HandlesEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string_view text, bool notify);
    void Show();
    std::string text_;
};

}  // namespace engine
