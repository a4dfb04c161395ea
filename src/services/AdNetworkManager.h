#pragma once
// The ad manager. This holds the banner entry points that the game context
// calls; the banner views, interstitials and rewarded videos come with the
// ad services.
#include "foundation/Singletons.h"

namespace game {

class AdNetworkManager : public MonoSingleton<AdNetworkManager> {
public:
    // Hides the in-level banner and shows the normal one.
    void ShowBanner();
    // Hides the normal banner and shows the in-level one when it is switched on.
    void ShowBannerIngame();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
