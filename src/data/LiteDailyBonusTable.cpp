/*
 * Copies nine daily bonus options from the shared option table into this object's fields, one
 * option name to one field.
 */
#include "data/LiteDailyBonusTable.h"

#include "data/ServerDataTable.h"

namespace game {

void LiteDailyBonusTable::SetTableFromOptionTable() {
    ServerDataTable* table = ServerDataTable::Instance();
    if (!table) return;
    // SetOptionValue works towards the field: the option named on the left is the source and the
    // field on the right receives it.
    table->SetOptionValue("DailyBonusCoinMin", coinValueMin);
    table->SetOptionValue("DailyBonusCoinMax", coinValueMax);
    table->SetOptionValue("DailyBonusHammerMin", boosterHammerValueMin);
    table->SetOptionValue("DailyBonusHammerMax", boosterHammerValueMax);
    table->SetOptionValue("DailyBonusCandyPackMin", boosterCandyPackValueMin);
    table->SetOptionValue("DailyBonusCandyPackMax", boosterCandyPackValueMax);
    table->SetOptionValue("DailyBonusPriorityCoin", priorityCoin);
    table->SetOptionValue("DailyBonusPriorityHammer", prioriyBoosterHammer);
    table->SetOptionValue("DailyBonusPriorityCandyPack", priorityBoosterCandyPack);
}

}  // namespace game
