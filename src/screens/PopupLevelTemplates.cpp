#include "screens/PopupBuild.h"
#include "screens/PopupGameOver.h"
#include "screens/PopupGameQuit.h"
#include "screens/PopupGameStart.h"
#include "screens/PopupTemplates.h"

namespace game {

using namespace popupbuild;

void BuildGameStart(engine::GameObject& root) {
    auto [popup, box] = MakeWindow<PopupGameStart>(root, {kBoxWidth, BoxHeight(2)});
    popup->TextLevel = Title(*box, "TextLevel", "");
    popup->TextScore = Message(*box, "");
    popup->TextScore->gameObject().SetName("TextScore");
    Buttons(*popup, *box,
            {{"ButtonNext", "popup_next_level", &Popup::OnEventOK},
             {"ButtonClose", "popup_close", &Popup::OnEventClose}});
}

void BuildGameOver(engine::GameObject& root) {
    auto [popup, box] = MakeWindow<PopupGameOver>(root, {kBoxWidth, BoxHeight(2)});
    Title(*box, "TextTitle", PopupTemplates::Text("popup_out_of_moves"));
    popup->TextMessage = Message(*box, "");
    std::vector<engine::Button*> buttons = Buttons(*popup, *box,
                                                   {{"ButtonContinue", "popup_continue", &Popup::OnEventOK},
                                                    {"ButtonClose", "popup_give_up", &Popup::OnEventClose}});
    popup->ButtonContinue = buttons.front();
}

void BuildGameQuit(engine::GameObject& root) {
    auto [popup, box] = MakeWindow<PopupGameQuit>(root, {kBoxWidth, BoxHeight(3)});
    Title(*box, "TextTitle", PopupTemplates::Text("popup_quit_title"));
    Message(*box, PopupTemplates::Text("popup_quit_message"));
    Buttons(*popup, *box,
            {{"ButtonOK", "popup_quit", &Popup::OnEventOK},
             {"ButtonRetry", "popup_retry", nullptr},
             {"ButtonClose", "popup_keep_playing", &Popup::OnEventClose}});
    if (engine::GameObject* retry = popup->DefaultTweeningButtons[1].Get())
        retry->GetComponent<engine::Button>()->onClick.AddListener(
            [window = engine::Ref<PopupGameQuit>(popup)] {
                if (PopupGameQuit* p = window.Get()) p->OnClickRetry();
            });
}

}  // namespace game
