#include "services/RemoteConfigController.h"

namespace game {

// No remote configuration service is linked, so there is nothing to start:
// the settings keep their stored values and defaults.
void RemoteConfigController::FetchData() {}

}  // namespace game
