#pragma once
// Whole-number texts as the data layer reads them: an optional sign, digits,
// and white space around; a value outside 32 bits does not parse.
#include <limits>
#include <optional>
#include <string_view>

#include "engine/Json.h"

namespace game {

inline std::optional<int> TryParseInt32(std::string_view text) {
    const auto v = engine::json::TryParseInt64(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*v);
}

}  // namespace game
