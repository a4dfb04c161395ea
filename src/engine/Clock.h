#pragma once
// Wall-clock time behind an interface, so daily rewards, timers and event
// windows can be tested at any date.
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A calendar date and time of day with no time zone attached: whether it is
// local or UTC is up to whoever made it. Comparison is chronological for
// valid values.
struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int millisecond = 0;

    auto operator<=>(const DateTime&) const = default;

    // Seconds since 1970-01-01 00:00:00 reading the fields as UTC (no zone
    // conversion); milliseconds are dropped.
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);

    DateTime AddSeconds(int64_t seconds) const;
    DateTime AddMilliseconds(int64_t milliseconds) const;
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const;
    // Field ranges, the day checked against the month's length.
    bool IsValid() const;

    // Tokens: yyyy, MM, M, dd, d, HH, H, mm, ss (M, d, H without a leading
    // zero); every other character is copied as it is. "MM/dd/yyyy H:mm" ->
    // "12/27/2026 9:05".
    std::string Format(std::string_view format) const;
    // The inverse, strict: literals must match exactly, yyyy takes four
    // digits, MM/dd/HH/mm/ss two, M/d/H one or two; no text may be left over
    // and the result must be a valid date. Fields the format lacks keep the
    // defaults above (1970-01-01 00:00:00.000).
    static std::optional<DateTime> Parse(std::string_view text, std::string_view format);
};

// The system clock; subclass to control time in tests.
class Clock {
public:
    virtual ~Clock() = default;
    // Local time (the process's time zone).
    virtual DateTime Now() const;
    virtual DateTime UtcNow() const;
    int64_t UnixNow() const { return UtcNow().ToUnixSeconds(); }

    // The clock game code reads. Do not keep the reference across SetCurrent.
    static Clock& Current();
    // nullptr restores the system clock.
    static void SetCurrent(std::shared_ptr<Clock> clock);
};

// Stands still until told to move.
class FixedClock : public Clock {
public:
    FixedClock() = default;
    explicit FixedClock(DateTime local, int utcOffsetSeconds = 0) { Set(local, utcOffsetSeconds); }

    // `local` is Now(); UtcNow() is `local` minus the offset (east positive).
    void Set(DateTime local, int utcOffsetSeconds = 0) {
        local_ = local;
        offset_ = utcOffsetSeconds;
    }
    void Advance(int64_t seconds) { local_ = local_.AddSeconds(seconds); }
    void AdvanceMilliseconds(int64_t milliseconds) { local_ = local_.AddMilliseconds(milliseconds); }

    DateTime Now() const override { return local_; }
    DateTime UtcNow() const override { return local_.AddSeconds(-offset_); }

private:
    DateTime local_;
    int offset_ = 0;
};

}  // namespace engine
