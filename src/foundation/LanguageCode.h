#pragma once
// The languages of the XML string table and the localized image atlases.
// The value names are the language element names of the table and the
// suffixes of the atlas paths.
#include <cstdint>
#include <string_view>

namespace game {

enum class LanguageCode : int32_t { en = 0, kr = 1, jp = 2, ch = 3, de = 4, fr = 5, ru = 6 };

// "en", "kr", ...; empty for a value outside the enumeration.
constexpr std::string_view LanguageCodeName(LanguageCode code) {
    switch (code) {
        case LanguageCode::en: return "en";
        case LanguageCode::kr: return "kr";
        case LanguageCode::jp: return "jp";
        case LanguageCode::ch: return "ch";
        case LanguageCode::de: return "de";
        case LanguageCode::fr: return "fr";
        case LanguageCode::ru: return "ru";
    }
    return {};
}

}  // namespace game
