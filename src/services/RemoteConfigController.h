#pragma once
// Pulls the tunables from the remote configuration service into the
// preference-backed settings: the entry point that start-up calls. No
// service is linked, so the fetch does nothing.

namespace game {

class RemoteConfigController {
public:
    // Starts the fetch and returns at once.
    static void FetchData();
};

}  // namespace game
