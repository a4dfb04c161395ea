/*
 * Keeps events and user properties in two static stores shared by all callers, each with its own
 * reset, so clearing the events leaves the properties in place.
 */
#include "services/FirebaseAnalytics.h"

namespace game {

std::map<std::string, std::string, std::less<>>& FirebaseAnalytics::Properties() {
    // Built on the first call, so it is ready whenever it is first used.
    static std::map<std::string, std::string, std::less<>> properties;
    return properties;
}

std::vector<FirebaseAnalytics::Event>& FirebaseAnalytics::Events() {
    static std::vector<Event> events;
    return events;
}

void FirebaseAnalytics::LogEvent(std::string_view name, std::vector<Parameter> parameters) {
    Events().push_back(Event{std::string(name), std::move(parameters)});
}

void FirebaseAnalytics::LogPlayLevel(int level, std::string_view result) {
    // The string is built explicitly because a string_view doesn't convert to one implicitly.
    LogEvent(keyPlayLevel, {{"level", int64_t{level}}, {"result", std::string(result)}});
}

// This is the live list, not a copy: later logging or a reset changes it and can invalidate
// references to its elements.
const std::vector<FirebaseAnalytics::Event>& FirebaseAnalytics::LoggedEvents() { return Events(); }

void FirebaseAnalytics::ResetEvents() { Events().clear(); }

void FirebaseAnalytics::SetUserProperties(std::string_view name, std::string_view value) {
    Properties().insert_or_assign(std::string(name), std::string(value));
}

std::string FirebaseAnalytics::GetUserProperty(std::string_view name) {
    auto& props = Properties();
    auto it = props.find(name);
    // A property set to empty text reads the same as one never set.
    return it == props.end() ? std::string() : it->second;
}

void FirebaseAnalytics::ResetUserProperties() { Properties().clear(); }

}  // namespace game
