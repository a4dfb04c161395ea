/*
 * Picks at most one lobby greeting by trying the offers in a fixed order and stopping at the first
 * that applies.
 */
#include "screens/LobbyGreeting.h"

namespace game {

const char* LobbyGreetingName(LobbyGreeting greeting) {
    switch (greeting) {
        case LobbyGreeting::DailySpin: return "daily spin";
        case LobbyGreeting::PeriodPack: return "period pack";
        case LobbyGreeting::StarterPack: return "starter pack";
        case LobbyGreeting::None: break;
    }
    return "none";
}

bool IsDifferentDay(const engine::DateTime& date, const engine::DateTime& now) {
    // A bonus dated at or after now never counts as another day, so turning the clock back offers
    // no spin.
    if (!(date < now)) return false;
    return date.year != now.year || date.month != now.month || date.day != now.day;
}

LobbyGreeting DecideLobbyGreeting(const LobbyGreetingFacts& facts, const std::function<bool()>& periodPackOpens) {
    if (IsDifferentDay(facts.lastDailyBonus, facts.now)) return LobbyGreeting::DailySpin;
    // An empty function counts as no pack, and the starter pack is tried next.
    if (periodPackOpens && periodPackOpens()) return LobbyGreeting::PeriodPack;
    if (facts.payCount == 0 && facts.currentLevel >= kStarterPackLevel && facts.starterPackOnSale)
        return LobbyGreeting::StarterPack;
    return LobbyGreeting::None;
}

}  // namespace game
