/*
 * Cuts level and board texts into pieces and turns the pieces into numbers. Input that does not
 * fit gets a fallback value and one error line, written by Reject with the value shortened by
 * Quote. The board readers build on these helpers, so a bad value costs one field and not the
 * whole board.
 */
#include "level/LevelText.h"

#include <cstdint>
#include <limits>

#include "engine/Json.h"
#include "engine/Log.h"

namespace game {

// The parts are views into the caller's text, which must outlive them. There is at least one part,
// even for empty text, so parts[0] exists; "a,,b" gives "a", "" and "b".
std::vector<std::string_view> LevelText::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

int LevelText::ReadInt(std::string_view text, std::string_view where) {
    const auto value = engine::json::TryParseInt64(text);
    if (!value) {
        Reject(where, "not a whole number " + Quote(text) + ", read as 0");
        return 0;
    }
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // Compared as 64-bit values before narrowing, so 3000000000 becomes 2147483647 and does not
    // wrap.
    if (*value < lo || *value > hi) {
        Reject(where, "number " + Quote(text) + " out of range, clamped");
        return static_cast<int>(*value < lo ? lo : hi);
    }
    return static_cast<int>(*value);
}

int LevelText::ReadDigit(std::string_view text, size_t index, std::string_view where) {
    if (index < text.size() && text[index] >= '0' && text[index] <= '9') return text[index] - '0';
    Reject(where, "no digit at position " + std::to_string(index) + " of " + Quote(text) + ", read as 0");
    return 0;
}

int LevelText::ClampWeight(int weight, std::string_view where) {
    if (weight >= 0 && weight <= kMaxWeight) return weight;
    const int clamped = weight < 0 ? 0 : kMaxWeight;
    Reject(where, "weight " + std::to_string(weight) + " clamped to " + std::to_string(clamped));
    return clamped;
}

void LevelText::Reject(std::string_view where, std::string_view message) {
    engine::Log::Error("FennickGame " + std::string(where) + ": " + std::string(message));
}

std::string LevelText::Quote(std::string_view text) {
    constexpr size_t kMax = 40;
    if (text.size() <= kMax) return "\"" + std::string(text) + "\"";
    return "\"" + std::string(text.substr(0, kMax)) + "...\"";
}

}  // namespace game
