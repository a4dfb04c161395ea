#pragma once
// The in-level panel's state: the level, moves and goal counts it was given,
// where the goal icons stand (GamePanelView, which draws the panel, places
// them), the flight of bought moves, and the booster bar with its guide.
#include <array>
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

#include "engine/World.h"
#include "foundation/SpawnStringEffectType.h"
#include "level/CollectBlockType.h"
#include "data/BoosterType.h"
#include "level/MapData.h"

namespace game {

class Booster;
class InGameUIBoosterUsingGuide;

class CPanelGameUI : public engine::Component {
public:
    // The registered panel, else the first panel in the loaded scenes (then
    // kept); none outside the game scene. Never creates one.
    static CPanelGameUI* Instance();

    enum class GameCameraMaskingType { Marzipath = 0, Digging = 1 };
    // The game camera's mask over the area outside the board, shown while
    // the board scrolls (a sub-board change, a dig line).
    void EnableGameCameraMasking(GameCameraMaskingType type) {
        maskingShown = true;
        maskingType = type;
    }
    void DisableGameCameraMasking() { maskingShown = false; }
    bool maskingShown = false;
    GameCameraMaskingType maskingType = GameCameraMaskingType::Marzipath;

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
    Booster* FindBooster(BoosterType kind) const;

    // The level's start values: score, moves, star scores, goals and level.
    void Reset(int startScore, int moveCount, const std::array<int, 3>& starScores,
               const std::array<MapDataCollectBlock, MapData::MaxCollect>& goals, int levelId);
    void ShowUITween() { shown = true; }
    void HideUITween() { shown = false; }
    // The goal icon of a kind shows this count.
    void UpdateCollect(CollectBlockType type, int count) { collectShown[type] = count; }
    // Bought moves fly in from the panel's centre and are granted on landing;
    // a grant of exactly 5 or 3 also resumes play.
    void ThrowPurchasedMoves(int count);
    // A dig block's gift flies from `start` to the panel. Moves are granted
    // when it lands, as a gift and never as a continue, and not at all once
    // the level's result is decided (a gift broken in the festival).
    void ThrowPurchasedItemEffectForDigging(SpawnStringEffectType kind, int count, engine::Vector3 start);

    // Portrait panel layout (a scene value); the goal flights lead by more.
    bool IsOrientationPortrait = true;
    // Where a goal kind's icon stands in the effect camera's world: the
    // point set for the kind, else the goal group's point (the zero point
    // when nothing placed them).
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
    static constexpr float kMoveFlyTime = 0.5f;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine MoveFlyIn(int count);
    engine::Routine DigGiftFlyIn(SpawnStringEffectType kind, int count, engine::Vector3 start);
    static inline engine::Ref<CPanelGameUI> instance_;
    int boosterCountsListener_ = 0;
    engine::Ref<engine::GameObject> boosterBar_;
};

}  // namespace game
