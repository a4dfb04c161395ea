#pragma once
// The business-event manager. Its events are composed and then dropped: the
// step that would send them is empty in this game. This holds the senders
// that player progress, start-up and level play call, and the scratch record
// level play fills; no event parameters are composed. The names of the
// composed events are kept, the oldest first.
#include <array>
#include <string>
#include <vector>

#include "data/BoosterType.h"
#include "data/ItemEarnedBy.h"
#include "foundation/Singletons.h"

namespace game {

// The per-run scratch record that level play and the popups fill.
struct AppEventTempBox {
    int gameContinueCount = 0;  // continues bought in the current level
    int totalCollectCount = 0;  // sum of the level's collect targets
    int UsedMoveCount = 0;
    int countFailStreak = 0;
    bool IsFirstLevelFail = false;
    bool firstSessionFailCheck = true;
    int sessionGameFailCount = 0;
    int sessionGameClearCount = 0;
    int didClearLastPlayedLevel = -1;
    int didPlayerQuit = 0;  // -1 quit, 1 retry, 0 neither
    int adAccessedBy = 0;
    // How the current play period began: a launch, or a resume after a pause.
    enum class SessionStartedAs { Relaunched, Resumed };
    SessionStartedAs remotePushAs = SessionStartedAs::Relaunched;

    // A new level starts: its own counts start again.
    void InitGamePlay();
    template <class Counters>
    void SetTotalCollectCount(const Counters& counters) {
        totalCollectCount = 0;
        for (int c : counters) totalCollectCount += c;
    }
};

class AppEventManager : public MonoSingleton<AppEventManager> {
public:
    // How an item was earned (player progress reports it with each reward).
    using ItemEarnedBy = game::ItemEarnedBy;

    enum class TimeSpentScene { Lobby, Game };
    enum class UnmatchedMoveReason { Clear, Other, UserManualQuitButton };
    // Access mark of the automatic level-result popup (AdAccessedBy).
    static constexpr int kGameStartAutomaticPopup = 6;

    static inline AppEventTempBox m_TempBox;

    void SendAppEventTimeSpent(TimeSpentScene scene, int levelId);
    void SendAppEventLevelClear(int levelId, int stars, int score, int movesLeft);
    void SendAppEventLevelClearScore(int levelId, int stars, int score, int movesLeft);
    void SendAppEventLevelFail(int levelId, int stars, int score, int movesLeft,
                               const std::vector<int>& arrivedCounters);
    void SendAppEventLevelResetWithoutUsingMove(int levelId);
    // Also stores "FirstLevelFail" = 1.
    void SendAppEventFirstTimeLevelFailed(int levelId);
    void SendAppEventCreateSpecialBlock(int levelId, bool cleared);
    void SendAppEventMISCUnMatchedMove(UnmatchedMoveReason reason, int levelId);
    void SendAppEventShuffleOccurred(int levelId, bool cleared, int shuffleCount);

    // Names of the events composed so far.
    std::vector<std::string> composed;

    void SendAppEventCoinEarned(int levelId, int balanceBefore, int coinsEarned, int balanceAfter,
                                ItemEarnedBy earnedBy);
    void SendAppEventInGameItemEarned(BoosterType kind, ItemEarnedBy earnedBy, int numberEarned, int price,
                                      int numberInStockBefore);
    void SendAppEventDailyPlayerStatus();
    // A new play period after a long enough pause, and the player's acquisition source with it.
    void SendAppEventPlayerSessionStart(int hoursAway, AppEventTempBox::SessionStartedAs startedAs);
    void SendAppEventPlayerADSource();
    // A booster was used in a level: bought (paid) or granted for a video (free).
    void SendAppEventInGameItemUsed(int levelId, int price, int countLeft, BoosterType kind, int levelMoves,
                                    int movesLeft);
    void SendAppEventFreeInGameItemUsed(int levelId, int countLeft, BoosterType kind, int levelMoves, int movesLeft);

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
