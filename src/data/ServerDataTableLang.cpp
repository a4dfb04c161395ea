// The language table of ServerDataTable.
#include <array>
#include <string_view>
#include <utility>

#include "data/GlobalSetting.h"
#include "data/LocalDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Text.h"

namespace game {
namespace {

using engine::Log;

constexpr const char* kLangLog = "FennickGame ServerDataTable.LoadLangTableFromLocalFile ";
constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";

// Returns a view into the argument without copying, so the result must not outlive that text. Text
// that is all white space gives an empty view. For "  a b " first is 2 and the last kept position
// is 4, so three characters remain: "a b".
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// Every occurrence, left to right; a replacement is not searched again.
void ReplaceAll(std::string& text, std::string_view token, std::string_view by) {
    // An empty token is found wherever the search starts, so without this the loop would not end.
    if (token.empty()) return;
    for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
        text.replace(at, token.size(), by);
}

}  // namespace

// The comparison is exact and case-sensitive. English has no entry of its own: like an unlisted
// language it falls through to EN, so the result is never empty.
std::string ServerDataTable::GetLangCode(std::string_view systemLanguage) {
    static constexpr std::array<std::pair<std::string_view, const char*>, 8> kCodes{{
        {"French", "FR"},
        {"German", "GE"},
        {"Italian", "IT"},
        {"Japanese", "JP"},
        {"Korean", "KR"},
        {"Portuguese", "PO"},
        {"Spanish", "SP"},
        {"ChineseSimplified", "CH"},
    }};
    for (const auto& [language, code] : kCodes)
        if (language == systemLanguage) return code;
    return "EN";
}

std::string ServerDataTable::GetLangCode() { return GetLangCode(GlobalSetting::GetSystemLanguage()); }

// Checks every row before converting one, so a single bad row rejects the file rather than giving
// half a table. Only the presence of the two fields is tested, not their kinds. An empty array
// passes and gives an empty vector, which differs from nullopt: LoadLangTableFromLocalFile then
// clears the table.
std::optional<std::vector<PacketDataLanguageData>> ServerDataTable::ReadLangRows(std::string_view text,
                                                                                 std::string_view fileName) {
    const auto parsed = engine::json::Parse(text);
    const char* fault = nullptr;
    if (!parsed)
        fault = " is not JSON";
    else if (!parsed->is_array())
        fault = " is not a JSON array";
    else
        for (const auto& row : *parsed)
            if (!row.is_object() || !row.contains("lang_key") || !row.contains("lang_value")) {
                fault = " has a row without lang_key and lang_value";
                break;
            }
    if (fault) {
        Log::Error(std::string(kLangLog) + "ex: " + std::string(fileName) + fault + ", the language table keeps its rows");
        return std::nullopt;
    }
    std::vector<PacketDataLanguageData> rows;
    rows.reserve(parsed->size());
    for (const auto& row : *parsed) rows.push_back(PacketDataLanguageData::FromJson(row));
    return rows;
}

// Tries the file of the system language, then the EN file, and replaces the table only once rows
// were read. The fallback covers empty text alone: a file with contents that ReadLangRows refuses
// leaves the old rows, with no second try in EN.
void ServerDataTable::LoadLangTableFromLocalFile() {
    const std::string code = GetLangCode();
    std::string fileName = LocalDataManager::GetLangFileName(code);
    std::string text = LocalDataManager::GetFileContents(fileName);
    if (text.empty() && code != "EN") {
        fileName = LocalDataManager::GetLangFileName("EN");
        text = LocalDataManager::GetFileContents(fileName);
    }
    if (text.empty()) {
        Log::Error(std::string(kLangLog) + "ex: no language file for " + code + " or EN, the language table keeps its rows");
        return;
    }
    if (auto rows = ReadLangRows(text, fileName)) LoadLangTable(*rows);
}

void ServerDataTable::LoadLangTable(const std::vector<PacketDataLanguageData>& rows) {
    m_dicTableLang.clear();
    // A row with an empty key is dropped, and try_emplace keeps the first row when a key occurs
    // twice.
    for (const auto& row : rows)
        if (!row.lang_key.empty()) m_dicTableLang.try_emplace(row.lang_key, row);
}

std::string ServerDataTable::GetLangValue(std::string_view key) const {
    const auto it = m_dicTableLang.find(key);
    if (it == m_dicTableLang.end()) return {};
    // Trimmed before the two characters backslash and n become a line break, so a break written at
    // either end of the value survives.
    std::string value(Trim(it->second.lang_value));
    ReplaceAll(value, "\\n", "\n");
    return value;
}

// A key without a row and a row whose value is blank both give the key itself.
std::string ServerDataTable::GetLangLabel(std::string_view key) const {
    std::string value = GetLangValue(key);
    return value.empty() ? std::string(key) : value;
}

void ServerDataTable::SetLangValue(engine::Text* widget, std::string_view key) const {
    if (widget) widget->text = GetLangLabel(key);
}

std::string ServerDataTable::GetLangValueParam(std::string_view key, int level, int point, int star, int count,
                                               int episode, int stage, std::string_view name,
                                               std::string_view user_name, std::string_view item_name,
                                               std::string_view time, int sale, int coin, int token) const {
    std::string text = GetLangValue(key);
    if (text.empty()) return text;
    // A value is paired with the token at the same position in listLangConvertFormatType, so the
    // two must keep the same order. The empty string at position 9 only holds a place, which keeps
    // time at 10 and sale at 11.
    const std::array<std::string, 14> values{
        std::to_string(level), std::to_string(point),   std::to_string(star),  std::to_string(count),
        std::to_string(episode), std::to_string(stage), std::string(name),     std::string(user_name),
        std::string(item_name), std::string(),          std::string(time),     std::to_string(sale),
        std::to_string(coin),   std::to_string(token)};
    constexpr size_t kCurrency = 9;  // the price's currency is shown as written
    for (size_t i = 0; i < listLangConvertFormatType.size() && i < values.size(); ++i)
        if (i != kCurrency && text.find(listLangConvertFormatType[i]) != std::string::npos)
            ReplaceAll(text, listLangConvertFormatType[i], values[i]);
    return text;
}

void ServerDataTable::SetLangValueParam(engine::Text* widget, std::string_view key, int level, int point, int star,
                                        int count, int episode, int stage, std::string_view name,
                                        std::string_view user_name, std::string_view item_name,
                                        std::string_view time, int sale, int coin, int token) const {
    if (!widget) return;
    const std::string text = GetLangValueParam(key, level, point, star, count, episode, stage, name, user_name,
                                               item_name, time, sale, coin, token);
    // Falls back to the bare key as GetLangLabel does; no parameters are put into it.
    widget->text = text.empty() ? std::string(key) : text;
}

}  // namespace game
