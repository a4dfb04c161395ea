#pragma once
// What player progress tells the game above it: analytics, the business
// events, the coin counter and the in-level panel subscribe here. Each
// change is told after progress has taken it, in the order of subscription.
#include "data/BoosterType.h"
#include "data/ItemEarnedBy.h"
#include "foundation/Listeners.h"

namespace game {

struct ProgressEvents {
    // A coin reward granted and stored.
    struct CoinReward {
        int levelId = 0;
        int balanceBefore = 0;
        int coinsEarned = 0;
        int balanceAfter = 0;
        ItemEarnedBy earnedBy{};
        bool holdOnUpdateCoin = false;  // the coin counter waits for the coin-fly effect
    };

    // The coin balance was set (the new balance).
    static inline Listeners<int> coinBalanceSet;
    // The player's current level was won: the id of the level passed.
    static inline Listeners<int> currentLevelPassed;
    // Boosters were earned, before they are counted: kind, how, how many,
    // the count before.
    static inline Listeners<BoosterType, ItemEarnedBy, int, int> boostersEarned;
    // Booster counts changed (stored, or raised by the cheat).
    static inline Listeners<> boosterCountsChanged;
    static inline Listeners<CoinReward> coinsRewarded;
};

}  // namespace game
