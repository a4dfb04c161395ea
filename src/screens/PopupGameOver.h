#pragma once
// The window of a lost level: the goals still open, five more moves for
// coins and three more for a video (a few times a level). Its body slides
// up from below the screen. Closing it makes the loss final.
#include <optional>
#include <string>

#include "data/PacketDataSpecItemData.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "screens/Popup.h"

namespace game {

class PopupGameOver : public Popup {
public:
    // The coin continue: row 6 of the item shop, five moves.
    static constexpr int kContinueItem = 6;
    static constexpr int kContinueMoves = 5;
    // The video continue.
    static constexpr int kVideoMoves = 3;
    static constexpr const char* kVideoReason = "Free coin";
    static constexpr const char* kGoalRowTemplate = "GameOverGoalRow";
    // The analytics event of a continue taken.
    static constexpr const char* kUsingBonusMove = "using_bonus_move";
    // Its price; none when the table has no such row.
    static std::optional<int> ContinuePrice();
    // Where the body rests: on a screen wider than high at 0; otherwise it
    // slides to 254 and is then held at 250.
    static float BodyTarget(bool wide) { return wide ? 0.f : 254.f; }
    static float BodyHeld(bool wide) { return wide ? 0.f : 250.f; }

    engine::Ref<engine::RectTransform> BGRectTransform;
    // The coin continue's row; set when the window opens, so the price
    // shown is the price taken. Empty (hasBuyItem false) when the table has none.
    PacketDataSpecItemData buyItem;
    bool hasBuyItem = false;
    engine::Ref<engine::RectTransform> ObjectMainView;
    engine::Ref<engine::GameObject> ObjNormalButton;
    engine::Ref<engine::GameObject> ButtonContinue;
    engine::Ref<engine::RectTransform> PosButtonCancel;
    std::string goalRowTemplate = kGoalRowTemplate;
    engine::Vector2 resizePosMin{};
    engine::Vector2 resizePosMax{};
    engine::Ref<engine::GameObject> TargetList;
    engine::Ref<engine::Text> TextCostValue;
    bool tweeningCompleted = false;
    float tweenValueInTime = 2;
    engine::Ref<engine::GameObject> buttonAd;
    engine::Ref<engine::Text> textAdRemaining;

    void Open(PopupType popupType, Action actionEvent, Action actionNegativeEvent, Action actionCloseEvent,
              bool holdOK, bool holdNegative) override;
    void SoundPlayShow() override;
    // The coin continue. Short of coins the coin shop opens over the window,
    // which stays; otherwise the price is taken, the window closes without
    // making the loss final and five moves fly to the panel.
    void OnEventOK() override;
    // The video continue: a watched video gives three moves the same way.
    void OnClickAd();
    void OnAdCompleted(bool completed);

    // The goal-row template (once; again after the templates were cleared).
    static void RegisterGoalRow();

protected:
    void OnStart() override;
    void OnUpdate() override;
    bool WantsUpdate() const override { return true; }

private:
    void ShowVideoOffer();
    void MakeGoalRows();
    // What both continues share once their moves are on the way; paidWith
    // is "coin" or "video_ad".
    void FinishContinue(const char* paidWith);
};

}  // namespace game
