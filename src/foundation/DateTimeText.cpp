#include "foundation/DateTimeText.h"

#include <array>

namespace game {

std::optional<engine::DateTime> DateTimeText::TryParse(std::string_view text) {
    // M, d and H take one or two digits, so these also read the zero-padded forms.
    static constexpr std::array<std::string_view, 9> kForms = {
        "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "M/d/yyyy",        "yyyy-M-d H:mm:ss", "yyyy-M-dTH:mm:ss",
        "yyyy-M-d H:mm",    "yyyy-M-dTH:mm", "yyyy-M-d",        "yyyy/M/d H:mm:ss",
    };
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    for (std::string_view form : kForms)
        if (auto parsed = engine::DateTime::Parse(text, form)) return parsed;
    return std::nullopt;
}

}  // namespace game
