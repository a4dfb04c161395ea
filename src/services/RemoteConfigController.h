#pragma once
// Pulls the tunables from the remote configuration service into the
// preference-backed settings. This is the entry point that start-up calls;
// the fetch, its completion and the copy step come with the services.

namespace game {

class RemoteConfigController {
public:
    // Starts the fetch and returns at once.
    static void FetchData();
};

}  // namespace game
