#pragma once
// The daily bonus ranges and weights, read from the option table each time
// it loads. Nothing in the game draws a reward from them.

namespace game {

class LiteDailyBonusTable {
public:
    int coinValueMin = 0;
    int coinValueMax = 0;
    int boosterHammerValueMin = 0;
    int boosterHammerValueMax = 0;
    int boosterCandyPackValueMin = 0;
    int boosterCandyPackValueMax = 0;
    int priorityCoin = 0;
    int prioriyBoosterHammer = 0;
    int priorityBoosterCandyPack = 0;

    // Options that are absent leave their value as it was.
    void SetTableFromOptionTable();
};

}  // namespace game
