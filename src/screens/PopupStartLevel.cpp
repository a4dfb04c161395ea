#include "screens/PopupStartLevel.h"

#include <string>

#include "screens/PopupBuild.h"
#include "screens/PopupTemplates.h"

namespace game {

using namespace popupbuild;

void PopupStartLevel::SetupPopup(int level) {
    currentLevel = level;
    if (engine::Text* text = textLevel.Get()) text->text = "Level " + std::to_string(level);
}

void BuildStartLevel(engine::GameObject& root) {
    auto [popup, box] = MakeWindow<PopupStartLevel>(root, {kBoxWidth, BoxHeight(2)});
    popup->textLevel = Title(*box, "TextLevel", "");
    Buttons(*popup, *box,
            {{"ButtonPlay", "popup_play", &Popup::OnEventOK}, {"ButtonClose", "popup_close", &Popup::OnEventClose}});
}

}  // namespace game
