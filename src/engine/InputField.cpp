/*
 * Filters text and routes each change of it through Set, which validates the whole candidate,
 * stores it, refreshes the display and only then may notify. Typing, backspace and submission just
 * build a new candidate and hand it over. Focus is not kept here: UIInput holds the one focused
 * field, and this code compares itself with it, so activating a field first ends the edit of the
 * previous one.
 */
#include "engine/InputField.h"

#include <algorithm>

namespace engine {

namespace {
// Bytes in the UTF-8 sequence that starts with lead; a stray byte counts as one character.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

bool IsDigit(std::string_view ch) { return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9'; }
}  // namespace

std::string InputField::Validate(std::string_view text) const {
    std::string out;
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        // A sequence cut off by the end of the text is shortened to the bytes that remain.
        size_t len = std::min(SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        std::string_view ch = text.substr(i, len);
        i += len;
        // Only kept characters count: limit 3 with IntegerNumber turns "1a234" into "123".
        if (characterLimit > 0 && count >= characterLimit) break;
        bool ok = true;
        switch (contentType) {
            case ContentType::Standard: break;
            // Tests what was kept, not the input position, so "a-5" gives "-5". A lone "-" passes,
            // which lets a negative number be typed key by key.
            case ContentType::IntegerNumber: ok = IsDigit(ch) || (ch == "-" && out.empty()); break;
            case ContentType::DecimalNumber:
                ok = IsDigit(ch) || (ch == "-" && out.empty()) || (ch == "." && out.find('.') == std::string::npos);
                break;
        }
        if (!ok) continue;
        out += ch;
        ++count;
    }
    return out;
}

void InputField::Set(std::string_view text, bool notify) {
    std::string v = Validate(text);
    // Compared after validation, so a rejected keystroke raises no event.
    if (v == text_) {
        Show();
        return;
    }
    text_ = std::move(v);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

bool InputField::isFocused() const { return UIInput::FocusedInputField() == this; }

void InputField::ActivateInputField() {
    if (!IsInteractable() || isFocused()) return;
    if (InputField* other = UIInput::FocusedInputField()) other->DeactivateInputField();
    UIInput::SetFocusedInputField(this);
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Focus goes first, so onEndEdit handlers see an unfocused field and may activate it again.
    UIInput::SetFocusedInputField(nullptr);
    onEndEdit.Invoke(text_);
}

bool InputField::TypeText(std::string_view typed) {
    if (!IsInteractable()) return false;
    // Validates old and new text together: "." typed after "1.5" is dropped, yet the result is
    // still true.
    SetText(text_ + std::string(typed));
    return true;
}

bool InputField::Backspace() {
    if (!IsInteractable() || text_.empty()) return false;
    // For "aé" (bytes 61 C3 A9) cut moves from 2 to 1, leaving "a".
    size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;  // to the sequence's lead byte
    SetText(std::string_view(text_).substr(0, cut));
    return true;
}

bool InputField::SubmitText(std::string_view text) {
    if (!IsInteractable()) return false;
    SetText(text);
    // Clears focus directly, since DeactivateInputField would fire onEndEdit a second time.
    if (isFocused()) UIInput::SetFocusedInputField(nullptr);
    onEndEdit.Invoke(text_);
    return true;
}

bool InputField::HandlesEvent(PointerEventType type) const {
    return type == PointerEventType::PointerClick || Selectable::HandlesEvent(type);
}

void InputField::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (type != PointerEventType::PointerClick) {
        Selectable::OnPointerEvent(type, data);
        return;
    }
    if (data.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (isFocused()) UIInput::SetFocusedInputField(nullptr);  // hidden mid-edit: no end-edit call
}

}  // namespace engine
