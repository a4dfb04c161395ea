/*
 * Runs the in-level layout: it makes the booster buttons, prepares the texts, gauges and goal
 * icons for a level, lights stars as the score rises and slides the groups in and out. Reset has
 * to come before UpdateStarPoint, because it sets the score range of the three stars and clears
 * their lit flags. In the portrait layout the first ShowUITween calls InitUITween, which notes
 * where the groups rest and moves them away; the tweens then lead back to those places.
 */
#include "play/InGameUIOrientationVariable.h"

#include "data/DataManager.h"
#include "data/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "pieces/AnimationController.h"
#include "pieces/Booster.h"
#include "pieces/ButtonBooster.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "play/InGameUICollectBlock.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

}  // namespace

void InGameUIOrientationVariable::BuildBoosterButtons() {
    engine::GameObject* root = boosterRoot.Get();
    PlayerDataManager* player = root ? PlayerDataManager::Instance() : nullptr;
    if (!player) return;
    const std::vector<BoosterType>& order = player->enableBoosterIndexes;
    for (size_t i = 0; i < order.size(); ++i) {
        ButtonBooster* button = ButtonBooster::Make(root->transform(), order[i], {0, 0});
        Booster* booster = button ? button->booster.Get() : nullptr;
        if (!booster) continue;
        // The layout group counts the unscaled 110, so the spacing in BuildBottom has to allow for
        // this factor: 110 x 1.2 = 132.
        button->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
        booster->ForceStart();
        booster->uiIndex = static_cast<int>(i);
        boosterUI.emplace_back(booster);
    }
    for (auto& ref : boosterUI)
        if (Booster* b = ref.Get()) {
            b->gameObject().SetActive(true);
            b->UpdateTextBoosterCount();
        }
    // The panel's bar is this one: it finds, refreshes and waits on these buttons.
    if (CPanelGameUI* panel = CPanelGameUI::Instance(); panel && panel->Layout() == this) panel->boosters = boosterUI;
}

void InGameUIOrientationVariable::HideUITween() {
    // Kept so that ShowUITween can tell whether the option button is still moving.
    if (engine::RectTransform* option = TweenValueOption.Get())
        optionButtonTweener = engine::tween::AnchorPosX(*option, 41, 0.4f);
    if (engine::RectTransform* boosters = TweenValueBoosterButton.Get())
        engine::tween::AnchorPosX(*boosters, 320, 0.4f);
}

void InGameUIOrientationVariable::Reset(int levelId, const std::array<int, 3>& starScores,
                                        const std::array<MapDataCollectBlock, MapData::MaxCollect>& goals) {
    if (engine::Text* level = TextLevel.Get()) level->text = "Lv. " + std::to_string(levelId);
    for (size_t i = 0; i < 3; ++i) {
        // Each range starts where the one before ends: star scores of 1000, 2500 and 4000 give 0
        // to 1000, 1000 to 2500 and 2500 to 4000.
        starMin[i] = i == 0 ? 0.f : static_cast<float>(starScores[i - 1]);
        starMax[i] = static_cast<float>(starScores[i]);
        starLit[i] = false;
        if (engine::Slider* gauge = starGauges[i].Get()) {
            gauge->SetMinValue(starMin[i]);
            gauge->SetMaxValue(starMax[i]);
            gauge->SetValueWithoutNotify(starMin[i]);
        }
        Show(FullStarEffects[i], false);
    }
    BuildGoalIcons(goals);
}

void InGameUIOrientationVariable::UpdateStarPoint(int score) {
    for (size_t i = 0; i < 3; ++i) {
        // Each gauge gets the whole score and its own range decides the fill. With stars at 1000,
        // 2500 and 4000, a score of 1800 fills the first, puts the second at 800 of 1500 and
        // leaves the third empty.
        if (engine::Slider* gauge = starGauges[i].Get()) gauge->SetValueWithoutNotify(static_cast<float>(score));
        // A star lights once and stays lit until Reset, even if a lower score follows. A jump past
        // several limits lights them in order within one call, so StarPoint ends at the highest.
        if (starLit[i] || static_cast<float>(score) < starMax[i]) continue;
        starLit[i] = true;
        if (GameMain* gm = GameMain::main.Get()) gm->StarPoint = static_cast<int>(i) + 1;
        Show(FullStarEffects[i], true);
    }
}

void InGameUIOrientationVariable::BuildGoalIcons(const std::array<MapDataCollectBlock, MapData::MaxCollect>& goals) {
    // The table keeps its kinds: a later lookup of a kind finds no icon.
    for (auto& [kind, ref] : dicCollectObjs)
        if (InGameUICollectBlock* icon = ref.Get()) world().Destroy(&icon->gameObject());
    // This list also holds copies that never got into the table, such as blank icons, so clearing
    // the table's icons alone would leave those in the row.
    for (auto& copy : collectCopies_)
        if (engine::GameObject* obj = copy.Get()) world().Destroy(obj);
    collectCopies_.clear();
    for (const MapDataCollectBlock& goal : goals) {
        if (goal.blockType.empty() || goal.count <= 0 || CollectTemplate.empty()) continue;
        engine::GameObject* parent = ObjCollectParent.Get();
        engine::GameObject* copy =
            engine::Templates::Instantiate(world(), CollectTemplate, parent ? &parent->transform() : nullptr);
        if (!copy) continue;
        // Noted before the checks below, so the next build also removes a copy that stays blank.
        collectCopies_.emplace_back(copy);
        InGameUICollectBlock* icon = copy->GetComponent<InGameUICollectBlock>();
        if (!icon) {
            engine::Log::Warning("FennickGame goal icon template " + CollectTemplate + " has no InGameUICollectBlock");
            world().Destroy(copy);
            continue;
        }
        const CollectBlockType kind = goal.GetCollectBlockType();
        if (kind == CollectBlockType::Null) continue;  // a blank icon
        const std::string sprite = CPanelGameUI::GetCollectIconNormalBlockName(goal.blockType);
        // Such a copy stays in the row but gets no data and no table entry.
        if (sprite.empty() || !engine::SpriteSizes::Has(sprite)) continue;
        icon->SetData(kind, goal.count, sprite);
        // Two goals of one kind give two icons, and the table then points to the later one.
        dicCollectObjs[kind] = engine::Ref<InGameUICollectBlock>(icon);
    }
    if (AnimationController* idle = AnimationController::Instance()) idle->RegistGoalAnimation();
}

void InGameUIOrientationPortrait::OnStart() {
    InGameUIOrientationVariable::OnStart();
    // Width over height: 1536 x 2048 gives 0.75 and counts as wide, 720 x 1280 gives 0.56 and
    // doesn't.
    const bool wide = engine::Screen::Aspect() >= 0.75f ||
                      (PlayerDataManager::HasInstance() && PlayerDataManager::Instance()->IsIPad);
    if (engine::GameObject* top = PositionTopInfo.Get(); top && wide) {
        engine::Vector3 p = top->transform().localPosition();
        p.y = 225;
        top->transform().SetLocalPosition(p);
    }
    if (engine::RectTransform* bottom = panelBottom.Get())
        bottom->anchoredPosition.y = DataManager::ShowBannerIngame() == 1 ? 153.f : 53.f;
}

void InGameUIOrientationPortrait::InitUITween() {
    auto record = [](const engine::Ref<engine::RectTransform>& r, float& start, bool x) {
        if (const engine::RectTransform* rt = r.Get()) start = x ? rt->anchoredPosition.x : rt->anchoredPosition.y;
    };
    auto moveX = [](const engine::Ref<engine::RectTransform>& r, float x) {
        if (engine::RectTransform* rt = r.Get()) rt->anchoredPosition.x = x;
    };
    // Must run before the moves below, or the places off to the side would be noted as the resting
    // places.
    record(TweenValueOption, tweenValueOptionStartX, true);
    record(TweenValueScoreInfo, tweenValueScoreInfoStartX, true);
    record(TweenValueCollectInfo, tweenValueCollectInfoStartX, true);
    record(TweenValueLevelInfo, tweenValueLevelInfoStartX, true);
    record(TweenValueMoveInfo, tweenValueMoveInfoStartY, false);
    tweenValueBoosterButtonStartX = -320;
    moveX(TweenValueOption, -41);
    moveX(TweenValueBoosterButton, 320);
    // The score group is pinned by its right edge, so 580 puts that edge 580 past the screen and
    // its left edge, 260 back, still 320 past.
    moveX(TweenValueScoreInfo, 580);
    moveX(TweenValueCollectInfo, 500);
    moveX(TweenValueLevelInfo, 720);
    if (engine::RectTransform* rt = TweenValueMoveInfo.Get()) rt->anchoredPosition.y = 510;
}

void InGameUIOrientationPortrait::ShowUITween() {
    using engine::Ease;
    namespace tw = engine::tween;
    if (GameMain* gm = GameMain::main.Get())
        if (engine::Camera* cam = gm->UIGameCamera.Get()) cam->SetEnabled(true);
    // Taken on the first run, so a later call can't note a group in mid-slide as its resting
    // place. The option button and booster bar come in here; the other groups are tweened on each
    // call.
    if (!isShowUITween) {
        isShowUITween = true;
        InitUITween();
        // With a tween still running on the option button, a second one would pull the same x
        // another way.
        if (engine::RectTransform* option = TweenValueOption.Get(); option && !optionButtonTweener.IsPlaying())
            optionButtonTweener =
                tw::AnchorPosX(*option, tweenValueOptionStartX, 0.6f, true).SetEase(Ease::OutBack).SetDelay(0.8f);
        if (engine::RectTransform* boosters = TweenValueBoosterButton.Get())
            tw::AnchorPosX(*boosters, tweenValueBoosterButtonStartX, 0.6f, true).SetEase(Ease::OutBack).SetDelay(0.8f);
    }
    auto slideX = [](const engine::Ref<engine::RectTransform>& r, float x) {
        if (engine::RectTransform* rt = r.Get()) tw::AnchorPosX(*rt, x, 0.6f, true).SetEase(Ease::OutQuart).SetDelay(0.8f);
    };
    slideX(TweenValueScoreInfo, tweenValueScoreInfoStartX);
    slideX(TweenValueCollectInfo, tweenValueCollectInfoStartX);
    slideX(TweenValueLevelInfo, tweenValueLevelInfoStartX);
    if (engine::RectTransform* rt = TweenValueMoveInfo.Get())
        tw::AnchorPosY(*rt, tweenValueMoveInfoStartY, 0.6f, true).SetEase(Ease::OutBack).SetDelay(0.9f);
    engine::Transform& self = transform();
    // Read before the jump to 1.3, or the tween would aim at 1.3 itself. The jump is made within
    // the tween's delay of 0.1, so the layout appears enlarged and shrinks to its own scale by 0.9
    // seconds, while the groups are sliding in.
    const engine::Vector3 scale = self.localScale();
    tw::Scale(self, scale, 0.8f).SetEase(Ease::OutQuad).SetDelay(0.1f);
    self.SetLocalScale({1.3f, 1.3f, scale.z});
}

}  // namespace game
