#pragma once
// The game tables (coin packs, shop rows, options, language rows) and the
// settings derived from the options. The tables load once per run, from the
// local files, at the player-data manager's start step; the level and board
// tables are handed on to the level records.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/BoosterType.h"
#include "data/LiteDailyBonusTable.h"
#include "data/OrderedTable.h"
#include "data/PacketDataLanguageData.h"
#include "data/PacketDataOption.h"
#include "data/PacketDataSpecCoin.h"
#include "data/PacketDataSpecItem.h"
#include "data/ServerItemIndex.h"
#include "foundation/Singletons.h"

namespace engine {
class Text;
}

namespace game {

class ServerDataTable : public MonoSingleton<ServerDataTable> {
public:
    static constexpr int kTutorialCount = 8;

    OrderedTable<int, PacketDataSpecCoin> m_dicTableCoin;            // by lid, in file order
    OrderedTable<int, PacketDataSpecItemData> m_dicTableItemShop;    // by iid, in file order
    std::map<std::string, std::string, std::less<>> m_dicTableOption;  // by option_id
    std::map<std::string, PacketDataLanguageData, std::less<>> m_dicTableLang;
    std::vector<std::string> listLoadedTable;  // tables loaded in this run

    static inline int MAX_LEVEL = 40;  // option "MAX_LEVEL"
    int SessionTimeMinute = 10;        // option "SESSION_TIME_MINUTE"
    bool EnableLarkwoodCrossPromotion = false;  // option "CP_ENABLE"
    std::array<int, kTutorialCount> TutorialOpenLevel{};  // options "TUTORIAL_LV_1".."TUTORIAL_LV_8"
    int InterstitalGameClearCount = 5;  // option "Interstitial_GameClear_Count"
    LiteDailyBonusTable dailyBonusTable;
    std::optional<std::vector<int>> listEnabledLocalPushIndex;  // option "LOCAL_PUSH_ENABLE_INDEX", parsed lazily
    std::vector<std::string> listLangConvertFormatType = {
        "[LEVEL]", "[POINT]",     "[STAR]", "[COUNT]",    "[EPISODE]", "[STAGE]", "[NAME]",
        "[USER_NAME]", "[ITEM_NAME]", "[CURRENCY]", "[TIME]", "[SALE]", "[COIN]", "[TOKEN]"};
    std::string faqCsUrl = "https://help.example.com/plumdrop";
    bool EnableAndroidAppQuitCrossPromotionPopup = false;

    void LoadTableFromLocalFile();
    void LoadTableSpecCoin(const std::optional<std::vector<PacketDataSpecCoin>>& rows);
    void LoadTableSpecItem(const std::optional<PacketDataSpecItem>& table);
    void LoadTableSpecOption(const std::optional<std::vector<PacketDataOption>>& rows);
    void LoadTableSpecOption();
    // False only when the file has no text.
    bool LoadGameLevelDataFromLocalFile();
    bool LoadGameMapDataFromLocalFile();

    // Only when the option exists: an integer target gets the text as a whole
    // number (0 when it is not one), a boolean is true exactly for "1", a text
    // target gets the text.
    void SetOptionValue(std::string_view key, int& target) const;
    void SetOptionValue(std::string_view key, bool& target) const;
    void SetOptionValue(std::string_view key, std::string& target) const;

    // The language table, read once at start-up from the file of the system
    // language's code ("Lang" + code + ".txt"), else from the English file;
    // without either, or when the text is not a JSON array of language rows,
    // the table keeps its rows.
    void LoadLangTableFromLocalFile();
    // The file code of a system language ("French" gives "FR"; any language
    // without a file of its own gives "EN"), and that of the device's.
    static std::string GetLangCode(std::string_view systemLanguage);
    static std::string GetLangCode();
    // Replaces the rows: a row with an empty key is dropped, the first row of a key stays.
    void LoadLangTable(const std::vector<PacketDataLanguageData>& rows);
    // The key's text trimmed at both ends, each backslash-n pair a line break;
    // empty when the key is missing.
    std::string GetLangValue(std::string_view key) const;
    // What a window shows for a key: its text, or the key itself when there is
    // none, so a missing text is seen and never leaves an empty label.
    std::string GetLangLabel(std::string_view key) const;
    // Sets the widget's text to the key's label.
    void SetLangValue(engine::Text* widget, std::string_view key) const;
    // The key's text with its tokens filled: "[LEVEL]" ... "[STAGE]" by the six
    // numbers, "[NAME]", "[USER_NAME]", "[ITEM_NAME]", "[TIME]" by the texts,
    // "[SALE]", "[COIN]", "[TOKEN]" by the last numbers; "[CURRENCY]" stays.
    std::string GetLangValueParam(std::string_view key, int level, int point, int star, int count, int episode,
                                  int stage, std::string_view name, std::string_view user_name,
                                  std::string_view item_name, std::string_view time, int sale, int coin,
                                  int token) const;
    // Sets the widget's text to GetLangValueParam, or to the key when it has no text.
    void SetLangValueParam(engine::Text* widget, std::string_view key, int level, int point, int star, int count,
                           int episode, int stage, std::string_view name, std::string_view user_name,
                           std::string_view item_name, std::string_view time, int sale, int coin, int token) const;
    // Fonts come with the widget; nothing to set.
    void SetFont(engine::Text* /*widget*/) const {}

    int GetTutorialIndex(int level) const;
    static ServerItemIndex GetBoosterItemIndex(BoosterType type);
    static BoosterType GetBoosterTypeFromServerItemIndex(ServerItemIndex item);
    bool IsLockedLevel(int levelId) const { return levelId > MAX_LEVEL; }
    int GetLimitLevel() const { return MAX_LEVEL; }
    bool IsEnableLocalPush(int index);

    // Table texts as the loaders read them; std::nullopt (logged) when the
    // text is empty or not of the table's shape.
    static std::optional<std::vector<PacketDataSpecCoin>> ReadCoinRows(std::string_view text);
    static std::optional<PacketDataSpecItem> ReadItemTable(std::string_view text);
    // Every row must be an object with "lang_key" and "lang_value".
    static std::optional<std::vector<PacketDataLanguageData>> ReadLangRows(std::string_view text,
                                                                          std::string_view fileName);
    static std::optional<std::vector<PacketDataOption>> ReadOptionRows(std::string_view text);

protected:
    bool WantsUpdate() const override { return false; }

private:
    bool IsLoaded(std::string_view fileName) const;
    void MarkLoaded(std::string_view fileName);
    void ApplyOptions();
    using RecordsReceiver = std::function<void(const nlohmann::json& records)>;
    bool LoadRecordTable(std::string_view fileName, std::string_view key, const RecordsReceiver& receiver,
                         bool logCount);

    // A damaged level or board table is read again by the board table's fill
    // and by the start paths; each damaged text is reported once a run. File
    // name to the hash of the text last reported.
    std::map<std::string, size_t, std::less<>> reportedDamage_;
};

}  // namespace game
