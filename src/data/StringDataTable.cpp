/*
 * Reads an XML text into a map of rows for one language and looks rows up by index. Load fetches
 * the resource text and hands it to LoadXML, which parses it and walks the row elements by path.
 */
#include "data/StringDataTable.h"

#include "engine/Log.h"
#include "foundation/Utils.h"
#include "data/XMLParser.h"

namespace game {

bool StringDataTable::Load(std::string_view strFileName, LanguageCode lang) {
    return LoadXML(Utils::GetResourcesStringFile(strFileName), lang);
}

bool StringDataTable::LoadXML(std::string_view text, LanguageCode lang) {
    if (text.empty()) return false;
    const XMLNode root = XMLParser::Parse(text);
    const XMLNodeList* rows = root.GetNodeList("table>0>StrIndex");
    if (!rows) {
        engine::Log::Warning("FennickGame StringDataTable.LoadXML: no table>StrIndex rows, the string table is empty");
        return true;
    }
    const std::string dataPath = std::string(LanguageCodeName(lang)) + ">0>_text";
    for (const XMLNode& row : rows->nodes) {
        const std::optional<std::string> index = row.GetValue("Index>0>_text");
        if (!index) continue;
        // A row lacking the language's element is still stored, with no text. Rows already in the
        // table stay, since nothing clears it first.
        m_Table.try_emplace(*index, StringData{row.GetValue(dataPath), *index});
    }
    return true;
}

bool StringDataTable::LookupData(std::string_view strIndex, StringData& out) const {
    const auto it = m_Table.find(strIndex);
    if (it == m_Table.end()) return false;
    out = it->second;
    return true;
}

}  // namespace game
