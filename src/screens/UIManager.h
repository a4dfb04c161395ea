#pragma once
// The UI manager: what every screen shares. The back key's routing, the
// coin layer (counter and "+" button, drawn by a camera of its own), the
// coin-fly effect that carries won coins into the counter, the play-period
// bookkeeping of pause, resume and quit, the start routine, a few shared
// sprites and the booster-cancel event.
//
// UI input is held off through UIInputHold: input is off while any hold
// lives (a scene change, a coin flight) and comes back when the last one
// goes, as it was before the first. The back key is ignored meanwhile.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/ServerItemIndex.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/Listeners.h"
#include "foundation/Singletons.h"
#include "screens/SceneType.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

struct GameCameraMask;
class MarketVersionChecker;
class UIModalLoading;

// One hold on the UI input; released once, by Release or when it goes.
class UIInputHold {
public:
    UIInputHold() = default;
    UIInputHold(UIInputHold&& o) noexcept : held_(std::exchange(o.held_, false)) {}
    UIInputHold& operator=(UIInputHold&& o) noexcept;
    UIInputHold(const UIInputHold&) = delete;
    UIInputHold& operator=(const UIInputHold&) = delete;
    ~UIInputHold() { Release(); }
    void Release();
    bool held() const { return held_; }

private:
    friend class UIManager;
    explicit UIInputHold(bool held) : held_(held) {}
    bool held_ = false;
};

class UIManager : public MonoSingleton<UIManager> {
public:
    // What the back key does in a state (the routing table).
    enum class BackKeyAction { None, ClosePopup, QuitApp, ExitLevel };
    struct BackKeyState {
        bool modalLoading = false;
        bool inputHeld = false;
        bool popupOpen = false;
        bool popupDisablesBackKey = false;
        bool loadingScene = false;
        SceneType scene = SceneType::None;
        bool hasLevel = false;
        bool bonusTime = false;
        bool outOfGame = false;
    };
    static BackKeyAction RouteBackKey(const BackKeyState& state);
    // The state now, read from the popup stack, the scene flow and level play.
    BackKeyState CurrentBackKeyState() const;
    // Routes one back key press (Escape in the window) and does what it says.
    BackKeyAction OnBackKey();

    static UIInputHold HoldInput();
    static bool IsInputHeld();

    engine::Ref<UIModalLoading> modalLoading;
    // Draws the coin layer; its parent object is the coin layer's root.
    engine::Ref<engine::Camera> CoinCurrencyCamera;
    engine::Ref<engine::Button> ButtonAddCoin;
    // The board masks built this run, one per kind (road, dig); a new one
    // of a kind replaces the old.
    std::array<std::shared_ptr<const GameCameraMask>, 2> spriteBGMaskPortrait;
    // While set, the back key is ignored.
    bool IsModalLoading = false;
    // Icon of each reward kind, index = ServerItemIndex - 1.
    std::vector<std::string> SpriteRewardItemType;
    std::string FontDefault = "DejaVuSans";
    engine::Ref<engine::GameObject> ObjDoubleShopCoinAlarm;
    bool IsAppPause = false;
    // The device's advertising identifier: asked for in the creation step,
    // empty until the device answers (and for good on a device without one).
    static inline std::string AdvertisingID;
    bool IsInit = false;
    std::string GetCoinEffect1Template = "GetCoinEffectLight";
    std::string GetCoinEffect2Template = "GetCoinEffectCoin";
    std::string GetCoinEffect3Template = "GetCoinEffectBurst";
    // While set, the coin counter keeps its text until the coin-fly effect lands.
    static inline bool holdOnUpdateCoin = false;
    engine::DateTime appPauseLastTime;
    std::string sprLock = "UI/Lock";
    engine::Ref<engine::GameObject> panelPromotion;
    // The store version check made by the start routine.
    engine::Ref<MarketVersionChecker> VersionChecker;

    // A booster being aimed gives up; level end raises it on a win and a loss.
    static inline Listeners<> eventCancelBooster;
    static void CancelBooster() {
        if (!eventCancelBooster.Empty()) eventCancelBooster.Notify();
    }

    // getCoin 0 calls callBack at once; otherwise the coins fly from the
    // source (offset under parentTransform) into the counter, and callBack
    // runs when the effect ends.
    void ShowGetCoinEffect(engine::Transform* parentTransform, engine::Vector2 offset,
                           std::function<void()> callBack, int getCoin);
    // Coins that fly for an amount: 1 below 10, else a tenth, at most 10.
    static int CoinFlightCount(int getCoin);
    // The coin layer shows, above the windows or below them; after a start
    // from the editor it stays hidden.
    void SetCoinCurrencyMenuLayer(bool isPopupOverLayer);
    void HideCoinCurrentMenuLayer();
    bool IsCoinLayerShown() const;
    // The "+" button of the coin layer: opens the coin shop unless one is on top.
    void OnPopupShopCoin(engine::Button* addButton);
    void OffPopupShopCoin();
    void ShowDoubleShopCoinAlarm(bool show);
    std::string GetServerRewardItemTypeSprite(ServerItemIndex itemIndex) const;
    // Loading indicators are not shown in this game: both hooks stay empty.
    void ShowLoading() {}
    void HideLoading() {}
    static bool IsNotchScreen() { return false; }
    // The local-push bridge deletes nothing in this game.
    void RegisterLocalNotification() {}
    // A new object with a store version checker, kept in VersionChecker and
    // started; it may ask for the update banner.
    void UpdateStoreVersionCheck();
    // The start routine has run to its end (the promotion roll included).
    bool StartRoutineDone() const { return startDone_; }

    // The coin layer (camera, counter, "+" button) and the coin-fly
    // templates, kept across scene changes.
    static UIManager* Build(engine::World& world);
    static void RegisterTemplates();

    // Sorting of the coin layer below and above the windows.
    static constexpr int kCoinLayerBelowPopups = 1;
    static constexpr int kCoinLayerAbovePopups = 13;
    // The object layer the coin camera draws.
    static constexpr int kCoinObjectLayer = 30;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    engine::Routine StartRoutine_();
    engine::Routine IEShowBanner();
    engine::Routine CoinEffect(engine::Ref<engine::Transform> parent, engine::Vector2 offset,
                               std::function<void()> callBack, int getCoin);
    engine::Routine FlyOneCoin(engine::Ref<engine::Transform> parent, engine::Vector2 offset);
    engine::GameObject* CoinLayerRoot() const;
    engine::Canvas* CoinCanvas() const;

    bool startDone_ = false;
};

}  // namespace game
