/*
 * Converts calendar dates to and from Unix time, formats and parses them by pattern, and supplies
 * the current time. Date arithmetic goes through a count of days or milliseconds since 1970, using
 * integers only. Format and Parse share the same pattern splitter and field lookup, so they agree
 * on what a pattern means. A process-wide slot can hold a replacement clock, with the system clock
 * used while it is empty.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds toward negative infinity where plain division rounds toward zero. One millisecond before
// 1970 must fall in day -1, not day 0, for the remainder to stay non-negative.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 in the proleptic Gregorian calendar; eras of 400
// years keep the arithmetic exact for negative years too.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day comes last, where it shifts no other month.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;                                  // [0, 399]
    // The formula gives the days before each month counted from March: 0 for March, (153 + 2) / 5
    // = 31 for April, 306 for January.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
    // The offset makes 1970-01-01 day 0: year 1969 gives era 4 and day 135080 within it, and 4 *
    // 146097 + 135080 = 719468.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // The leap days passed so far are taken out before dividing by 365, or the last days of a long
    // run would spill into the next year.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Gives January and February back to the calendar year they were moved out of.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table; IsValid checks that before calling.
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

enum class Token { Year4, Month2, Month1, Day2, Day1, Hour2, Hour1, Minute2, Second2, Literal };

struct Piece {
    Token token;
    std::size_t length;  // Characters of the format consumed.
};

// Takes the next token or a single literal character from the front of a non-empty pattern. Token
// letters cannot be escaped, so a "d" or "M" meant as plain text is still read as a field.
Piece NextPiece(std::string_view f) {
    struct Entry {
        std::string_view text;
        Token token;
    };
    // Longest first, so "MM" wins over "M".
    static constexpr Entry kTokens[] = {
        {"yyyy", Token::Year4}, {"MM", Token::Month2}, {"dd", Token::Day2}, {"HH", Token::Hour2},
        {"mm", Token::Minute2}, {"ss", Token::Second2}, {"M", Token::Month1}, {"d", Token::Day1},
        {"H", Token::Hour1},
    };
    for (const auto& e : kTokens)
        if (f.substr(0, e.text.size()) == e.text) return {e.token, e.text.size()};
    return {Token::Literal, 1};
}

// Points into the given DateTime, so it serves both reading and writing. Null comes back only for
// a literal, which Format and Parse handle before calling.
int* Field(DateTime& t, Token token) {
    switch (token) {
        case Token::Year4: return &t.year;
        case Token::Month2:
        case Token::Month1: return &t.month;
        case Token::Day2:
        case Token::Day1: return &t.day;
        case Token::Hour2:
        case Token::Hour1: return &t.hour;
        case Token::Minute2: return &t.minute;
        case Token::Second2: return &t.second;
        case Token::Literal: return nullptr;
    }
    return nullptr;
}

// Fixed digit count (min == max) or one-or-two for the short tokens.
void DigitWidth(Token token, int& min, int& max) {
    switch (token) {
        case Token::Year4: min = max = 4; return;
        case Token::Month1:
        case Token::Day1:
        case Token::Hour1: min = 1; max = 2; return;
        default: min = max = 2; return;
    }
}

void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Padding goes in before the sign, so -5 at width 4 becomes -0005. Longer numbers are kept
    // whole, not cut.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    if (value < 0) out += '-';
    out += digits;
}

DateTime FromTm(const std::tm& tm, int millisecond) {
    // The C structure counts years from 1900 and months from 0.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                    tm.tm_min,         tm.tm_sec,     millisecond};
}

std::shared_ptr<Clock>& CurrentSlot() {
    static std::shared_ptr<Clock> slot;
    return slot;
}

}  // namespace

int64_t DateTime::ToUnixSeconds() const {
    // The fields are taken as UTC and are not checked; an hour of 25 simply counts as 1:00 on the
    // next day.
    return DaysFromCivil(year, month, day) * kSecondsPerDay + int64_t{hour} * 3600 +
           int64_t{minute} * 60 + second;
}

int64_t DateTime::ToUnixMilliseconds() const { return ToUnixSeconds() * 1000 + millisecond; }

DateTime DateTime::FromUnixSeconds(int64_t seconds) { return FromUnixMilliseconds(seconds * 1000); }

DateTime DateTime::FromUnixMilliseconds(int64_t ms) {
    DateTime t;
    // Flooring leaves rest between 0 and 86399999 even before 1970, so every time field comes out
    // non-negative.
    const int64_t days = FloorDiv(ms, kSecondsPerDay * 1000);
    int64_t rest = ms - days * kSecondsPerDay * 1000;
    CivilFromDays(days, t.year, t.month, t.day);
    t.millisecond = static_cast<int>(rest % 1000);
    rest /= 1000;
    t.second = static_cast<int>(rest % 60);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.hour = static_cast<int>(rest / 3600);
    return t;
}

DateTime DateTime::AddSeconds(int64_t seconds) const { return AddMilliseconds(seconds * 1000); }

DateTime DateTime::AddMilliseconds(int64_t milliseconds) const {
    return FromUnixMilliseconds(ToUnixMilliseconds() + milliseconds);
}

int DateTime::DayOfWeek() const {
    // 1970-01-01 was a Thursday.
    const int64_t days = DaysFromCivil(year, month, day);
    // This is (days + 4) modulo 7 with a floored quotient, giving 0 for Sunday to 6 for Saturday.
    // Day 0 gives 4, and day 3 gives 3 - 7 + 4 = 0.
    return static_cast<int>(days - FloorDiv(days + 4, 7) * 7 + 4);
}

bool DateTime::IsValid() const {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
           millisecond >= 0 && millisecond <= 999;
}

std::string DateTime::Format(std::string_view format) const {
    std::string out;
    // Field needs an object it could write to, so a const method has to pass a copy.
    DateTime copy = *this;
    while (!format.empty()) {
        const Piece p = NextPiece(format);
        if (p.token == Token::Literal) {
            out += format.front();
        } else {
            int min = 0, max = 0;
            DigitWidth(p.token, min, max);
            // The minimum width only sets padding: "M" prints 3 as 3 and 12 as 12, while "MM"
            // prints 03.
            AppendNumber(out, *Field(copy, p.token), min);
        }
        format.remove_prefix(p.length);
    }
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text, std::string_view format) {
    // Fields the pattern does not mention keep their default values, and these must pass the
    // validity check too.
    DateTime t;
    while (!format.empty()) {
        const Piece p = NextPiece(format);
        if (p.token == Token::Literal) {
            if (text.empty() || text.front() != format.front()) return std::nullopt;
            text.remove_prefix(1);
        } else {
            int min = 0, max = 0;
            DigitWidth(p.token, min, max);
            int value = 0, n = 0;
            // Short tokens take two digits when they can and never give one back: "Hmm" on "123"
            // reads hour 12, finds one digit for the minutes and fails.
            while (n < max && n < static_cast<int>(text.size()) && text[n] >= '0' && text[n] <= '9') {
                value = value * 10 + (text[n] - '0');
                ++n;
            }
            if (n < min) return std::nullopt;
            *Field(t, p.token) = value;
            text.remove_prefix(n);
        }
        format.remove_prefix(p.length);
    }
    // Leftover text is a failure, and so is a date such as 31 April, which only the complete set
    // of fields can reveal.
    if (!text.empty() || !t.IsValid() || t.year < 1) return std::nullopt;
    return t;
}

DateTime Clock::Now() const {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = static_cast<std::time_t>(FloorDiv(ms, 1000));
    std::tm tm{};
    // If the local conversion fails, the time is given in UTC instead.
    if (!localtime_r(&secs, &tm)) return DateTime::FromUnixMilliseconds(ms);
    // The result holds local wall time without its offset, so ToUnixMilliseconds on it differs
    // from real Unix time by that offset.
    return FromTm(tm, static_cast<int>(ms - FloorDiv(ms, 1000) * 1000));
}

DateTime Clock::UtcNow() const {
    const auto now = std::chrono::system_clock::now();
    return DateTime::FromUnixMilliseconds(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

Clock& Clock::Current() {
    static Clock system;
    const auto& slot = CurrentSlot();
    // The slot may be the clock's last owner, so the returned reference should not be kept across
    // a SetCurrent call.
    return slot ? *slot : system;
}

// Passing null empties the slot and brings the system clock back.
void Clock::SetCurrent(std::shared_ptr<Clock> clock) { CurrentSlot() = std::move(clock); }

}  // namespace engine
