/*
 * Runs a timed message as two chained routines: ShowTween slides the body in and lets it rest,
 * then HideTween slides it out and closes the window. OnEventClose serves requests from outside as
 * well as HideTween's final call, and the flags isShowing, stopShowDelay and tweenIsOver tell it
 * which stage has been reached. FinishNow jumps to the last stage. The start message adds texts
 * and goal icons from MapData::main; without a map its numbers are 0 and it makes no icons.
 */
#include "screens/PopupGameMessage.h"

#include "data/GlobalSetting.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "level/MapData.h"
#include "pieces/SoundSFX.h"
#include "play/CPanelGameUI.h"
#include "play/InGameUICollectBlock.h"
#include "screens/PopupTemplates.h"
#include "screens/SceneControlManager.h"

namespace game {

void PopupGameMessage::OnStart() {
    Popup::OnStart();
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    // On a screen 1280 high this gives -300 - 640 = -940; HideTween and FinishNow send the body
    // back to the same value.
    fromY = static_cast<float>(-300 - engine::Screen::Height() / 2);
    if (engine::RectTransform* body = ObjectMainView.Get()) body->anchoredPosition = {0, fromY};
    showRoutine = StartRoutine(ShowTween());
}

void PopupGameMessage::OnUpdate() {
    FitBackgroundSides(BGRectTransform.Get(), 128.f, -100.f, resizePosMin, resizePosMax);
}

engine::Routine PopupGameMessage::ShowTween() {
    if (m_PopupType == PopupType::PopupGameMessageStart) co_await engine::WaitSeconds(kSceneFadeOutTime);
    if (engine::RectTransform* body = ObjectMainView.Get())
        engine::tween::AnchorPosY(body, 0, tweenValueInTime).SetEase(engine::Ease::OutCubic);
    SoundSFX::Play(SFXIndex::SlidePopupShow);
    co_await engine::WaitSeconds(tweenValueInTime);
    isShowing = true;
    co_await engine::WaitSeconds(tweenValueShowingTime);
    isShowing = false;
    // A close request during the rest has already started HideTween; starting it here too would
    // slide and close twice.
    if (!stopShowDelay) StartRoutine(HideTween());
}

engine::Routine PopupGameMessage::HideTween() {
    if (engine::RectTransform* body = ObjectMainView.Get())
        engine::tween::AnchorPosY(body, fromY, tweenValueOutTime).SetEase(engine::Ease::InCubic);
    // The sound comes a quarter into the slide: with 1.4 seconds, 0.35 before it and 1.05 after,
    // together as long as the tween.
    co_await engine::WaitSeconds(tweenValueOutTime / 4);
    SoundSFX::Play(SFXIndex::SlidePopupHide);
    co_await engine::WaitSeconds(tweenValueOutTime * 3 / 4);
    tweenIsOver = true;
    ForgetCloseOutsideGame();
    OnEventClose();
}

void PopupGameMessage::ForgetCloseOutsideGame() {
    const bool game = SceneControlManager::HasInstance() &&
                      SceneControlManager::Instance()->CurrentSceneType == SceneType::Game;
    if (!game) eventClose = {};
}

void PopupGameMessage::OnEventClose() {
    // The first request during the rest gets in here; a second finds stopShowDelay set and
    // tweenIsOver still false, so it does not close the window.
    if (isShowing && !stopShowDelay) {
        stopShowDelay = true;
        StartRoutine(HideTween());
        return;
    }
    // The rate drops before the close callback runs: the callback starts
    // level play, whose first phase sets a rate of its own that must stand.
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    if (tweenIsOver) Popup::OnEventClose();
}

void PopupGameMessage::FinishNow() {
    // The routines go first: a sleeping ShowTween or HideTween would otherwise wake later and move
    // or close the window again.
    StopAllRoutines();
    if (engine::RectTransform* body = ObjectMainView.Get()) {
        engine::tween::KillTweensOf(body);
        body->anchoredPosition = {0, fromY};
    }
    // With isShowing false and tweenIsOver true, OnEventClose skips the slide-out and goes
    // straight to the base close.
    isShowing = false;
    stopShowDelay = true;
    tweenIsOver = true;
    ForgetCloseOutsideGame();
    OnEventClose();
}

void PopupGameMessageStart::OnStart() {
    PopupGameMessage::OnStart();
    if (engine::Text* title = TextTitle.Get())
        title->text = PopupTemplates::Text("popup_level") + " " + std::to_string(MapData::main ? MapData::main->gid : 0);
    if (engine::Text* message = TextMessage.Get())
        message->text = PopupTemplates::GoalLines(false) + PopupTemplates::Text("popup_message_in") + " " +
                        std::to_string(MapData::main ? MapData::main->moveCount : 0) + " " +
                        PopupTemplates::Text("popup_message_moves");
    MakeGoalIcons();
}

void PopupGameMessageStart::MakeGoalIcons() {
    engine::GameObject* list = TargetList.Get();
    if (!list || !MapData::main) return;
    for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
        if (goal.blockType.empty()) continue;
        engine::GameObject* icon = engine::Templates::Instantiate(world(), goalIconTemplate, &list->transform());
        if (!icon) continue;
        CollectBlockOnlyIcon* only = icon->GetComponent<CollectBlockOnlyIcon>();
        if (!only) {
            icon->SetActive(false);
            world().Destroy(icon);
            continue;
        }
        const CollectBlockType type = goal.GetCollectBlockType();
        if (type == CollectBlockType::Null) continue;  // an empty icon
        const int kind = static_cast<int>(type);
        const std::string sprite = kind >= 0 && kind <= 5 ? CPanelGameUI::GetCollectIconNormalBlockName(goal.blockType)
                                                          : "UI/CollectIcon/" + goal.blockType;
        // A sprite without a known size is not set; the icon stays in the list without its data.
        if (!sprite.empty() && engine::SpriteSizes::Has(sprite)) only->SetData(type, sprite);
    }
}

}  // namespace game
