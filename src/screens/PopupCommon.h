#pragma once
// The generic windows: yes/no, info and alarm. They differ only in their
// templates' buttons.
#include <string>

#include "engine/Object.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

class PopupCommon : public Popup {
public:
    engine::Ref<engine::Text> TextButton;
    engine::Ref<engine::Text> TextMessage;
    engine::Ref<engine::Text> TextTitle;

    // Each text that is not empty replaces its widget's text.
    void SetText(const std::string& title, const std::string& message, const std::string& button);
};

class PopupCommonAlarm : public PopupCommon {};
class PopupCommonInfo : public PopupCommon {};
class PopupCommonYesNo : public PopupCommon {};

}  // namespace game
