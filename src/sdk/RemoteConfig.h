#pragma once
// The remote configuration service, as its client library works: a fetch
// with a cache expiry that ends later, the status of the last fetch, an
// activation of the fetched values, and the active keys and their texts.
// The fetch's end is posted to the engine's main-thread queue and reaches
// the caller in the next frame.
//
// No service is reachable from this machine: by default a fetch fails and
// the active configuration is empty. A test gives the service values:
//   sdk::RemoteConfig& rc = sdk::RemoteConfig::Instance();
//   rc.reachable = true;
//   rc.served = {{"ShowCross", "1"}};   // fetched by the next fetch
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

class RemoteConfig {
public:
    static RemoteConfig& Instance();

    // Controls of the simulation.
    bool reachable = false;                      // the service answers fetches
    std::map<std::string, std::string> served;   // what a fetch brings

    // Starts a fetch; `done` runs once, on the main thread, in the next frame
    // of the current world, with whether the fetch succeeded.
    void Fetch(double cacheExpirySeconds, std::function<void(bool succeeded)> done);
    bool LastFetchSucceeded() const { return lastFetchSucceeded_; }
    // The fetched values become the active ones.
    void Activate();
    std::vector<std::string> ActiveKeys() const;
    std::optional<std::string> ActiveValue(const std::string& key) const;

    int fetchCount = 0;
    double lastCacheExpiry = 0;

    // Unreachable, nothing served, fetched or active.
    void Reset();

private:
    std::map<std::string, std::string> fetched_;
    std::map<std::string, std::string> active_;
    bool lastFetchSucceeded_ = false;
};

}  // namespace sdk
