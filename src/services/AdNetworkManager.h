#pragma once
// The ad manager: the entry points that the services' banner choice, level
// play and the windows call. No ad network is linked, so there are no banner
// views and no interstitial is ever loaded: the interstitial gate answers
// false and counts nothing, as it does on a device whose ad has not loaded;
// the placements it was asked for are kept. Rewarded videos come from the
// local network (sdk::AdNetwork), which has none to give unless told to.
#include <functional>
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

    // Offers a rewarded video. Without internet or without a loaded video an
    // "Error" window says so and the handler is never called; otherwise the
    // video shows and, once it closes having granted its reward, the handler
    // is called with true on a later frame. A video closed early calls nothing.
    void ShowRewardAVIAd(std::function<void(bool)> eventAdClose, std::string_view reason);
    bool IsEnableFullAVIBanner() const;

    // Every placement the gate was asked for, the oldest first.
    std::vector<std::string> askedPlacements;
    // Every rewarded-video reason asked for, the oldest first.
    std::vector<std::string> askedRewardReasons;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    std::function<void(bool)> eventAdClose_;
    bool readyRewardedVideoClosed_ = false;
    bool readyRewardedVideoReward_ = false;
};

}  // namespace game
