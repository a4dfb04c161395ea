#pragma once
// The XML string table ("Table/StrIndex") in one language: rows by index.
// The document holds StrIndex elements under a root table element; each has
// an Index element and one element per language named "en", "kr", ...
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "data/StringData.h"
#include "foundation/LanguageCode.h"

namespace game {

class StringDataTable {
public:
    std::map<std::string, StringData, std::less<>> m_Table;

    // LoadXML of the text resource at that path.
    bool Load(std::string_view strFileName, LanguageCode lang);
    // False for empty text. A row without an index is skipped; the first row
    // of an index wins.
    bool LoadXML(std::string_view text, LanguageCode lang);
    bool LookupData(std::string_view strIndex, StringData& out) const;
};

}  // namespace game
