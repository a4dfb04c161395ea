// Number and duration texts, Unix-time conversions and the Bezier point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "foundation/Utils.h"

using engine::DateTime;
using engine::Vector3;
using game::Utils;

namespace {

// Number and duration texts, conversions between dates and Unix seconds, and a curve point are
// checked here without a world or any files. Most cases sit where a rule changes: a new digit
// group, a rounding tie, the first hour or day, the epoch, or the end of an integer range. The
// date conversions are checked in both directions, once as a round trip through the 32-bit form.
TEST(UtilsNumberText, WholeNumbersGetGroupSeparators) {
    EXPECT_EQ(Utils::GetCurrencyNumberString(0), "0");
    EXPECT_EQ(Utils::GetCurrencyNumberString(999), "999");
    EXPECT_EQ(Utils::GetCurrencyNumberString(1000), "1,000");
    EXPECT_EQ(Utils::GetCurrencyNumberString(1234567), "1,234,567");
    EXPECT_EQ(Utils::GetCurrencyNumberString(-1234567), "-1,234,567");
    EXPECT_EQ(Utils::GetCurrencyNumberString(-100), "-100");
    // The lowest value has no positive counterpart in its own type, since 2,147,483,648 is one
    // above the 32-bit maximum, so simply negating it would overflow.
    EXPECT_EQ(Utils::GetCurrencyNumberString(std::numeric_limits<int32_t>::min()), "-2,147,483,648");
    EXPECT_EQ(Utils::GetCurrencyNumberString(std::numeric_limits<uint32_t>::max()), "4,294,967,295");
    EXPECT_EQ(Utils::GetCurrencyNumberString(std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808");
}

TEST(UtilsNumberText, DoublesRoundHalfAwayFromZeroAtFifteenDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // Ties move away from zero, so 2.5 gives 3 and -2.5 gives -3. Values that round to zero lose
    // their sign. Only fifteen significant digits are kept: 123456789012345678 becomes
    // 123456789012346 followed by three zeros. NaN and the infinities give words without
    // separators.
    const Case cases[] = {
        {1234.4, "1,234"},
        {1234.5, "1,235"},
        {2.5, "3"},
        {-2.5, "-3"},
        {0.5, "1"},
        {0.4, "0"},
        {-0.4, "0"},
        {999999.5, "1,000,000"},
        {1e20, "100,000,000,000,000,000,000"},
        {123456789012345678.0, "123,456,789,012,346,000"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::GetCurrencyNumberString(c.value), c.text) << c.value;
}

TEST(UtilsTimeText, FormsByLength) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Hours appear from 3600 seconds and days from 86400, and the day number is not padded. The
    // value 90061 is 86400 + 3600 + 60 + 1, which gives one of each unit. Negative durations show
    // as zero.
    const Case cases[] = {
        {0, "00:00"},          {59, "00:59"},          {600, "10:00"},       {3599, "59:59"},
        {3600, "01:00:00"},    {86399, "23:59:59"},    {86400, "1d:00:00:00"}, {90061, "1d:01:01:01"},
        {12 * 86400 + 5, "12d:00:00:05"}, {-5, "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::GetTimeFormat(c.seconds), c.text) << c.seconds;
}

TEST(UtilsUnixTime, TimestampsCountFromTheEpochWithoutZoneConversion) {
    DateTime t{2026, 12, 27, 9, 5, 30, 999};
    // The 999 milliseconds are cut off, not rounded up to the next second.
    EXPECT_EQ(Utils::ConvertToTimestamp(t), 1798362330);
    // Truncation goes toward zero on both sides of the epoch.
    EXPECT_EQ(Utils::ConvertToTimestamp(DateTime{1969, 12, 31, 23, 59, 59, 500}), 0);
    // This time is exactly two seconds before the epoch, so nothing is cut off.
    EXPECT_EQ(Utils::ConvertToTimestamp(DateTime{1969, 12, 31, 23, 59, 58, 0}), -2);
    // Past the 32-bit range the value holds at the limit instead of wrapping.
    EXPECT_EQ(Utils::ConvertToTimestamp(DateTime{2100, 1, 1}), std::numeric_limits<int32_t>::max());
}

TEST(UtilsUnixTime, SixtyFourBitTimestampsAreExactWholeSeconds) {
    struct Case {
        DateTime t;
        int64_t seconds;
    };
    const Case cases[] = {
        {DateTime{1970, 1, 1, 0, 0, 1, 500}, 1},
        {DateTime{2026, 12, 27, 9, 5, 30, 999}, 1798362330},  // a float is off by tens of seconds here
        {DateTime{2026, 12, 27, 9, 5, 31}, 1798362331},
        {DateTime{2100, 1, 1}, 4102444800},                    // past the 32-bit range, not clamped
        {DateTime{1969, 12, 31, 23, 59, 59, 500}, 0},
        {DateTime{1969, 12, 31, 23, 59, 58, 0}, -2},
        {DateTime{1, 1, 1}, -62135596800},
    };
    // Despite the name, the result is a 64-bit integer; the check stops the build if the type
    // changes.
    static_assert(std::is_same_v<decltype(Utils::ConvertToTimestampDouble(DateTime{})), int64_t>);
    for (const Case& c : cases) EXPECT_EQ(Utils::ConvertToTimestampDouble(c.t), c.seconds) << c.seconds;
}

TEST(UtilsUnixTime, SecondsBackToUtcDateTime) {
    // The fraction .25 is exact in binary, so it gives exactly 250 milliseconds.
    EXPECT_EQ(Utils::UnixTimeStampToDateTime(1798362330.25), (DateTime{2026, 12, 27, 9, 5, 30, 250}));
    // One and a half seconds before midnight is 58.5 seconds into the last minute, so the
    // milliseconds stay positive for times before the epoch.
    EXPECT_EQ(Utils::UnixTimeStampToDateTime(-1.5), (DateTime{1969, 12, 31, 23, 59, 58, 500}));
    DateTime t{2001, 2, 3, 4, 5, 6};
    // The round trip is exact because this time has no milliseconds and fits in 32 bits.
    EXPECT_EQ(Utils::UnixTimeStampToDateTime(Utils::ConvertToTimestamp(t)), t);
    // NaN, infinity and a number far beyond any date all fall back to the epoch.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 1e300})
        EXPECT_EQ(Utils::UnixTimeStampToDateTime(bad), Utils::Epoch) << bad;
}

TEST(UtilsBezier, QuadraticPointWithClampedT) {
    Vector3 start{0, 0, 0}, control{100, 300, 0}, target{200, 0, 10};
    EXPECT_EQ(Utils::Bezier(0, start, control, target), start);
    EXPECT_EQ(Utils::Bezier(1, start, control, target), target);
    // At one half the weights are 0.25, 0.5 and 0.25: x is 50 + 50 = 100, y is 150 and z is 2.5.
    EXPECT_EQ(Utils::Bezier(0.5f, start, control, target), (Vector3{100, 150, 2.5f}));
    EXPECT_EQ(Utils::Bezier(-1, start, control, target), start);
    // Values of t outside 0 to 1 give the end points, so a step that overshoots stops on the
    // target.
    EXPECT_EQ(Utils::Bezier(3, start, control, target), target);
}

}  // namespace
