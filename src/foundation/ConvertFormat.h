#pragma once
// A second set of text, time and colour conversions, kept alongside Utils;
// the game itself does not call them.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Clock.h"
#include "engine/Math.h"

namespace game {

class ConvertFormat {
public:
    static constexpr engine::DateTime Epoch{};

    // Group separators: 1,234,567.
    static std::string ConvertNumberToCurrency(int value);
    // "mm:ss" from seconds, each part at least two digits.
    static std::string ConvertTimToMS(int seconds);
    // "hh:mm:ss" from seconds, each part at least two digits.
    static std::string ConvertTimeToHMS(int seconds);
    // Whole seconds since the epoch, truncated toward zero; no zone conversion.
    static int64_t ConvertToTimestamp(const engine::DateTime& value);
    // The epoch plus the seconds, in local time (Utils' counterpart stays in UTC).
    static engine::DateTime UnixTimeStampToDateTime(double seconds);
    // The end date-time minus the current UTC time when both texts read as
    // date-times, else zero; the start text plays no other part.
    static std::chrono::milliseconds GetRemainTime(std::string_view startText, std::string_view endText);
    // Components 0..255 to 0..1; alpha 1 when omitted.
    static engine::Color ConvertColor(int r, int g, int b);
    static engine::Color ConvertColor(int r, int g, int b, int a);
};

}  // namespace game
