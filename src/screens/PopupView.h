#pragma once
// Shows the top window of the popup stack: a shade over the game, a panel
// with the window's title, its message and its buttons. The buttons answer
// the window as its own layout would (OK runs its OK action, close its close
// action), so a person plays through the same windows that level play
// waits on. The view is rebuilt whenever the top window changes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "screens/PopupType.h"


namespace game {

class PopupView : public engine::Component {
public:
    // What the view shows for a window kind: its texts and buttons, read from
    // the level being played where a window speaks of it.
    struct Choice {
        std::string name;   // the button object's name, e.g. "ButtonOK"
        std::string label;
        enum class Answer { Ok, Close, Dismiss, Retry, ContinueForCoins } answer = Answer::Close;
        bool enabled = true;
    };
    struct Content {
        std::string title;
        std::string message;
        std::vector<Choice> choices;
    };
    static Content ContentFor(PopupType kind);
    // The coin price of five more moves after a loss: row 6 of the item shop;
    // none when the table has no such row.
    static std::optional<int> ContinuePrice();
    static constexpr int kContinueItem = 6;
    static constexpr int kContinueMoves = 5;

    // The serial of the window on show; 0 when none.
    uint64_t shownSerial() const { return shownSerial_; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Rebuild();
    static void Answer(Choice::Answer answer);

    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<engine::GameObject> panel_;
    uint64_t shownSerial_ = 0;
};

}  // namespace game
