#include "services/AdNetworkManager.h"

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

}  // namespace game
