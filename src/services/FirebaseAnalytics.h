#pragma once
// The game's outlet to the analytics service: user properties and the
// named events. No analytics service is linked: what would be sent is kept
// here, in order, as the service would receive it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game {

class FirebaseAnalytics {
public:
    struct Parameter {
        std::string name;
        std::variant<int64_t, std::string> value;
        bool operator==(const Parameter&) const = default;
    };
    struct Event {
        std::string name;
        std::vector<Parameter> parameters;
    };
    static constexpr std::string_view keyPlayLevel = "play_level";

    static void LogEvent(std::string_view name, std::vector<Parameter> parameters);
    // "play_level" with "level" and "result" ("win" or "lose").
    static void LogPlayLevel(int level, std::string_view result);
    // Every event logged since the last reset, the oldest first.
    static const std::vector<Event>& LoggedEvents();
    static void ResetEvents();

    static void SetUserProperties(std::string_view name, std::string_view value);
    // The value last set for a user property; empty text when never set.
    static std::string GetUserProperty(std::string_view name);
    // Forgets every property (a new run of the service).
    static void ResetUserProperties();

private:
    static std::map<std::string, std::string, std::less<>>& Properties();
    static std::vector<Event>& Events();
};

}  // namespace game
