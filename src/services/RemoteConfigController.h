#pragma once
// Pulls the tunables from the remote configuration service (sdk::RemoteConfig)
// into the preference-backed settings: the entry point that start-up calls.
// Every other part reads the settings, never the service. Where the service
// cannot be reached (as on this machine) the fetch fails, and the copy step
// writes what the active configuration holds and each key's copy default
// for what it lacks.
#include <optional>
#include <string>
#include <string_view>

namespace game {

class RemoteConfigController {
public:
    static constexpr double kCacheExpirySeconds = 60;

    // Starts the fetch and returns at once; the completion and the copy step
    // follow on the main thread when the fetch ends.
    static void FetchData();
    // The fetch's end: activates what a successful fetch brought, lists the
    // active keys in the log, then copies the settings.
    static void FetchCompleted(bool succeeded);
    // Writes the settings from the active configuration, in the table's
    // order; a number key whose text is no number ends it there (logged).
    static void CopySettings();

    // The key's text, or the default with a "NO Key:" line when it is absent.
    static std::string GetStringValue(std::string_view key, std::string_view defaultValue);
    // The key's number, the default when absent, nothing when it is present
    // and no number.
    static std::optional<int> GetIntValue(std::string_view key, int defaultValue);
    static std::optional<float> GetFloatValue(std::string_view key, float defaultValue);
};

}  // namespace game
