#pragma once
// The in-level panel: level, score with its three star gauges, moves, goal
// icons, the booster bar with its guide, the option button and the board
// mask. It shows what the level controller tells it; only its star gauges
// write back (GameMain::StarPoint). Its visible parts belong to a layout
// (varPortrait), to which most operations forward; without a layout (the
// headless game) the panel keeps the values alone.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/BoosterType.h"
#include "data/ItemEarnedBy.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RawImage.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "foundation/SpawnStringEffectType.h"
#include "level/CollectBlockType.h"
#include "level/MapData.h"
#include "play/CPanel.h"

namespace game {

class Booster;
class InGameUIBoosterUsingGuide;
class InGameUIOrientationPortrait;

// Which screen pixels a board mask leaves open: columns left..right and rows
// bottom..top (row 0 at the bottom, bounds included) of a width x height
// alpha texture, transparent inside, opaque elsewhere.
struct GameCameraMask {
    int width = 0;
    int height = 0;
    int left = 0;
    int bottom = 0;
    int right = -1;
    int top = -1;
    bool Open(int x, int y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

class CPanelGameUI : public CPanel {
public:
    // The registered panel, else the first panel in the loaded scenes (then
    // kept); none outside the game scene. Never creates one.
    static CPanelGameUI* Instance();
    static constexpr float MaskBoardOffsetValue = 312;

    // The resource of a goal token's icon; empty for a token the collect
    // table does not know (so no path is built from level text).
    static std::string GetCollectIconNormalBlockName(const std::string& token);

    enum class GameCameraMaskingType { Marzipath = 0, Digging = 1 };
    // The mask over the area outside the board, shown while the board
    // scrolls (a sub-board change, a dig line).
    void EnableGameCameraMasking(GameCameraMaskingType type);
    void DisableGameCameraMasking();
    // Builds the mask of a kind and holds it (per kind) for the rest of the run.
    std::shared_ptr<const GameCameraMask> InitGameCameraMasking(GameCameraMaskingType type);
    bool maskingShown = false;
    GameCameraMaskingType maskingType = GameCameraMaskingType::Marzipath;
    std::shared_ptr<const GameCameraMask> shownMask;  // what ImageBGMask shows
    engine::Ref<engine::GameObject> ObjBGMask;
    engine::Ref<engine::Image> ImageBGMask;
    engine::Ref<engine::Image> ImageGameMaskBG;
    engine::Ref<engine::Image> ImageGameBG;
    engine::Ref<engine::CanvasScaler> BGMaskCanvasScaler;
    engine::Ref<engine::CanvasScaler> BGCanvasScaler;
    engine::Ref<engine::GameObject> TestVersionWatermark;
    // The mask's pixels as the screen shows them: opaque (in the game
    // background's colour) outside the open rectangle, clear inside.
    engine::Ref<engine::RawImage> ImageBGMaskPixels;

    // Redraws the count texts of the booster buttons from the player's counts.
    void UpdateTextBoosterCount();

    // The booster bar: a booster is being aimed or resolving.
    bool isPlayingBoosterItem = false;
    engine::Ref<InGameUIBoosterUsingGuide> boosterGuide;
    InGameUIBoosterUsingGuide* BoosterGuide() const;
    // The bar's boosters in bar order.
    std::vector<engine::Ref<Booster>> boosters;
    // Builds the bar (one button per enabled booster) and its guide under
    // root, replacing a bar built before; buttons stand `pitch` apart.
    void BuildBoosterBar(engine::Transform& root, float pitch = 140);
    // Removes the bar BuildBoosterBar made (a layout builds its own).
    void RemoveBoosterBar();
    Booster* FindBooster(BoosterType kind) const;

    engine::Ref<InGameUIOrientationPortrait> varPortrait;
    InGameUIOrientationPortrait* Layout() const;
    // Where a part of the panel stands in the panel camera's world: a
    // widget under a canvas at the centre of its rectangle on screen, any
    // other object at its own position.
    static engine::Vector3 PanelPoint(const engine::GameObject& obj);

    // The level's start values: score, moves, star scores, goals and level.
    void Reset(int startScore, int moveCount, const std::array<int, 3>& starScores,
               const std::array<MapDataCollectBlock, MapData::MaxCollect>& goals, int levelId);
    // Counts the shown score up to `score` over 0.25 s of game time, from the
    // value shown now.
    void SetTargetScore(int score);
    void SetMoveCount(int moves);
    int currentScore() const { return currentScore_; }
    void SetCurrentScore(int score);
    int currentMoveCount() const { return movesShown; }
    int targetScore = 0;
    int oldScore = 0;
    float lerpScoreTimeDuration = 0;

    void ShowUITween();
    void HideUITween();
    engine::Ref<engine::GameObject> optionButton;

    // Where the board's centre goes: between the layout's board anchors,
    // through the panel camera into the main camera's world, 30 units up.
    engine::Vector3 GetBoardPosition() const;

    // The goal icon of a kind shows this count.
    void UpdateCollect(CollectBlockType type, int count);
    // Flights that carry bought or rewarded items to the panel and grant
    // them on landing (2 s). Moves resume play (a grant of 5 or 3) only
    // while a continue is pending. A paid grant is never lost: leaving the
    // level or losing the panel mid-flight grants it at once.
    void ThrowPurchasedItemEffect(SpawnStringEffectType kind, int count);
    void ThrowPurchasedItemEffectForDigging(SpawnStringEffectType kind, int count, engine::Vector3 start);
    void ThrowPurchasedBoosterItemEffect(SpawnStringEffectType kind, BoosterType booster, int count,
                                         ItemEarnedBy earnedBy);
    static constexpr float kMoveFlyTime = 2.0f;

    // Portrait panel layout (a scene value); the goal flights lead by more.
    bool IsOrientationPortrait = true;
    // Where a goal kind's icon stands in the world. With a layout: the icon
    // image (the zero point once the icon is destroyed), else the goal
    // group. Without one: the point set for the kind, else the group's.
    engine::Vector3 GetCollectObjectPosition(CollectBlockType type) const;
    // The same, through the panel camera into the effect camera's world.
    engine::Vector3 GetCollectObjectGameCameraPosition(CollectBlockType type) const;
    void SetCollectObjectGameCameraPosition(CollectBlockType type, engine::Vector3 position) {
        collectIconPosition[type] = position;
    }
    engine::Vector3 collectGroupPosition{};

    // What the panel shows.
    int levelShown = 0;
    int movesShown = 0;
    bool shown = false;
    std::map<CollectBlockType, int> collectShown;
    std::map<CollectBlockType, engine::Vector3> collectIconPosition;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void PanelStep() override;

private:
    struct Flight;
    void ThrowItem(SpawnStringEffectType kind, engine::GameObject* target, int count, ItemEarnedBy earnedBy,
                   engine::Vector3 start, bool gift, BoosterType booster);
    engine::Routine FlyItem(std::shared_ptr<Flight> flight);
    static void Grant(Flight& flight);
    void GrantPendingFlights();
    void ShowMaskPixels(const std::shared_ptr<const GameCameraMask>& mask);
    static inline engine::Ref<CPanelGameUI> instance_;
    int boosterCountsListener_ = 0;
    int currentScore_ = 0;
    float collectEffectCooldown_ = 0;
    engine::Ref<engine::GameObject> boosterBar_;
    std::vector<std::shared_ptr<Flight>> flights_;
    std::shared_ptr<const GameCameraMask> maskPixelsOf_;  // the mask ImageBGMaskPixels was filled from
};

}  // namespace game
