#pragma once
// The one confirm box, made from the resource "Popup/ConfirmPopup" on first use.
#include <string>

#include "screens/BasePopup.h"

namespace game {

class ConfirmPopup : public BasePopup {
public:
    static constexpr const char* kResource = "Popup/ConfirmPopup";

    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textMessage;

    // The box, made when there is none yet, shown.
    static ConfirmPopup* Init();
    void ShowPopup(const std::string& title, const std::string& message, Action yes, Action no,
                   const std::string& stringYes, const std::string& stringNo, Action close, bool isShowClose,
                   bool isShowNo);
    void ShowPopupYesNoWithClose(const std::string& title, const std::string& message, Action yes, Action no,
                                 Action close);
    void ShowPopupConfirmWithClose(const std::string& title, const std::string& message, Action yes, Action close);
    void ShowConfirmBox(const std::string& title, const std::string& message, Action yes);

private:
    static inline engine::Ref<ConfirmPopup> instance_;
};

}  // namespace game
