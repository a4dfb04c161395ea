/*
 * Maps a preference key index to its key text. The table is built on the first lookup and shared
 * by later ones, and the order of the enum in the header is the only link between an index and its
 * text.
 */
#include "data/LocalDataString.h"

#include <iterator>
#include <string_view>

namespace game {

const DictEnumKeyGenericVal<std::string>& LocalDataString::Table() {
    static const DictEnumKeyGenericVal<std::string> table = [] {
        // Position decides the meaning: OCC_ID is fourth, so it answers for OCCID, whose value is
        // 3. An entry added, removed or moved here needs the same change in StringIndex, or later
        // indexes return a neighbour's key.
        static constexpr std::string_view kKeys[] = {
            "OCC_TokenCount",
            "OCC_EnterDungeon",
            "OCC_LastDungeonOpenTime",
            "OCC_ID",
            "OCC_DidAnyBoosterUse",
            "OCC_DidUseRetryChance",
            "OCC_IsClearOneCoinChallenge",
            "OCC_IsOpeningDungeon",
            "OCC_CurrentLevel",
            "OCC_DungeonOpenCount",
            "OCC_FirstGetTokenTime",
            "OCC_TokenCountSwitch",
            "OCC_LevelCountForTokenTime",
            "OCC_DungeonLevelFailCount",
            "OCC_DungeonLevelPlayCount",
            "OCC_ClearCountPerDungeonLevel",
            "OCC_FailCountPerDungeonLevel",
            "OCC_MidRewardCountInDungeon",
            "OCC_MidRewardCountInEvent",
            "OCC_MidRewardFailedCount",
            "AbnormalTermination",
            "IsDecreasingLife",
            "IsResetOneCoinChallenge",
            "LastPlayedGid",
            "LastQuestResetTime",
            "HowManyTimesInAWeekResetQuest",
            "LastResetQuestCountTime",
        };
        DictEnumKeyGenericVal<std::string> t;
        for (size_t i = 0; i < std::size(kKeys); ++i) t.Add(static_cast<int>(i), std::string(kKeys[i]));
        return t;
    }();
    return table;
}

std::string LocalDataString::GetString(StringIndex index) { return Table().Get(index); }

}  // namespace game
