#pragma once
// The UI manager: what player progress and start-up touch of the interface
// (the coin counter's hold, the loading hooks, whether the coin layer shows).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/ServerItemIndex.h"
#include "foundation/Listeners.h"
#include "foundation/Singletons.h"

namespace game {

struct GameCameraMask;

class UIManager : public MonoSingleton<UIManager> {
public:
    // While set, the coin counter keeps its text until the coin-fly effect lands.
    static inline bool holdOnUpdateCoin = false;

    // Loading indicators are not shown in this game: both hooks stay empty.
    void ShowLoading() {}
    void HideLoading() {}
    // The coin layer (counter and "+" button) is not drawn in this game; only
    // whether it shows is kept.
    void HideCoinCurrentMenuLayer() { coinLayerShown = false; }
    bool coinLayerShown = false;

    // The board masks built this run, one per kind (road, dig); a new one
    // of a kind replaces the old.
    std::array<std::shared_ptr<const GameCameraMask>, 2> spriteBGMaskPortrait;

    // The icon of each reward kind, at index kind - 1.
    std::vector<std::string> SpriteRewardItemType;
    // Empty for kind 0 (none) and for a kind the list has no icon for.
    std::string GetServerRewardItemTypeSprite(ServerItemIndex itemIndex) const {
        const int at = static_cast<int>(itemIndex) - 1;
        if (at < 0 || at >= static_cast<int>(SpriteRewardItemType.size())) return {};
        return SpriteRewardItemType[static_cast<size_t>(at)];
    }

    // A booster being aimed gives up; level end raises it on a win and a loss.
    static inline Listeners<> eventCancelBooster;
    static void CancelBooster() {
        if (!eventCancelBooster.Empty()) eventCancelBooster.Notify();
    }

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
