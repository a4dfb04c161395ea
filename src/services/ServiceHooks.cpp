/*
 * Connects Context and the player-progress events to the services, so that the lower code calls
 * out through hooks and need not know the services. Install fills the three Context function slots
 * and subscribes the event handlers. From then on Context decides when services start, progress is
 * reported or a banner is shown, and ProgressEvents drives the analytics and business events.
 * Handlers look up the managers at call time and skip the report when a manager does not exist
 * yet.
 */
#include "services/ServiceHooks.h"

#include <string>
#include <string_view>

#include "data/Context.h"
#include "data/DataManager.h"
#include "data/IntText.h"
#include "data/PlayerDataManager.h"
#include "data/ProgressEvents.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "screens/SceneControlManager.h"
#include "screens/UIManager.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"
#include "services/FirebaseAnalytics.h"
#include "screens/MessageManager.h"
#include "services/NotificationController.h"
#include "services/RemoteConfigController.h"
#include "services/SocialSdk.h"

namespace game {
namespace {

// Every pending reminder is dropped; one is scheduled per ":"-separated
// number of hours of the setting.
void ScheduleReminders() {
    // Cleared first so that a repeated start does not pile new reminders on the earlier ones.
    NotificationController::CancelAll();
    const std::string hours = DataManager::TimeLocalNoti();
    size_t start = 0;
    // The comparison includes the end so that the part after a last ":" is still visited. For
    // "8:24" the parts start at 0 and 2, then start becomes 5, past the size of 4, and the loop
    // ends. An empty setting still makes one pass with an empty part.
    while (start <= hours.size()) {
        size_t end = hours.find(':', start);
        if (end == std::string::npos) end = hours.size();
        const std::string_view part = std::string_view(hours).substr(start, end - start);
        const auto delay = TryParseInt32(part);
        // Zero hours is accepted. A bad part is logged and skipped, and the parts after it are
        // still scheduled.
        if (delay && *delay >= 0) {
            const int text = engine::Random::Global().Range(0, static_cast<int>(MessageManager::message.size()));
            NotificationController::SendMessage(text, *delay);
        } else {
            engine::Log::Error("FennickGame Context.Init: reminder delay is not a whole number of hours: " +
                               std::string(part));
        }
        start = end + 1;
    }
}

void StartServices() {
    RemoteConfigController::FetchData();
    // When the SDK is not yet initialised, activation is left to the completion callback so that
    // it cannot run ahead of initialisation.
    if (SocialSdk::IsInitialized())
        SocialSdk::ActivateApp();
    else
        SocialSdk::Init([] { SocialSdk::ActivateApp(); });
    ScheduleReminders();
}

void ReportProgress() {
    if (PlayerDataManager* player = PlayerDataManager::Instance()) {
        // Reports one below CurrentLevelNo, so a player on level 8 is reported with 7. The
        // currentLevelPassed handler sends its level unchanged under the same property.
        FirebaseAnalytics::SetUserProperties("max_level", std::to_string(player->CurrentLevelNo - 1));
        FirebaseAnalytics::SetUserProperties("coin", std::to_string(player->Coin()));
    }
}

void ShowBanner() {
    AdNetworkManager* ads = AdNetworkManager::Instance();
    if (!ads) return;
    if (SceneControlManager::Instance()->CurrentSceneType == SceneType::Game)
        ads->ShowBannerIngame();
    else
        ads->ShowBanner();
}

void ListenToProgress() {
    ProgressEvents::coinBalanceSet.Add(
        [](int balance) { FirebaseAnalytics::SetUserProperties("coin", std::to_string(balance)); });
    ProgressEvents::currentLevelPassed.Add(
        [](int level) { FirebaseAnalytics::SetUserProperties("max_level", std::to_string(level)); });
    ProgressEvents::boostersEarned.Add([](BoosterType kind, ItemEarnedBy earnedBy, int count, int before) {
        if (AppEventManager* events = AppEventManager::Instance())
            events->SendAppEventInGameItemEarned(kind, earnedBy, count, 0, before);
    });
    ProgressEvents::coinsRewarded.Add([](const ProgressEvents::CoinReward& r) {
        // Set before the manager check, so the coin counter's hold follows the reward even when no
        // event can be sent.
        UIManager::holdOnUpdateCoin = r.holdOnUpdateCoin;
        if (AppEventManager* events = AppEventManager::Instance())
            events->SendAppEventCoinEarned(r.levelId, r.balanceBefore, r.coinsEarned, r.balanceAfter, r.earnedBy);
    });
}

}  // namespace

void ServiceHooks::Install() {
    // Guards the subscriptions: running ListenToProgress twice would register the handlers again
    // and report progress twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Context::startServices = StartServices;
    Context::reportProgress = ReportProgress;
    Context::showBanner = ShowBanner;
    ListenToProgress();
}

}  // namespace game
