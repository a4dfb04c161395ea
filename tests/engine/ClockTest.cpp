/*
 * Checks the calendar arithmetic of DateTime and the clocks that hand such values out. Conversions
 * to and from Unix time are held against known values and against gmtime_r; adding, ordering,
 * formatting and parsing are then tried at the edges of months, years and the epoch. FixedClock is
 * checked for its local and UTC readings, and the plain Clock against the C library. Two tests
 * change process-wide state, the current clock and the TZ variable, and undo it before they end,
 * because later tests in the same process would see it.
 */
#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace engine {
namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime{y, mo, d, h, mi, s, ms};
}

// Used for failure messages only. The milliseconds follow the dot as a plain number without
// leading zeros, so 5 ms reads as ".5".
std::string Show(const DateTime& t) { return t.Format("yyyy-MM-dd HH:mm:ss") + "." + std::to_string(t.millisecond); }

TEST(ClockTest, UnixSecondsKnownValues) {
    struct Case {
        DateTime t;
        int64_t unix;
    };
    // The rows sit on edges: one second before the epoch, the day after a century leap day, one
    // past the largest 32-bit signed value, and both ends of the years 1 to 9999.
    const Case cases[] = {
        {At(1970, 1, 1), 0},
        {At(2026, 12, 27), 1798329600},
        {At(1969, 12, 31, 23, 59, 59), -1},
        {At(2000, 3, 1), 951868800},
        {At(2024, 2, 29, 12, 0, 0), 1709208000},
        {At(2038, 1, 19, 3, 14, 8), 2147483648},
        {At(1900, 1, 1), -2208988800},
        {At(1, 1, 1), -62135596800},
        {At(9999, 12, 31, 23, 59, 59), 253402300799},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.t));
        EXPECT_EQ(c.t.ToUnixSeconds(), c.unix);
        EXPECT_EQ(DateTime::FromUnixSeconds(c.unix), c.t);
    }
    EXPECT_EQ(At(1970, 1, 1, 0, 0, 1, 250).ToUnixMilliseconds(), 1250);
    // Times before the epoch round down: -1 ms is second -1 plus 999 ms, not second 0 minus 1 ms.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1), At(1969, 12, 31, 23, 59, 59, 999));
}

// gmtime_r is an independent oracle for the calendar arithmetic.
TEST(ClockTest, FromUnixSecondsAgreesWithGmtime) {
    // The step is 90 days, 29 minutes and 37 seconds, so the time of day shifts along with the
    // date. The range runs from about 1811 to 2128 and so takes in 1900 and 2100, which are not
    // leap years.
    for (int64_t s = -5'000'000'000; s <= 5'000'000'000; s += 7'777'777) {
        const std::time_t t = static_cast<std::time_t>(s);
        std::tm tm{};
        ASSERT_TRUE(gmtime_r(&t, &tm));
        const DateTime d = DateTime::FromUnixSeconds(s);
        // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. ASSERT stops at
        // the first mismatch, since one wrong rule could fail hundreds of samples.
        ASSERT_EQ(d, At(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec)) << s;
        ASSERT_EQ(d.DayOfWeek(), tm.tm_wday) << s;
        ASSERT_EQ(d.ToUnixSeconds(), s);
    }
}

TEST(ClockTest, AddSecondsCrossesBoundariesAndKeepsMilliseconds) {
    EXPECT_EQ(At(2026, 12, 31, 23, 59, 59, 500).AddSeconds(1), At(2027, 1, 1, 0, 0, 0, 500));
    EXPECT_EQ(At(2024, 2, 28, 12).AddSeconds(86400), At(2024, 2, 29, 12));
    EXPECT_EQ(At(2023, 2, 28, 12).AddSeconds(86400), At(2023, 3, 1, 12));
    EXPECT_EQ(At(1970, 1, 1).AddSeconds(-1), At(1969, 12, 31, 23, 59, 59));
    // No 29 February lies between these dates, so 365 days back lands on the same day of the year
    // before.
    EXPECT_EQ(At(2026, 3, 1).AddSeconds(-86400 * 365), At(2025, 3, 1));
    // 900 + 200 = 1100 ms, which carries one second and leaves 100.
    EXPECT_EQ(At(2026, 1, 1, 0, 0, 0, 900).AddMilliseconds(200), At(2026, 1, 1, 0, 0, 1, 100));
    EXPECT_EQ(At(2026, 1, 1).AddMilliseconds(-1), At(2025, 12, 31, 23, 59, 59, 999));
}

TEST(ClockTest, DayOfWeekAndOrdering) {
    EXPECT_EQ(At(1970, 1, 1).DayOfWeek(), 4);  // Thursday.
    // Sunday is 0, which agrees with tm_wday and with Thursday being 4 above.
    EXPECT_EQ(At(2026, 12, 27).DayOfWeek(), 0);
    EXPECT_EQ(At(2000, 2, 29).DayOfWeek(), 2);
    EXPECT_EQ(At(1969, 12, 28).DayOfWeek(), 0);

    // The larger unit decides first: January sorts before February although 31 is greater than 1.
    EXPECT_LT(At(2026, 1, 31, 23, 59, 59), At(2026, 2, 1));
    EXPECT_LT(At(2026, 5, 5, 10, 0, 0, 1), At(2026, 5, 5, 10, 0, 0, 2));
    EXPECT_GT(At(2027, 1, 1), At(2026, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(At(2026, 5, 5), At(2026, 5, 5));
}

TEST(ClockTest, FormatTokens) {
    // Month, day, hour, minute and second are all single digits, so padded and unpadded tokens
    // give different text.
    const DateTime t = At(2026, 3, 7, 9, 5, 4);
    struct Case {
        const char* format;
        const char* expected;
    };
    // Characters that form no token are copied as they are, like the brackets here or the lone y
    // in "xyz".
    const Case cases[] = {
        {"MM/dd/yyyy H:mm", "03/07/2026 9:05"},
        {"M/d/yyyy HH:mm:ss", "3/7/2026 09:05:04"},
        {"yyyyMMddHHmmss", "20260307090504"},
        {"d.M.yyyy", "7.3.2026"},
        {"[yyyy] at H", "[2026] at 9"},
        {"", ""},
        {"xyz", "xyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(t.Format(c.format), c.expected);
    }
    EXPECT_EQ(At(2026, 12, 27, 23, 59, 59).Format("MM/dd/yyyy H:mm"), "12/27/2026 23:59");
    EXPECT_EQ(At(33, 1, 1).Format("yyyy"), "0033");
}

TEST(ClockTest, ParseAcceptsWellFormedTexts) {
    struct Case {
        const char* text;
        const char* format;
        DateTime expected;
    };
    // Parts the pattern does not name fall back to 1970-01-01 00:00:00, as "10:20" shows. M and d
    // take one digit or two, so "1/2" and "11/30" both fit the same pattern.
    const Case cases[] = {
        {"12/27/2026 9:05", "MM/dd/yyyy H:mm", At(2026, 12, 27, 9, 5)},
        {"12/27/2026 23:59", "MM/dd/yyyy H:mm", At(2026, 12, 27, 23, 59)},
        {"1/2/2026 0:00", "M/d/yyyy H:mm", At(2026, 1, 2)},
        {"11/30/2026 12:00", "M/d/yyyy H:mm", At(2026, 11, 30, 12)},
        {"2024-02-29 08:30:15", "yyyy-MM-dd HH:mm:ss", At(2024, 2, 29, 8, 30, 15)},
        {"20260307090504", "yyyyMMddHHmmss", At(2026, 3, 7, 9, 5, 4)},
        {"2026", "yyyy", At(2026, 1, 1)},
        {"10:20", "HH:mm", At(1970, 1, 1, 10, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + c.format);
        const auto t = DateTime::Parse(c.text, c.format);
        ASSERT_TRUE(t);
        EXPECT_EQ(*t, c.expected) << Show(*t);
        // Formatting back with the same pattern gives the same text.
        EXPECT_EQ(t->Format(c.format), c.text);
    }
}

TEST(ClockTest, ParseRejectsBadTexts) {
    struct Case {
        const char* text;
        const char* format;
    };
    // Each row should fail for one reason, so keep the rest of its text well formed when adding
    // one. M accepts neither a leading plus nor a third digit.
    const Case cases[] = {
        {"", "MM/dd/yyyy H:mm"},
        {"13/01/2026 9:05", "MM/dd/yyyy H:mm"},  // Month 13.
        {"00/10/2026 9:05", "MM/dd/yyyy H:mm"},  // Month 0.
        {"02/30/2026 9:05", "MM/dd/yyyy H:mm"},  // No such day.
        {"02/29/2025 9:05", "MM/dd/yyyy H:mm"},  // Not a leap year.
        {"04/31/2026 9:05", "MM/dd/yyyy H:mm"},
        {"12/00/2026 9:05", "MM/dd/yyyy H:mm"},
        {"12/27/2026 24:00", "MM/dd/yyyy H:mm"},
        {"12/27/2026 9:60", "MM/dd/yyyy H:mm"},
        {"12/27/2026 9:05:60", "MM/dd/yyyy H:mm:ss"},
        {"1/27/2026 9:05", "MM/dd/yyyy H:mm"},   // MM needs two digits.
        {"12/27/26 9:05", "MM/dd/yyyy H:mm"},    // yyyy needs four.
        {"12/27/0000 9:05", "MM/dd/yyyy H:mm"},  // There is no year 0.
        {"12-27-2026 9:05", "MM/dd/yyyy H:mm"},  // Wrong separator.
        {"12/27/2026 9:05 ", "MM/dd/yyyy H:mm"}, // Left-over text.
        {" 12/27/2026 9:05", "MM/dd/yyyy H:mm"},
        {"12/27/2026 9:5", "MM/dd/yyyy H:mm"},
        {"12/27/2026", "MM/dd/yyyy H:mm"},       // Cut short.
        {"ab/cd/efgh i:jk", "MM/dd/yyyy H:mm"},
        {"+1/27/2026 9:05", "M/dd/yyyy H:mm"},
        {"123/27/2026 9:05", "M/dd/yyyy H:mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + c.format);
        EXPECT_FALSE(DateTime::Parse(c.text, c.format));
    }
}

TEST(ClockTest, FixedClockSetAndAdvance) {
    // The clock is set in local time with an offset in seconds, and UTC is local minus offset:
    // 01:30 on the 27th less 9 hours is 16:30 on the 26th.
    FixedClock clock(At(2026, 12, 27, 1, 30), 9 * 3600);  // UTC+9.
    EXPECT_EQ(clock.Now(), At(2026, 12, 27, 1, 30));
    EXPECT_EQ(clock.UtcNow(), At(2026, 12, 26, 16, 30));
    EXPECT_EQ(clock.UnixNow(), At(2026, 12, 26, 16, 30).ToUnixSeconds());

    clock.Advance(23 * 3600);
    EXPECT_EQ(clock.Now(), At(2026, 12, 28, 0, 30));
    clock.Advance(-3600);
    EXPECT_EQ(clock.Now(), At(2026, 12, 27, 23, 30));
    clock.AdvanceMilliseconds(1500);
    EXPECT_EQ(clock.Now(), At(2026, 12, 27, 23, 30, 1, 500));

    // Set replaces the offset along with the time. A negative offset moves UTC ahead: midnight
    // plus 5 hours is 05:00.
    clock.Set(At(2026, 1, 1), -5 * 3600);  // UTC-5.
    EXPECT_EQ(clock.UtcNow(), At(2026, 1, 1, 5));
}

TEST(ClockTest, CurrentCanBeReplacedAndRestored) {
    // The test keeps its own pointer, so it can advance the clock after installing it and see the
    // change through Clock::Current().
    auto fixed = std::make_shared<FixedClock>(At(2001, 2, 3, 4, 5, 6));
    Clock::SetCurrent(fixed);
    EXPECT_EQ(Clock::Current().Now(), At(2001, 2, 3, 4, 5, 6));
    fixed->Advance(60);
    EXPECT_EQ(Clock::Current().Now(), At(2001, 2, 3, 4, 6, 6));

    // Passing null brings the real clock back. The checks above are EXPECTs, which do not return
    // on failure, so this line is still reached.
    Clock::SetCurrent(nullptr);
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    EXPECT_NEAR(static_cast<double>(Clock::Current().UnixNow()), static_cast<double>(now), 2.0);
}

TEST(ClockTest, SystemClockLocalTimeFollowsTheTimeZone) {
    const char* old = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv. The optional keeps
    // an unset TZ apart from an empty one.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("TZ", "XYZ-3", 1);  // POSIX spelling of UTC+3, no zone files needed.
    ::tzset();
    Clock system;
    // Both readings are taken while the test zone is in force; TZ is restored before anything is
    // checked.
    const DateTime utc = system.UtcNow();
    const DateTime local = system.Now();
    if (saved)
        ::setenv("TZ", saved->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();

    EXPECT_TRUE(utc.IsValid());
    EXPECT_TRUE(local.IsValid());
    // ToUnixSeconds reads the fields as if they were UTC, so the difference between the two is the
    // zone offset, 10800 seconds. The tolerance covers the moment between the readings.
    EXPECT_NEAR(static_cast<double>(local.ToUnixSeconds() - utc.ToUnixSeconds()), 3 * 3600.0, 2.0);
}

}  // namespace
}  // namespace engine
