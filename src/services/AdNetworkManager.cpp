#include "services/AdNetworkManager.h"

#include "data/Context.h"
#include "sdk/AdNetwork.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"

namespace game {

// No ad network is linked, so no banner view exists: there is nothing to
// build, hide, show or destroy.
void AdNetworkManager::ShowBanner() {}
void AdNetworkManager::ShowBannerIngame() {}
void AdNetworkManager::InitBannerIngame() {}
void AdNetworkManager::DestoryBanner() {}

bool AdNetworkManager::ShowInterstitialAdOrRewardAd(std::string_view placement) {
    askedPlacements.emplace_back(placement);
    return false;  // no interstitial is loaded: nothing is counted or shown
}

void AdNetworkManager::OnStart() { sdk::AdNetwork::Instance().LoadRewarded(); }

bool AdNetworkManager::IsEnableFullAVIBanner() const { return sdk::AdNetwork::Instance().rewardedLoaded; }

void AdNetworkManager::ShowRewardAVIAd(std::function<void(bool)> eventAdClose, std::string_view reason) {
    askedRewardReasons.emplace_back(reason);
    const char* problem = nullptr;
    if (!Context::HasNetwork())
        problem = "No internet.\nCheck your network and try again!";
    else if (!IsEnableFullAVIBanner())
        problem = "No video ad.\nCheck your network and try again!";
    if (problem) {
        if (PopupManager* popups = PopupManager::Instance())
            popups->OpenCommonPopup(PopupType::PopupCommonInfo, "Error", problem);
        return;
    }
    readyRewardedVideoClosed_ = false;
    readyRewardedVideoReward_ = false;
    eventAdClose_ = std::move(eventAdClose);
    sdk::AdNetwork::Instance().ShowRewarded();
}

// The network's answers are read here, on the main thread, a frame after
// the video closed: only then does anything in the game react.
void AdNetworkManager::OnUpdate() {
    sdk::AdNetwork& network = sdk::AdNetwork::Instance();
    if (network.TakeRewarded()) readyRewardedVideoReward_ = true;
    if (network.TakeClosed()) readyRewardedVideoClosed_ = true;
    if (!readyRewardedVideoClosed_) return;
    readyRewardedVideoClosed_ = false;
    if (UIManager* ui = UIManager::Instance()) ui->HideLoading();
    if (readyRewardedVideoReward_) {
        readyRewardedVideoReward_ = false;
        std::function<void(bool)> handler = std::move(eventAdClose_);
        eventAdClose_ = {};
        if (handler) handler(true);
    }
    network.LoadRewarded();
}

}  // namespace game
