/*
 * Stateless conversions of numbers, times and colours. The time parts are split by integer
 * division and padded by one helper, while the conversions that depend on the present moment read
 * the engine's current clock.
 */
#include "foundation/ConvertFormat.h"

#include <cstdlib>

#include "foundation/DateTimeText.h"
#include "foundation/Utils.h"

namespace game {
namespace {

// At least two digits, the sign in front: -5 gives "-05".
std::string D2(int value) {
    // Widened first because the absolute value of the lowest int does not fit in an int.
    std::string digits = std::to_string(std::abs(static_cast<int64_t>(value)));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string ConvertFormat::ConvertNumberToCurrency(int value) { return Utils::GetCurrencyNumberString(value); }

// Minutes are not wrapped into hours: 3725 gives "62:05".
std::string ConvertFormat::ConvertTimToMS(int seconds) { return D2(seconds / 60) + ":" + D2(seconds % 60); }

std::string ConvertFormat::ConvertTimeToHMS(int seconds) {
    return D2(seconds / 3600) + ":" + D2(seconds % 3600 / 60) + ":" + D2(seconds % 60);
}

int64_t ConvertFormat::ConvertToTimestamp(const engine::DateTime& value) {
    return (value.ToUnixMilliseconds() - Epoch.ToUnixMilliseconds()) / 1000;
}

engine::DateTime ConvertFormat::UnixTimeStampToDateTime(double seconds) {
    const engine::Clock& clock = engine::Clock::Current();
    // The local offset is the gap between the clock's two readings, such as 32400 for nine hours
    // ahead.
    int64_t offset = clock.Now().ToUnixSeconds() - clock.UtcNow().ToUnixSeconds();
    return Utils::UnixTimeStampToDateTime(seconds).AddSeconds(offset);
}

std::chrono::milliseconds ConvertFormat::GetRemainTime(std::string_view startText, std::string_view endText) {
    auto start = DateTimeText::TryParse(startText);
    auto end = DateTimeText::TryParse(endText);
    if (!start || !end) return std::chrono::milliseconds{0};
    // Negative once the end has passed, so callers cannot take zero as the only sign of expiry.
    return std::chrono::milliseconds{end->ToUnixMilliseconds() -
                                     engine::Clock::Current().UtcNow().ToUnixMilliseconds()};
}

engine::Color ConvertFormat::ConvertColor(int r, int g, int b) { return ConvertColor(r, g, b, 255); }

engine::Color ConvertFormat::ConvertColor(int r, int g, int b, int a) {
    // The float divisor avoids integer division, so 51 gives 0.2; nothing is clamped, and 510
    // gives 2.
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

}  // namespace game
