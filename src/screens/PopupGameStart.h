#pragma once
// The window that greets a won level: its score and stars, the next level
// (OK) or a return (close).
#include "engine/Object.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

enum class PoupGameStartType { GameStart = 0, GameRetry = 1, GameResult = 2 };

class PopupGameStart : public Popup {
public:
    PoupGameStartType m_Type = PoupGameStartType::GameResult;
    engine::Ref<engine::Text> TextLevel;
    engine::Ref<engine::Text> TextScore;
    int nStartLevel = 0;

    void SetPopupLevelSuccess(int score, int level, int target, int starCount, bool isLogined,
                              PoupGameStartType type);
};

}  // namespace game
