#pragma once
// The date-time texts the game writes and reads: the default text form (the
// invariant culture's general form) and a lenient reader for the usual
// forms of stored and shipped date texts.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace game {

class DateTimeText {
public:
    // The default text of a date-time: "12/27/2026 09:05:00".
    static constexpr std::string_view kDefaultFormat = "MM/dd/yyyy HH:mm:ss";
    // The fixed form of the timers: "12/27/2026 9:05".
    static constexpr std::string_view kTimerFormat = "MM/dd/yyyy H:mm";

    static std::string ToDefaultText(const engine::DateTime& value) { return value.Format(kDefaultFormat); }

    // Month/day/year with an optional time (with or without seconds), or
    // year-month-day with an optional time after a space or a 'T';
    // surrounding white space is ignored. std::nullopt for anything else.
    static std::optional<engine::DateTime> TryParse(std::string_view text);
};

}  // namespace game
