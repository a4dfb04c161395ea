#include "services/AdNetworkManager.h"

namespace game {

// No banner view exists before the ad services are wired in, so there is
// nothing to hide or show yet.
void AdNetworkManager::ShowBanner() {}
void AdNetworkManager::ShowBannerIngame() {}

}  // namespace game
