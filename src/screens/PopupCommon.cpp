/*
 * Puts texts into the widgets of a generic window; an empty string or an unset widget leaves what
 * was there before.
 */
#include "screens/PopupCommon.h"

namespace game {
namespace {

void Put(engine::Ref<engine::Text>& widget, const std::string& text) {
    if (text.empty()) return;
    if (engine::Text* t = widget.Get()) t->text = text;
}

}  // namespace

void PopupCommon::SetText(const std::string& title, const std::string& message, const std::string& button) {
    Put(TextTitle, title);
    Put(TextMessage, message);
    Put(TextButton, button);
}

}  // namespace game
