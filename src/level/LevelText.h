#pragma once
// Reading helpers shared by the level and board text readers. Level texts
// come from files a player's data folder can replace, so every value that
// is not what the format allows is logged, once, with the reader's name,
// and replaced by a safe default.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelText {
public:
    // Largest weight taken from a level text: the weighted lists hold one
    // entry per unit of weight, so a huge weight must not size an array.
    static constexpr int kMaxWeight = 1000;

    // Every part between separators, empty parts included.
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // A text field that is empty or exactly "NULL" is not read.
    static bool IsSkipped(std::string_view text) { return text.empty() || text == "NULL"; }
    static bool StartsWith(std::string_view text, std::string_view prefix) {
        return text.substr(0, prefix.size()) == prefix;
    }
    // The text after its first n characters; empty when it is shorter.
    static std::string_view After(std::string_view text, size_t n) {
        return n < text.size() ? text.substr(n) : std::string_view{};
    }

    // A whole decimal number. Anything else reads as 0 and numbers beyond
    // 32 bits clamp; both are logged under `where`.
    static int ReadInt(std::string_view text, std::string_view where);
    // The character at `index` as a digit; a missing or non-digit character
    // reads as 0, logged.
    static int ReadDigit(std::string_view text, size_t index, std::string_view where);
    // A weight clamped to 0..kMaxWeight, logged when it had to move.
    static int ClampWeight(int weight, std::string_view where);

    // "FennickGame <where>: <message>" at error level.
    static void Reject(std::string_view where, std::string_view message);
    // A value quoted for a log line, cut short when it is long.
    static std::string Quote(std::string_view text);
};

}  // namespace game
