/*
 * Holds the interface state shared by the scenes: a counted lock on input, the back key's routing,
 * the coin layer with its flying coins, and the steps at start, pause and quit. Build makes the
 * manager and the coin layer under one host that survives scene changes. The coin layer is reached
 * through its camera, whose parent is the layer's root. The coin effect joins these parts: it
 * holds input and raises the layer, and after the last coin it undoes both before calling back.
 */
#include "screens/UIManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/DataManager.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/UIInput.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "screens/PopupManager.h"
#include "screens/SceneControlManager.h"
#include "screens/UiBuild.h"
#include "screens/UpdateCoin.h"
#include "sdk/DeviceAdvertising.h"
#include "services/AppEventManager.h"
#include "services/MarketVersionChecker.h"

namespace game {
namespace {

// Holds alive and whether input was on before the first of them.
int gHolds = 0;
bool gInputWasOn = true;

// Where a flying coin lands, relative to the coin button.
constexpr engine::Vector3 kCoinTarget{-108, 4, 0};
constexpr float kLightTime = 0.817f;
constexpr float kCoinInterval = 0.2f;
constexpr float kAfterLastCoin = 1.0f;

// The position is relative to the parent. Null comes back when the template gives no object, so
// callers have to test the result or keep it in a Ref.
engine::GameObject* MakeUnder(engine::World& world, const std::string& templateName, engine::Transform* parent,
                              engine::Vector3 local) {
    engine::GameObject* obj = world.Instantiate(templateName, parent);
    if (obj) obj->transform().SetLocalPosition(local);
    return obj;
}

}  // namespace

// The hold already owned is released before the other is taken over, and the source is left empty,
// so each hold is counted down once. Moving a hold onto itself changes nothing.
UIInputHold& UIInputHold::operator=(UIInputHold&& o) noexcept {
    if (this != &o) {
        Release();
        held_ = std::exchange(o.held_, false);
    }
    return *this;
}

void UIInputHold::Release() {
    // A second call on the same hold does nothing, which keeps the count from falling twice.
    if (!held_) return;
    held_ = false;
    // Only the last release touches the input, and it leaves input off if it was off before the
    // first hold.
    if (--gHolds == 0 && gInputWasOn) engine::UIInput::SetEnabled(true);
}

// Holds may overlap and end in any order. If a second one begins during the first, it only raises
// the count; the earlier input state is read just once, because by then input is already off.
UIInputHold UIManager::HoldInput() {
    if (gHolds++ == 0) {
        gInputWasOn = engine::UIInput::Enabled();
        engine::UIInput::SetEnabled(false);
    }
    return UIInputHold(true);
}

bool UIManager::IsInputHeld() { return gHolds > 0; }

// The order of the tests is the rule. A modal loading or held input blocks everything; then an
// open popup takes the key, even while a scene loads; only after that does the scene decide. In a
// level the key leaves it only outside bonus time and while the game is not over with outOfGame
// set.
UIManager::BackKeyAction UIManager::RouteBackKey(const BackKeyState& s) {
    if (s.modalLoading || s.inputHeld) return BackKeyAction::None;
    if (s.popupOpen) return s.popupDisablesBackKey ? BackKeyAction::None : BackKeyAction::ClosePopup;
    if (s.loadingScene) return BackKeyAction::None;
    if (s.scene == SceneType::Lobby) return BackKeyAction::QuitApp;
    if (s.scene == SceneType::Game && s.hasLevel && !s.bonusTime && !s.outOfGame) return BackKeyAction::ExitLevel;
    return BackKeyAction::None;
}

// Takes a snapshot for RouteBackKey, so the routing itself needs no managers. A missing scene
// manager or level leaves its fields at their defaults.
UIManager::BackKeyState UIManager::CurrentBackKeyState() const {
    BackKeyState s;
    s.modalLoading = IsModalLoading;
    s.inputHeld = IsInputHeld();
    PopupManager* popups = PopupManager::HasInstance() ? PopupManager::Instance() : nullptr;
    s.popupOpen = popups && popups->IsOpen();
    const Popup* top = s.popupOpen ? popups->Top() : nullptr;
    s.popupDisablesBackKey = top && top->DisableBackKey;
    if (const SceneControlManager* scenes = SceneControlManager::HasInstance() ? SceneControlManager::Instance() : nullptr) {
        s.loadingScene = scenes->IsLoadingScene;
        s.scene = scenes->CurrentSceneType;
    }
    if (const GameMain* gm = GameMain::main.Get()) {
        s.hasLevel = true;
        s.bonusTime = gm->isBonusTime;
        s.outOfGame = gm->outOfGame;
    }
    return s;
}

// Returns the action chosen, including None when the key was ignored.
UIManager::BackKeyAction UIManager::OnBackKey() {
    const BackKeyAction action = RouteBackKey(CurrentBackKeyState());
    switch (action) {
        case BackKeyAction::ClosePopup:
            PopupManager::Instance()->OnBackKey();  // the top window's close
            break;
        case BackKeyAction::QuitApp: world().RequestQuit(); break;
        case BackKeyAction::ExitLevel:
            // The level gets the key through its own handler, which has the last word on it.
            if (GameMain* gm = GameMain::main.Get()) gm->OnBackKey();
            break;
        case BackKeyAction::None: break;
    }
    return action;
}

// On the press, as a chosen booster's cancel reads it: routed on the release,
// the same press would open the leave window a frame after it gave the
// booster up. The manager updates before any scene's objects, so a booster
// still chosen makes level play refuse the key.
void UIManager::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) OnBackKey();
}

// --- Coin layer -------------------------------------------------------------

void UIManager::RegisterTemplates() {
    // Returns the builder for one template. Its objects go on the coin layer because the coin
    // camera draws no other. The sprite name is captured as a pointer, so it has to be a literal
    // or live as long as the template.
    auto coinSprite = [](const char* sprite) {
        return [sprite](engine::GameObject& obj) {
            obj.SetLayer(kCoinObjectLayer);
            obj.AddComponent<engine::SpriteRenderer>()->sprite = sprite;
        };
    };
    engine::Templates::Register("GetCoinEffectLight", coinSprite("UI/CoinLight"));
    engine::Templates::Register("GetCoinEffectCoin", coinSprite("UI/Coin"));
    engine::Templates::Register("GetCoinEffectBurst", coinSprite("UI/CoinBurst"));
}

UIManager* UIManager::Build(engine::World& world) {
    // The templates are registered first, so the coin effect can use them as soon as a manager
    // exists.
    RegisterTemplates();
    engine::GameObject* host = world.CreateObject("UIManager");
    world.DontDestroyOnLoad(host);
    // The layer is a child of the host rather than the host itself, so hiding it does not switch
    // off the manager and its routines.
    engine::GameObject* layer = world.CreateObject("CoinCurrencyLayer", &host->transform());
    engine::GameObject* cameraObj = world.CreateObject("CoinCurrencyCamera", &layer->transform());
    cameraObj->transform().SetPosition({0, 0, -10});
    auto* camera = cameraObj->AddComponent<engine::Camera>();
    camera->depth = kCoinLayerBelowPopups;
    camera->clearFlags = engine::Camera::ClearFlags::Depth;
    // The mask has a single bit, so this camera sees kCoinObjectLayer and nothing else.
    camera->cullingMask = 1u << kCoinObjectLayer;
    engine::Canvas* canvas = ui::MakeCanvas(world, "CoinCurrencyCanvas", kCoinLayerBelowPopups, &layer->transform());
    engine::Transform& top = canvas->transform();
    ui::MakePanel(top, "CoinPanel", {0.5f, 1}, {0, -40}, {260, 56}, engine::Color{0.1f, 0.08f, 0.16f, 0.85f});
    engine::Text* count = ui::MakeText(top, "TextCoin", "0", 30, engine::TextAnchor::MiddleCenter, {0.5f, 1},
                                       {-20, -40}, {180, 50});
    count->gameObject().AddComponent<UpdateCoin>();
    UIManager* manager = host->AddComponent<UIManager>();
    engine::Button* plus = ui::MakeButton(top, "ButtonAddCoin", "+", {0.5f, 1}, {100, -40}, {48, 48},
                                          engine::Color{0.95f, 0.75f, 0.2f, 1}, {});
    // The handler is added after the button is made because it passes on the button itself, which
    // does not exist while MakeButton is being called.
    plus->onClick.AddListener([self = engine::Ref<UIManager>(manager), button = engine::Ref<engine::Button>(plus)] {
        if (UIManager* ui = self.Get()) ui->OnPopupShopCoin(button.Get());
    });
    manager->CoinCurrencyCamera = camera;
    return manager;
}

// The root is found as the parent of the coin camera, so the camera has to stay a direct child of
// the layer. Null without a camera or a parent.
engine::GameObject* UIManager::CoinLayerRoot() const {
    const engine::Camera* camera = CoinCurrencyCamera.Get();
    engine::Transform* parent = camera ? camera->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

engine::Canvas* UIManager::CoinCanvas() const {
    engine::GameObject* root = CoinLayerRoot();
    return root ? root->GetComponentInChildren<engine::Canvas>(true) : nullptr;
}

// Shows the layer if it was hidden and places it above or below the popups. Coming from the map
// tool, it leaves the layer as it is.
void UIManager::SetCoinCurrencyMenuLayer(bool isPopupOverLayer) {
    const SceneControlManager* scenes = SceneControlManager::HasInstance() ? SceneControlManager::Instance() : nullptr;
    if (scenes && scenes->OldSceneType == SceneType::MapTool) return;
    engine::GameObject* root = CoinLayerRoot();
    if (!root) return;
    if (!root->activeSelf()) root->SetActive(true);
    const int order = isPopupOverLayer ? kCoinLayerAbovePopups : kCoinLayerBelowPopups;
    // The camera depth and the canvas order get the same value, so the flying coins and the coin
    // panel change sides of the popups together.
    CoinCurrencyCamera->depth = static_cast<float>(order);
    if (engine::Canvas* canvas = CoinCanvas()) canvas->sortingOrder = order;
}

void UIManager::HideCoinCurrentMenuLayer() {
    if (engine::GameObject* root = CoinLayerRoot()) root->SetActive(false);
}

bool UIManager::IsCoinLayerShown() const {
    const engine::GameObject* root = CoinLayerRoot();
    return root && root->activeSelf();
}

void UIManager::OnPopupShopCoin(engine::Button* addButton) {
    SoundSFX::Play(SFXIndex::ButtonClick);
    PopupManager* popups = PopupManager::Instance();
    const PopupType top = popups->TopKind();
    // With a coin shop already on top the press ends here, so a second one is not stacked over it.
    if (top == PopupType::PopupShopCoin || top == PopupType::PopupCoinDoubleShop) return;
    AppEventManager::m_TempBox.adAccessedBy = 0;
    popups->OpenPopupShopCoin();
    if (Popup* shop = popups->Top())
        shop->eventClose = [self = engine::Ref<UIManager>(this)] {
            if (UIManager* ui = self.Get()) ui->OffPopupShopCoin();
        };
    // The button is remembered so that OffPopupShopCoin can enable it again; until then it takes
    // no further presses.
    ButtonAddCoin = addButton;
    if (addButton) addButton->interactable = false;
}

void UIManager::OffPopupShopCoin() {
    if (engine::Button* button = ButtonAddCoin.Get()) button->interactable = true;
}

void UIManager::ShowDoubleShopCoinAlarm(bool show) {
    if (engine::GameObject* alarm = ObjDoubleShopCoinAlarm.Get()) alarm->SetActive(show);
}

// Reward kinds count from 1 and the sprite list from 0, so kind 1 reads entry 0. A kind outside
// the list is logged and gives an empty name.
std::string UIManager::GetServerRewardItemTypeSprite(ServerItemIndex itemIndex) const {
    const int index = static_cast<int>(itemIndex) - 1;
    if (index < 0 || index >= static_cast<int>(SpriteRewardItemType.size())) {
        engine::Log::Error("FennickGame UIManager GetServerRewardItemTypeSprite: no sprite for reward kind " +
                           std::to_string(static_cast<int>(itemIndex)));
        return {};
    }
    return SpriteRewardItemType[static_cast<size_t>(index)];
}

// --- Coin-fly effect ----------------------------------------------------------

int UIManager::CoinFlightCount(int getCoin) { return getCoin < 10 ? 1 : std::min(getCoin / 10, 10); }

void UIManager::ShowGetCoinEffect(engine::Transform* parentTransform, engine::Vector2 offset,
                                  std::function<void()> callBack, int getCoin) {
    // With nothing to show, the callback runs at once, and neither the input nor the coin layer is
    // touched.
    if (getCoin == 0) {
        if (callBack) callBack();
        return;
    }
    StartRoutine(CoinEffect(parentTransform, offset, std::move(callBack), getCoin));
}

engine::Routine UIManager::CoinEffect(engine::Ref<engine::Transform> parent, engine::Vector2 offset,
                                      std::function<void()> callBack, int getCoin) {
    UIInputHold input = HoldInput();
    SetCoinCurrencyMenuLayer(true);
    const int flights = CoinFlightCount(getCoin);
    engine::Ref<engine::GameObject> light =
        MakeUnder(world(), GetCoinEffect1Template, parent.Get(), {offset.x, offset.y, 0});
    co_await engine::WaitSeconds(kLightTime);
    for (int i = 0; i < flights; ++i) {
        // The flight is started and not awaited. It lasts about a second while the next coin
        // leaves after 0.2, so several coins are in the air together.
        StartRoutine(FlyOneCoin(parent, offset));
        co_await engine::WaitSeconds(kCoinInterval);
    }
    if (engine::GameObject* obj = light.Get()) world().Destroy(obj);
    // The last coin left one interval earlier, so it has about 1.2 seconds in all for its flight
    // of one second and lands before the callback.
    co_await engine::WaitSeconds(kAfterLastCoin);
    // Input and the layer are put back before the callback, so a window it opens can take presses
    // and set the layer for itself.
    input.Release();
    SetCoinCurrencyMenuLayer(false);
    if (callBack) callBack();
}

// Moves one coin from the effect's spot to the coin button, then shows a burst there for half a
// second. The coin is kept as a Ref across the frames, since its object may be destroyed in
// flight.
engine::Routine UIManager::FlyOneCoin(engine::Ref<engine::Transform> parent, engine::Vector2 offset) {
    engine::GameObject* layer = CoinLayerRoot();
    engine::Button* coinButton = layer ? layer->GetComponentInChildren<engine::Button>(true) : nullptr;
    engine::GameObject* coin = MakeUnder(world(), GetCoinEffect2Template, parent.Get(), {offset.x, offset.y, 0});
    // Without a coin or a button to fly to there is no flight, and a coin already made is removed.
    if (!coin || !coinButton) {
        if (coin) world().Destroy(coin);
        co_return;
    }
    // The coin keeps its spot on the screen as it moves into the coin layer.
    const engine::Camera* from = engine::Camera::Main();
    const engine::Camera* to = CoinCurrencyCamera.Get();
    // The position is converted from the main camera's view to the coin camera's. If either is
    // missing, the coin keeps its plain world position.
    const engine::Vector3 seen = from && to ? engine::Camera::OtherCameraWorld(*from, *to, coin->transform().position())
                                            : coin->transform().position();
    coin->transform().SetParent(&coinButton->transform());
    coin->transform().SetPosition(seen);
    engine::Ref<engine::GameObject> coinRef = coin;
    engine::Ref<engine::Transform> button = &coinButton->transform();
    SoundSFX::Play(SFXIndex::GetCoinStart);
    // Read only after the coin has its new parent and place, so the whole curve is in the button's
    // own space, like kCoinTarget.
    const engine::Vector3 start = coin->transform().localPosition();
    // The control point has the target's x and lies 50 below the start: a start at (-300, -400)
    // gives (-108, -450).
    const engine::Vector3 control{kCoinTarget.x, start.y - 50, 0};
    // The curve's parameter grows by the frame's seconds, so the flight takes one second of game
    // time at any frame rate.
    for (float t = 0; t < 1; t += engine::Time::DeltaTime()) {
        engine::GameObject* c = coinRef.Get();
        if (!c) co_return;
        c->transform().SetLocalPosition(Utils::Bezier(t, start, control, kCoinTarget));
        co_await engine::NextFrame();
    }
    if (engine::GameObject* c = coinRef.Get()) world().Destroy(c);
    SoundSFX::Play(SFXIndex::GetCoinEnd);
    engine::Ref<engine::GameObject> burst =
        MakeUnder(world(), GetCoinEffect3Template, button.Get(), {kCoinTarget.x, kCoinTarget.y, -2});
    // Cleared by each coin that lands, so the first landing already ends the hold.
    holdOnUpdateCoin = false;
    co_await engine::WaitSeconds(0.5f);
    if (engine::GameObject* b = burst.Get()) world().Destroy(b);
}

// --- Start, pause, resume and quit -------------------------------------------

void UIManager::OnCreate() {
    MonoSingleton::OnCreate();
    appPauseLastTime = engine::Clock::Current().Now();
    // The answer comes on a later frame, on the main thread; it needs no
    // manager, so a manager gone by then loses nothing.
    sdk::DeviceAdvertising::Instance().Request([](const sdk::AdvertisingAnswer& answer) {
        if (answer.id.empty())
            engine::Log::Info("FennickGame UIManager: no advertising id: " + answer.error);
        AdvertisingID = answer.id;
    });
}

void UIManager::OnStart() { StartRoutine(StartRoutine_()); }

engine::Routine UIManager::StartRoutine_() {
    // Set before the first wait, because OnPause ignores pauses until then.
    IsInit = true;
    ShowDoubleShopCoinAlarm(PlayerDataManager::HasInstance() && PlayerDataManager::Instance()->EnabledDoubleShopCoin);
    co_await engine::WaitSeconds(1);
    UpdateStoreVersionCheck();  // the local-push bridge before it has nothing to set up
    // Awaited, so startDone_ turns true only when the promotion has been decided, also on a first
    // run where it ends early.
    co_await IEShowBanner();
    startDone_ = true;
}

void UIManager::UpdateStoreVersionCheck() {
    engine::GameObject* host = world().CreateObject("MarketVersionChecker");
    world().DontDestroyOnLoad(host);  // it outlives the scene it started in
    MarketVersionChecker* checker = host->AddComponent<MarketVersionChecker>();
    VersionChecker = checker;
    checker->Initialize();
}

// Decides once per start whether the promotion panel appears. The first wait is unscaled, so a
// changed time scale does not stretch it.
engine::Routine UIManager::IEShowBanner() {
    co_await engine::WaitUnscaled(0.3f);
    if (DataManager::IsFirstTimePlay()) {
        engine::Log::Info("First Time Play");
        DataManager::SetIsFirstTimePlay(false);
        co_return;  // the first run never shows the promotion
    }
    co_await engine::WaitSeconds(0.5f);
    co_await engine::WaitSeconds(0.2f);
    engine::Random& random = engine::Random::Global();
    // Two separate draws must both succeed, and the second is made only after the first has. If
    // draws are even between 0 and 1, settings of 0.5 and 0.4 show the panel about once in five
    // starts.
    if (random.Value() < DataManager::PercentShowStart() && random.Value() <= DataManager::PercentShowCross())
        if (engine::GameObject* panel = panelPromotion.Get()) panel->SetActive(true);
}

void UIManager::OnPause(bool paused) {
    if (!IsInit) return;
    engine::Clock& clock = engine::Clock::Current();
    if (paused) {
        AppEventManager::m_TempBox.remotePushAs = AppEventTempBox::SessionStartedAs::Resumed;
        // The time is stored in UTC, and the resume reads UTC as well, so a change of time zone
        // while away does not alter the length.
        appPauseLastTime = clock.UtcNow();
        IsAppPause = true;
        RegisterLocalNotification();
        return;
    }
    // A resume with no pause recorded before it is ignored, as there is no absence to measure.
    if (!IsAppPause) return;
    PlayerDataManager* player = PlayerDataManager::HasInstance() ? PlayerDataManager::Instance() : nullptr;
    if (player) player->SetSessionStartDateTimeString();
    const int64_t awayMs = clock.UtcNow().ToUnixMilliseconds() - appPauseLastTime.ToUnixMilliseconds();
    const double minutes = static_cast<double>(awayMs) / 60000.0;
    const int sessionMinutes = ServerDataTable::HasInstance() ? ServerDataTable::Instance()->SessionTimeMinute : 10;
    // An absence of the session length or more counts as a new session. With the fallback of 10
    // minutes, 630000 ms is 10.5 minutes and passes. The event gets whole hours, so 150 minutes
    // are sent as 2.
    if (minutes >= sessionMinutes) {
        if (player) player->IsFirstSession = false;
        AppEventManager* events = AppEventManager::Instance();
        events->SendAppEventPlayerSessionStart(static_cast<int>(minutes / 60),
                                               AppEventTempBox::SessionStartedAs::Resumed);
        events->SendAppEventPlayerADSource();
        if (player) player->SetSessionEndDateTimeString();
    }
    IsAppPause = false;
}

void UIManager::OnQuit() {
    // A pause has already registered the notification, so quitting while paused does not do it
    // again.
    if (!IsAppPause) RegisterLocalNotification();
    if (PlayerDataManager::HasInstance()) PlayerDataManager::Instance()->SetSessionEndDateTimeString();
    // Saving comes last, so whatever the steps above put into the preferences is written too.
    engine::Prefs::Save();
}

}  // namespace game
