#pragma once
// One row of the XML string table in the loaded language.
#include <optional>
#include <string>

namespace game {

struct StringData {
    std::optional<std::string> m_strData;  // none when the row has no element for the language
    std::string m_strIndex;
};

}  // namespace game
