#pragma once
// The visible parts of the in-level panel: level, score with its star
// gauges, moves, goal icons and the booster column. The panel forwards to
// the layout; the portrait layout adds the board anchors and the top and
// bottom groups.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "level/CollectBlockType.h"
#include "level/MapData.h"

namespace game {

class Booster;
class CPanelGameUI;
class InGameUICollectBlock;

class InGameUIOrientationVariable : public engine::Component {
public:
    engine::Ref<engine::GameObject> boosterRoot;
    std::vector<engine::Ref<Booster>> boosterUI;  // bar order
    std::map<CollectBlockType, engine::Ref<InGameUICollectBlock>> dicCollectObjs;
    engine::Ref<engine::GameObject> ObjCollectParent;
    std::string CollectTemplate;  // the goal icon's template name
    engine::Ref<engine::Text> TextLevel;
    engine::Ref<engine::Text> TextMoveCount;
    engine::Ref<engine::Text> TextScore;
    float textTweenTime = 1.2f;
    float throwEffectTime = 1.5f;
    engine::Ref<engine::GameObject> throwingTarget;
    bool isShowUITween = false;
    engine::Ref<engine::RectTransform> TweenValueBoosterButton;
    float tweenValueBoosterButtonStartX = -320;
    engine::Ref<engine::RectTransform> TweenValueOption;
    float tweenValueOptionStartX = 0;
    std::array<engine::Ref<engine::Slider>, 3> starGauges;
    std::array<engine::Ref<engine::GameObject>, 3> FullStarEffects;
    bool enableCreateCollectEffect = true;
    // The star score range of each gauge and whether its star is lit.
    std::array<float, 3> starMin{};
    std::array<float, 3> starMax{};
    std::array<bool, 3> starLit{};

    // Builds one booster button per enabled booster under boosterRoot.
    void BuildBoosterButtons();
    virtual void InitUITween() {}
    virtual void ShowUITween() {}
    virtual void HideUITween();
    // Level text, star gauges and the goal icons of a level start.
    virtual void Reset(int levelId, const std::array<int, 3>& starScores,
                       const std::array<MapDataCollectBlock, MapData::MaxCollect>& goals);
    // Gauges show the score; a star lights (once) when the score reaches it.
    void UpdateStarPoint(int score);
    engine::Tween optionButtonTweener;

protected:
    void OnStart() override { BuildBoosterButtons(); }
    bool WantsUpdate() const override { return false; }
    void BuildGoalIcons(const std::array<MapDataCollectBlock, MapData::MaxCollect>& goals);
    // Every icon copy of the last set-up, blank ones too, so none outlives its level.
    std::vector<engine::Ref<engine::GameObject>> collectCopies_;
};

class InGameUIOrientationPortrait : public InGameUIOrientationVariable {
public:
    engine::Ref<engine::GameObject> AnchorBoardPositionTop;
    engine::Ref<engine::GameObject> AnchorBoardPositionBottom;
    engine::Ref<engine::GameObject> PositionTopInfo;
    engine::Ref<engine::RectTransform> panelBottom;
    engine::Ref<engine::GameObject> buttonItem;
    bool isShowButtonItem = false;
    engine::Ref<engine::RectTransform> TweenValueScoreInfo;
    engine::Ref<engine::RectTransform> TweenValueCollectInfo;
    engine::Ref<engine::RectTransform> TweenValueLevelInfo;
    engine::Ref<engine::RectTransform> TweenValueMoveInfo;
    float tweenValueScoreInfoStartX = 0;
    float tweenValueCollectInfoStartX = 0;
    float tweenValueLevelInfoStartX = 0;
    float tweenValueMoveInfoStartY = 0;

    void InitUITween() override;
    void ShowUITween() override;

    // The layout as the game scene holds it, made in code under the panel's
    // object and wired to the panel: the panel canvas with its parts, the
    // goal icon template, the booster guide and the board mask layer. It
    // replaces a booster bar the panel built without a layout.
    static InGameUIOrientationPortrait* Build(CPanelGameUI& panel);
    static constexpr const char* kCollectTemplate = "InGameUICollectBlock";

protected:
    void OnStart() override;
};

}  // namespace game
