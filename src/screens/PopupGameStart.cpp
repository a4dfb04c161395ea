#include "screens/PopupGameStart.h"

#include <algorithm>
#include <string>

#include "screens/PopupTemplates.h"

namespace game {

void PopupGameStart::SetPopupLevelSuccess(int score, int level, int /*target*/, int starCount, bool /*isLogined*/,
                                          PoupGameStartType type) {
    m_Type = type;
    nStartLevel = level;
    const int stars = std::clamp(starCount, 0, 3);
    if (engine::Text* t = TextLevel.Get())
        t->text = PopupTemplates::Text("popup_level") + " " + std::to_string(level) + " " +
                  PopupTemplates::Text("popup_cleared");
    if (engine::Text* t = TextScore.Get())
        t->text = PopupTemplates::Text("popup_score") + " " + std::to_string(score) + "\n" +
                  std::string(static_cast<size_t>(stars), '*') + std::string(static_cast<size_t>(3 - stars), '-');
}

}  // namespace game
