#include "services/AppEventManager.h"

namespace game {

// Nothing leaves the device: the composed events are dropped, so until the
// catalogue composes their parameters these senders have nothing to do.
void AppEventManager::SendAppEventCoinEarned(int, int, int, int, ItemEarnedBy) {}
void AppEventManager::SendAppEventInGameItemEarned(BoosterType, ItemEarnedBy, int, int, int) {}
void AppEventManager::SendAppEventDailyPlayerStatus() {}

}  // namespace game
