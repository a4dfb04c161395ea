#pragma once
// The ad manager: the entry points that the services' banner choice and
// level play call. No ad network is linked, so there are no banner views and
// no interstitial is ever loaded: the interstitial gate answers false and
// counts nothing, as it does on a device whose ad has not loaded; the
// placements it was asked for are kept.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Singletons.h"

namespace game {

class AdNetworkManager : public MonoSingleton<AdNetworkManager> {
public:
    // Hides the in-level banner and shows the normal one.
    void ShowBanner();
    // Hides the normal banner and shows the in-level one when it is switched on.
    void ShowBannerIngame();
    // Builds or shows the in-level banner (the level controller's creation step).
    void InitBannerIngame();
    // Destroys the lobby banner's view, if there is one.
    void DestoryBanner();
    // The interstitial gate for a placement ("Game Over", "Quit Level",
    // "Clear Level"); true when the call passed the gate.
    bool ShowInterstitialAdOrRewardAd(std::string_view placement);

    // Every placement the gate was asked for, the oldest first.
    std::vector<std::string> askedPlacements;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
