#pragma once
// Which window greets the player as the lobby is entered: at most one. The
// daily spin on a new day, else a period-event pack when one opens, else the
// starter pack for a player at level 50 or more who never paid, while the
// store knows the product.
#include <functional>

#include "engine/Clock.h"

namespace game {

enum class LobbyGreeting { None, DailySpin, PeriodPack, StarterPack };

const char* LobbyGreetingName(LobbyGreeting greeting);

// The date lies before now and differs from it in year, month or day.
bool IsDifferentDay(const engine::DateTime& date, const engine::DateTime& now);

struct LobbyGreetingFacts {
    engine::DateTime lastDailyBonus;
    engine::DateTime now;
    int payCount = 0;
    int currentLevel = 1;
    bool starterPackOnSale = false;
};

inline constexpr int kStarterPackLevel = 50;

// periodPackOpens is asked only when there is no spin to offer; true when
// a period-event pack opened its window.
LobbyGreeting DecideLobbyGreeting(const LobbyGreetingFacts& facts, const std::function<bool()>& periodPackOpens);

}  // namespace game
