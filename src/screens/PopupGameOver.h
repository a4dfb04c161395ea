#pragma once
// The window of a lost level: the goals still open and five more moves for
// coins (OK). Closing it makes the loss final.
#include <optional>

#include "engine/Button.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

class PopupGameOver : public Popup {
public:
    // The coin continue: row 6 of the item shop, five moves.
    static constexpr int kContinueItem = 6;
    static constexpr int kContinueMoves = 5;
    // Its price; none when the table has no such row.
    static std::optional<int> ContinuePrice();

    engine::Ref<engine::Text> TextMessage;
    engine::Ref<engine::Button> ButtonContinue;

    void SoundPlayShow() override;
    // The coin continue: the price is taken, the window closes without
    // making the loss final, and the moves fly to the panel, where they
    // resume play. Refused when the player has too few coins.
    void OnEventOK() override;

protected:
    void OnStart() override;
};

}  // namespace game
