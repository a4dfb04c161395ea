/*
 * Most senders append a fixed event name to composed and ignore their arguments, so the list shows
 * which events occurred and in what order, but not their values. The scratch record m_TempBox is
 * static, so its counts don't depend on a particular manager object.
 */
#include "services/AppEventManager.h"

#include "engine/Prefs.h"

namespace game {

// The fail streak and session counts are kept, since they span levels. SetTotalCollectCount has to
// run after this: targets 10 and 5 give 15, but in the reverse order the total ends at 0.
void AppEventTempBox::InitGamePlay() {
    gameContinueCount = 0;
    UsedMoveCount = 0;
    totalCollectCount = 0;
}

// Nothing leaves the device: each sender composes its event and drops it,
// keeping only its name; no parameters are composed.
void AppEventManager::SendAppEventTimeSpent(TimeSpentScene, int) { composed.push_back("TIME_SPENT_M_2"); }
void AppEventManager::SendAppEventLevelClear(int, int, int, int) { composed.push_back("LEVEL_CLEARED_M"); }
void AppEventManager::SendAppEventLevelClearScore(int, int, int, int) { composed.push_back("LEVEL_CLEAR_SCORE_M"); }
void AppEventManager::SendAppEventLevelFail(int, int, int, int, const std::vector<int>&) {
    composed.push_back("LEVEL_FAILED_M");
}
void AppEventManager::SendAppEventLevelResetWithoutUsingMove(int) {
    composed.push_back("LEVEL_RESET_WITHOUT_USING_MOVE_M");
}
void AppEventManager::SendAppEventFirstTimeLevelFailed(int) {
    composed.push_back("FIRST_TIME_LEVEL_FAILED_M");
    // The stored value and the flag in m_TempBox are set together, so both record the first
    // failure.
    engine::Prefs::SetInt("FirstLevelFail", 1);
    m_TempBox.IsFirstLevelFail = true;
}
// This event has no name of its own in the catalogue.
void AppEventManager::SendAppEventCreateSpecialBlock(int, bool) { composed.push_back("CREATE_SPECIAL_BLOCK"); }
void AppEventManager::SendAppEventMISCUnMatchedMove(UnmatchedMoveReason, int) {
    composed.push_back("MISC_PERFORM_UNMATCHED_MOVE_M");
}
void AppEventManager::SendAppEventPlayerSessionStart(int, AppEventTempBox::SessionStartedAs) {
    composed.push_back("PLAYER_SESSION_START_M");
}
void AppEventManager::SendAppEventPlayerADSource() { composed.push_back("SEGMENT_UA_SOURCE_M"); }
void AppEventManager::SendAppEventShuffleOccurred(int, bool, int) { composed.push_back("MISC_SHUFFLE_OCCURRED_M"); }

// This sender and the next two leave no name in composed, so their calls can't be seen there.
void AppEventManager::SendAppEventCoinEarned(int, int, int, int, ItemEarnedBy) {}
void AppEventManager::SendAppEventInGameItemEarned(BoosterType, ItemEarnedBy, int, int, int) {}
void AppEventManager::SendAppEventDailyPlayerStatus() {}
void AppEventManager::SendAppEventInGameItemUsed(int, int, int, BoosterType, int, int) {
    composed.push_back("ITEM_INGAME_USED_M");
}
void AppEventManager::SendAppEventFreeInGameItemUsed(int, int, BoosterType, int, int) {
    composed.push_back("FREE_INGAME_ITEM_USED_M");
}

}  // namespace game
