/*
 * Slides the quit question up while the screen behind it darkens, and lets the player start the
 * level again. OnStart prepares the dimming, title and buttons and then starts the slide; OnUpdate
 * only keeps the background fitted. The retry itself is left to GameMain.
 */
#include "screens/PopupGameQuit.h"

#include "board/BoardManager.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"

namespace game {

void PopupGameQuit::OnStart() {
    if (engine::Image* dim = ImageBackBlocking.Get()) {
        dim->gameObject().SetActive(true);
        dim->color = engine::Color{0, 0, 0, 0};
        // The fade waits for half the slide: with 2 seconds it starts at 1, is done at 1.5, and
        // the body arrives at 2.
        engine::tween::Fade(dim, kDimAlpha, kDimTime).SetDelay(tweenValueInTime * 0.5f);
    }
    Popup::OnStart();
    if (engine::Text* title = TextTitle.Get()) {
        if (UIManager::HasInstance()) title->font = UIManager::Instance()->FontDefault;
    }
    SetQuitButton(decreaseLife);
    if (engine::Text* title = TextTitle.Get()) title->text = "Do you really want to quit?";
    if (engine::RectTransform* body = ObjectMainView.Get()) {
        body->anchoredPosition.y = static_cast<float>(-150 - engine::Screen::Height() / 2);
        engine::tween::AnchorPosY(body, kBodyTarget, tweenValueInTime).SetEase(engine::Ease::OutCubic);
    }
}

void PopupGameQuit::SetQuitButton(bool withLife) {
    if (engine::GameObject* resume = ObjRetryButtonResume.Get()) resume->SetActive(false);
    if (engine::GameObject* retry = ObjRetryButton.Get()) retry->SetActive(true);
    // Without a life at stake the quit button keeps the position it already has.
    if (withLife)
        if (engine::GameObject* quit = ObjQuitButton.Get()) quit->transform().SetLocalPosition({-110, -92, 0});
}

void PopupGameQuit::OnUpdate() {
    FitBackgroundSides(BGRectTransform.Get(), 128.f, -100.f, resizePosMin, resizePosMax);
}

void PopupGameQuit::OnPressButtonRetry() {
    // A press after the window has closed must not restart the level.
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    if (BoardManager* board = BoardManager::main.Get()) board->RemoveTutorialOutlineEffect();
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (GameMain* gm = GameMain::main.Get()) gm->OnEventGameRetry();
}

}  // namespace game
