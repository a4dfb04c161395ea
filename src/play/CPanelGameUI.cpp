/*
 * Keeps the in-level panel's numbers and draws them through its layout when there is one. Reset
 * sets the level's start values; later calls change score, moves and goals, and PanelStep turns a
 * new score target into a count-up over several frames. Values are stored before the layout is
 * looked up, so they stay right without one. The position helpers carry points from the panel
 * camera to the board and effect cameras by way of viewport coordinates. Disabling or destroying
 * the panel also settles the item flights still under way.
 */
#include "play/CPanelGameUI.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "data/ProgressEvents.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffect.h"
#include "foundation/Utils.h"
#include "pieces/AnimationController.h"
#include "play/GameMain.h"
#include "play/InGameUICollectBlock.h"
#include "play/InGameUIOrientationVariable.h"
#include "screens/SceneControlManager.h"
#include "screens/UIManager.h"

namespace game {
namespace {

bool InGameScene() {
    SceneControlManager* scenes = SceneControlManager::Instance();
    return scenes && scenes->CurrentSceneType == SceneType::Game;
}

// Scale to 2 over 0.2 s and back to 1 over `back` s after it.
void Pulse(engine::Transform& t, float back) {
    // A pulse may start while the last one is running. Killing the old tweens and restoring scale
    // 1 keeps two sequences from pulling on the same transform and starts each pulse from the same
    // size.
    engine::tween::KillTweensOf(&t);
    t.SetLocalScale({1, 1, 1});
    engine::tween::NewSequence()
        .Append(engine::tween::Scale(t, 2.f, 0.2f))
        .Append(engine::tween::Scale(t, 1.f, back))
        .SetTarget(&t);
}

}  // namespace

CPanelGameUI* CPanelGameUI::Instance() {
    // The kept reference answers most calls without a search. Once it no longer resolves, the
    // current world is searched and a found panel is kept; a failed search is not remembered, so
    // the next call searches again.
    if (CPanelGameUI* p = instance_.Get()) return p;
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    CPanelGameUI* found = w->FindFirst<CPanelGameUI>();
    if (found) instance_ = engine::Ref<CPanelGameUI>(found);
    return found;
}

std::string CPanelGameUI::GetCollectIconNormalBlockName(const std::string& token) {
    if (MapDataCollectBlock::GetCollectBlockTypeFromString(token) == CollectBlockType::Null) return {};
    return "UI/CollectIcon/" + token;
}

InGameUIOrientationPortrait* CPanelGameUI::Layout() const { return varPortrait.Get(); }

engine::Vector3 CPanelGameUI::PanelPoint(const engine::GameObject& obj) {
    const GameMain* gm = GameMain::main.Get();
    const engine::Camera* uiCam = gm ? gm->UIGameCamera.Get() : nullptr;
    // A widget's transform plays no part in where it is drawn: its rectangle does.
    if (!uiCam || !obj.GetComponent<engine::RectTransform>() || !obj.GetComponentInParent<engine::Canvas>())
        return obj.transform().position();
    const engine::Rect r = engine::RectTransform::FrameOf(obj).ScreenRect();
    const engine::Vector3 camera = uiCam->transform().position();
    // The depth passed is the distance from the camera to the z = 0 plane: a camera at z = -10
    // gives 10. The x and y are the middle of the rectangle, so x 100 with width 40 gives 120.
    engine::Vector3 p = uiCam->ScreenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, -camera.z});
    p.z = 0;
    return p;
}

// Registers this panel as the instance, replacing one registered before. The listener holds a Ref
// instead of a bare pointer and checks Instance(), so a panel that is gone or has been replaced
// redraws nothing.
void CPanelGameUI::OnCreate() {
    instance_ = engine::Ref<CPanelGameUI>(this);
    if (engine::GameObject* mark = TestVersionWatermark.Get()) mark->SetActive(false);
    // In the game scene, the panel in use redraws its counts when progress changes them.
    boosterCountsListener_ = ProgressEvents::boosterCountsChanged.Add([self = engine::Ref<CPanelGameUI>(this)] {
        if (!InGameScene()) return;
        CPanelGameUI* panel = self.Get();
        if (panel && panel == Instance()) panel->UpdateTextBoosterCount();
    });
}

void CPanelGameUI::OnEnable() {}

void CPanelGameUI::OnDisable() {
    CPanel::OnDisable();
    GrantPendingFlights();
}

void CPanelGameUI::OnDestroy() {
    CPanel::OnDestroy();
    // If OnDisable has already run, the flight list is empty and this call grants nothing a second
    // time.
    GrantPendingFlights();
    ProgressEvents::boosterCountsChanged.Remove(boosterCountsListener_);
}

void CPanelGameUI::Reset(int startScore, int moveCount, const std::array<int, 3>& starScores,
                         const std::array<MapDataCollectBlock, MapData::MaxCollect>& goals, int levelId) {
    // Target and old score start equal, which leaves PanelStep nothing to count; the start score
    // shows at once.
    targetScore = oldScore = startScore;
    lerpScoreTimeDuration = 0;
    SetCurrentScore(startScore);
    SetMoveCount(moveCount);
    levelShown = levelId;
    // A dig level builds its mask anew for its own board.
    if (UIManager::HasInstance())
        UIManager::Instance()->spriteBGMaskPortrait[static_cast<size_t>(GameCameraMaskingType::Digging)].reset();
    // Goals of the level before must not linger. Entries without a block type or with a count of 0
    // are left out, and if two goals share a type the later count stays.
    collectShown.clear();
    for (const MapDataCollectBlock& goal : goals)
        if (!goal.blockType.empty() && goal.count > 0) collectShown[goal.GetCollectBlockType()] = goal.count;
    if (InGameUIOrientationPortrait* layout = Layout())
        layout->Reset(levelId, starScores, goals);  // registers the goal idles after the icons
    else if (AnimationController* idle = AnimationController::Instance())
        idle->RegistGoalAnimation();
}

void CPanelGameUI::SetCurrentScore(int score) {
    currentScore_ = score;
    if (InGameUIOrientationPortrait* layout = Layout())
        if (engine::Text* text = layout->TextScore.Get()) text->text = Utils::GetCurrencyNumberString(score);
}

void CPanelGameUI::SetTargetScore(int score) {
    lerpScoreTimeDuration = 0;
    // A target set in the middle of a count-up starts from the number on screen, not from the
    // earlier target. If 1500 is showing on the way to 2000 and 3000 arrives, the count runs from
    // 1500 to 3000.
    targetScore = score;
    oldScore = currentScore_;
}

void CPanelGameUI::PanelStep() {
    CPanel::PanelStep();
    if (oldScore >= targetScore) return;
    // The timer grows by four times the frame time, so it reaches 1 after 0.25 s. From 1000 to
    // 2000, a timer of 0.5 shows 1500. The timer is read before it is raised, so the first step
    // still shows the old score.
    const float t = std::clamp(lerpScoreTimeDuration, 0.f, 1.f);
    // The subtraction is done in double, so the difference of two large scores cannot overflow an
    // int.
    const double shown = oldScore + (static_cast<double>(targetScore) - oldScore) * t;
    SetCurrentScore(static_cast<int>(std::trunc(shown)));
    lerpScoreTimeDuration += engine::Time::DeltaTime() * 4;
    if (InGameUIOrientationPortrait* layout = Layout()) layout->UpdateStarPoint(currentScore_);
    // The count-up is done once the target shows.
    if (currentScore_ >= targetScore) oldScore = targetScore;
}

void CPanelGameUI::SetMoveCount(int moves) {
    movesShown = moves;
    InGameUIOrientationPortrait* layout = Layout();
    if (!layout) return;
    if (engine::Text* text = layout->TextMoveCount.Get()) {
        text->text = std::to_string(moves);
        const GameMain* gm = GameMain::main.Get();
        // Five moves or fewer make the number pulse at each update, except in bonus time.
        if (moves <= 5 && !(gm && gm->isBonusTime)) Pulse(text->transform(), 0.2f);
    }
    // The item button appears when the count equals the threshold exactly; the layout's flag keeps
    // it from being switched on again when the count comes back to that number.
    if (moves == DataManager::NumberMoveShowItem() && !layout->isShowButtonItem) {
        layout->isShowButtonItem = true;
        if (engine::GameObject* item = layout->buttonItem.Get()) item->SetActive(true);
    }
}

void CPanelGameUI::ShowUITween() {
    shown = true;
    if (InGameUIOrientationPortrait* layout = Layout()) layout->ShowUITween();
}

void CPanelGameUI::HideUITween() {
    shown = false;
    if (InGameUIOrientationPortrait* layout = Layout()) layout->HideUITween();
}

engine::Vector3 CPanelGameUI::GetBoardPosition() const {
    const InGameUIOrientationPortrait* layout = Layout();
    const GameMain* gm = GameMain::main.Get();
    engine::Camera* mainCam = engine::Camera::Main();
    engine::Camera* uiCam = gm ? gm->UIGameCamera.Get() : nullptr;
    const engine::GameObject* top = layout ? layout->AnchorBoardPositionTop.Get() : nullptr;
    const engine::GameObject* bottom = layout ? layout->AnchorBoardPositionBottom.Get() : nullptr;
    if (!mainCam || !uiCam || !top || !bottom) return {};
    const engine::Vector3 a = PanelPoint(*top);
    const engine::Vector3 b = PanelPoint(*bottom);
    // Anchors at y 200 and -100 give a middle of 50. The x comes from the top anchor alone.
    const engine::Vector3 mid{a.x, (a.y + b.y) / 2, a.z};
    // The two cameras need not share a world scale or position, so the point crosses as a viewport
    // fraction: the same place on screen, expressed in the main camera's world.
    engine::Vector3 p = mainCam->ViewportToWorldPoint(uiCam->WorldToViewportPoint(mid));
    p.y += 30;
    p.z = 0;
    return p;
}

void CPanelGameUI::UpdateCollect(CollectBlockType type, int count) {
    // Stored first, so the count is kept even when there is no layout or no icon for this kind.
    collectShown[type] = count;
    InGameUIOrientationPortrait* layout = Layout();
    if (!layout) return;
    auto it = layout->dicCollectObjs.find(type);
    if (it == layout->dicCollectObjs.end()) return;
    InGameUICollectBlock* icon = it->second.Get();
    if (!icon || icon->gameObject().isPendingDestroy()) return;  // its icon is gone
    icon->UpdateTargetCount(count);
    engine::Image* image = icon->ImageTarget.Get();
    if (!image) return;
    Pulse(image->transform(), 0.4f);
    // This limits the falling effect alone. The count and the pulse above have already been
    // applied, so quick successive updates still show the right number.
    if (!layout->gameObject().activeInHierarchy() || !layout->enableCreateCollectEffect) return;
    // At most one decrease effect per 0.1 s.
    layout->enableCreateCollectEffect = false;
    // The layout may be destroyed within the 0.1 s, so the callback resolves a Ref before it
    // touches the flag.
    engine::tween::DelayedCall(0.1f, [ref = engine::Ref<InGameUIOrientationPortrait>(layout)] {
        if (InGameUIOrientationPortrait* l = ref.Get()) l->enableCreateCollectEffect = true;
    });
    if (!GamePools::IsEnablePoolGameEffect()) return;
    if (engine::GameObject* fx = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BringDownUIEffectDecrease)) {
        fx->transform().SetParent(&image->transform());
        fx->transform().SetLocalPosition({0, 0, -10});
        // The effect goes back to the pool after 0.9 s instead of being destroyed.
        if (engine::Pool* pool = GamePools::PoolGameEffect()) pool->Despawn(fx, 0.9f);
    }
}

engine::Vector3 CPanelGameUI::GetCollectObjectPosition(CollectBlockType type) const {
    if (const InGameUIOrientationPortrait* layout = Layout()) {
        auto it = layout->dicCollectObjs.find(type);
        if (it != layout->dicCollectObjs.end()) {
            const InGameUICollectBlock* icon = it->second.Get();
            const engine::Image* image = icon ? icon->ImageTarget.Get() : nullptr;
            return image ? PanelPoint(image->gameObject()) : engine::Vector3{};
        }
        // A kind with no icon in the layout aims at the goal group as a whole.
        const engine::GameObject* group = layout->ObjCollectParent.Get();
        return group ? PanelPoint(*group) : engine::Vector3{};
    }
    auto it = collectIconPosition.find(type);
    return it != collectIconPosition.end() ? it->second : collectGroupPosition;
}

engine::Vector3 CPanelGameUI::GetCollectObjectGameCameraPosition(CollectBlockType type) const {
    const engine::Vector3 p = GetCollectObjectPosition(type);
    // Without a layout the points are already in the effect camera's world.
    const GameMain* gm = GameMain::main.Get();
    engine::Camera* uiCam = gm ? gm->UIGameCamera.Get() : nullptr;
    engine::Camera* fxCam = gm ? gm->GameEffectCamera.Get() : nullptr;
    // Both cameras are needed for the conversion; if either is missing, the panel point is
    // returned as it is.
    if (!Layout() || !uiCam || !fxCam) return p;
    return fxCam->ViewportToWorldPoint(uiCam->WorldToViewportPoint(p));
}

}  // namespace game
