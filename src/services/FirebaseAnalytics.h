#pragma once
// The game's outlet to the analytics service. This holds the user-property
// setter that player progress and start-up use; the named events come with
// the analytics wrapper.
#include <map>
#include <string>
#include <string_view>

namespace game {

class FirebaseAnalytics {
public:
    static void SetUserProperties(std::string_view name, std::string_view value);
    // The value last set for a user property; empty text when never set.
    static std::string GetUserProperty(std::string_view name);
    // Forgets every property (a new run of the service).
    static void ResetUserProperties();

private:
    static std::map<std::string, std::string, std::less<>>& Properties();
};

}  // namespace game
