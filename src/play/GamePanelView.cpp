/*
 * Builds the level panel's canvas once, then checks each frame whether the level or the aiming is
 * out of date before it refreshes the texts. The level last laid out is remembered as a plain
 * pointer, and a different current level makes the goal row be laid out again. Each layout also
 * clears the aimed flag, so the icons' new places are passed on to the game panel afterwards, as
 * soon as that panel and the effect camera exist.
 */
#include "play/GamePanelView.h"

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "screens/GoalText.h"
#include "screens/PopupManager.h"
#include "screens/UiBuild.h"

namespace game {
namespace {

constexpr int kPanelCanvasOrder = 10;
const engine::Color kBar{0.1f, 0.08f, 0.16f, 0.92f};
const engine::Color kQuit{0.55f, 0.25f, 0.3f, 1};
constexpr float kGoalPitch = 150;

// A press is dropped during bonus time, once the level is out of play, during the first board
// setting, or while a window is open. With no popup manager at all, no window counts as open and
// the press goes through.
void OpenQuitWindow() {
    GameMain* gm = GameMain::main.Get();
    if (!gm || gm->isBonusTime || gm->outOfGame || gm->isFirstBoardSetting) return;
    if (PopupManager::HasInstance() && PopupManager::Instance()->IsOpen()) return;
    gm->OnPressButtonExit();
}

}  // namespace

// Every goal slot gets its icon and count here, all at the same place; BuildGoals then spreads out
// the ones in use and hides the rest, so it has to run after the loop. The texts start empty and
// are filled by OnUpdate.
void GamePanelView::OnCreate() {
    engine::Canvas* canvas = ui::MakeCanvas(world(), "PanelCanvas", kPanelCanvasOrder, &transform());
    canvas_ = canvas;
    bar_ = ui::MakePanel(canvas->transform(), "TopBar", {0.5f, 1}, {0, -110}, {720, 220}, kBar);
    engine::Transform& bar = bar_->transform();
    level_ = ui::MakeText(bar, "Level", "", 36, engine::TextAnchor::MiddleLeft, {0, 1}, {150, -40}, {260, 60});
    moves_ = ui::MakeText(bar, "Moves", "", 44, engine::TextAnchor::MiddleCenter, {0.5f, 1}, {0, -40}, {260, 60});
    score_ = ui::MakeText(bar, "Score", "", 36, engine::TextAnchor::MiddleRight, {1, 1}, {-150, -40}, {260, 60});
    for (size_t i = 0; i < goalIcons_.size(); ++i) {
        engine::Image* icon = ui::MakePanel(bar, "GoalIcon" + std::to_string(i), {0.5f, 0}, {0, 60}, {64, 64},
                                            engine::Color::White());
        icon->raycastTarget = false;
        goalIcons_[i] = icon;
        goalCounts_[i] = ui::MakeText(bar, "GoalCount" + std::to_string(i), "", 36, engine::TextAnchor::MiddleLeft,
                                      {0.5f, 0}, {0, 60}, {80, 60});
    }
    ui::MakeButton(bar, "ButtonQuit", "Quit", {1, 0}, {-70, -35}, {110, 50}, kQuit, OpenQuitWindow);
    BuildGoals();
    // The booster bar along the bottom edge: a click chooses a booster, a
    // click on a cell then uses it.
    engine::Image* boosterRoot =
        ui::MakePanel(canvas->transform(), "BoosterBarRoot", {0.5f, 0}, {0, 0}, {720, 0}, engine::Color::Clear());
    // The root only carries the booster bar, so it must not take clicks itself.
    boosterRoot->raycastTarget = false;
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->BuildBoosterBar(boosterRoot->transform());
}

void GamePanelView::SetText(engine::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

// A slot needs both a kind and a positive count to be a goal.
bool GamePanelView::IsGoal(const MapDataCollectBlock& goal) {
    return goal.GetCollectBlockType() != CollectBlockType::Null && goal.count > 0;
}

void GamePanelView::BuildGoals() {
    goalsOf_ = MapData::main.get();
    size_t goals = 0;
    for (size_t i = 0; goalsOf_ && i < goalIcons_.size(); ++i) goals += IsGoal(goalsOf_->collectBlocks[i]);
    // The icons of the level's goals stand side by side, centred under the bar.
    float x = -kGoalPitch * (static_cast<float>(goals) - 1) / 2;
    // Three goals stand at x -150, 0 and 150, two at -75 and 75. x moves on only after a shown
    // goal, so an unused slot between two goals leaves no gap.
    for (size_t i = 0; i < goalIcons_.size(); ++i) {
        const MapDataCollectBlock* goal = goalsOf_ ? &goalsOf_->collectBlocks[i] : nullptr;
        const bool shown = goal && IsGoal(*goal);
        engine::Image* icon = goalIcons_[i].Get();
        engine::Text* count = goalCounts_[i].Get();
        if (!icon || !count) continue;
        icon->gameObject().SetActive(shown);
        count->gameObject().SetActive(shown);
        if (!shown) continue;
        icon->sprite = GoalText::IconSprite(goal->GetCollectBlockType());
        icon->GetComponent<engine::RectTransform>()->anchoredPosition.x = x - 30;
        count->GetComponent<engine::RectTransform>()->anchoredPosition.x = x + 40;
        x += kGoalPitch;
    }
    aimed_ = false;
}

// Goal objects fly to the icon of their kind: the panel learns where each
// icon stands in the effect camera's world.
void GamePanelView::AimGoalFlights() {
    CPanelGameUI* panel = CPanelGameUI::Instance();
    const GameMain* gm = GameMain::main.Get();
    const engine::Camera* camera = gm ? gm->GameEffectCamera.Get() : nullptr;
    // Returning before aimed_ is set makes OnUpdate try again next frame.
    if (!panel || !camera || !goalsOf_) return;
    aimed_ = true;
    auto worldAt = [camera](const engine::GameObject& obj) {
        const engine::Rect r = engine::RectTransform::FrameOf(obj).ScreenRect();
        engine::Vector3 p = camera->ScreenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 10});
        p.z = 0;
        return p;
    };
    for (size_t i = 0; i < goalIcons_.size(); ++i) {
        const engine::Image* icon = goalIcons_[i].Get();
        if (icon && icon->gameObject().activeSelf())
            panel->SetCollectObjectGameCameraPosition(goalsOf_->collectBlocks[i].GetCollectBlockType(),
                                                      worldAt(icon->gameObject()));
    }
    if (const engine::Image* bar = bar_.Get()) panel->collectGroupPosition = worldAt(bar->gameObject());
}

void GamePanelView::OnUpdate() {
    // This comes before any read through goalsOf_, which does not own the level: a replaced level
    // must not be read below.
    if (MapData::main.get() != goalsOf_) BuildGoals();
    if (!aimed_) AimGoalFlights();
    const GameMain* gm = GameMain::main.Get();
    if (!gm || !goalsOf_) return;
    SetText(level_.Get(), "Level " + std::to_string(goalsOf_->gid));
    SetText(moves_.Get(), std::to_string(gm->MoveCount()) + " moves");
    std::string stars;
    // One star for each positive threshold reached: with 1000, 2000 and 3000, a score of 2500
    // shows "2500 **".
    for (int threshold : goalsOf_->scorePoint) stars += threshold > 0 && gm->Score() >= threshold ? "*" : "";
    SetText(score_.Get(), std::to_string(gm->Score()) + (stars.empty() ? "" : " " + stars));
    for (size_t i = 0; i < goalCounts_.size(); ++i) {
        const CollectBlockType type = goalsOf_->collectBlocks[i].GetCollectBlockType();
        // The kind is used as an array index below, so values outside the real kinds are skipped.
        if (type == CollectBlockType::Null || type >= CollectBlockType::Max) continue;
        const int left = gm->countOfEachTargetCount[static_cast<size_t>(type)];
        SetText(goalCounts_[i].Get(), left > 0 ? std::to_string(left) : "ok");
    }
}

}  // namespace game
