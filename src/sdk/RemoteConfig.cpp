/*
 * Values move in two steps: a successful Fetch copies served into fetched_, and Activate copies
 * that into active_, which is what the key and value readers use. New values stay invisible until
 * Activate runs.
 */
#include "sdk/RemoteConfig.h"

#include <utility>

#include "engine/MainThreadQueue.h"
#include "engine/Platform.h"

namespace sdk {

RemoteConfig& RemoteConfig::Instance() {
    static RemoteConfig config;
    return config;
}

void RemoteConfig::Fetch(double cacheExpirySeconds, std::function<void(bool)> done) {
    ++fetchCount;
    // The expiry is only recorded; it doesn't skip a fetch.
    lastCacheExpiry = cacheExpirySeconds;
    lastFetchSucceeded_ =
        reachable && engine::Platform::InternetReachability() != engine::NetworkReachability::NotReachable;
    // A failed fetch keeps the earlier fetched values, so Activate can still apply them.
    if (lastFetchSucceeded_) fetched_ = served;
    if (!done) return;
    // Copied because another Fetch or Reset may change the member before the callback runs.
    const bool ok = lastFetchSucceeded_;
    engine::MainThreadQueue::Current()->Post([done = std::move(done), ok] { done(ok); });
}

void RemoteConfig::Activate() { active_ = fetched_; }

std::vector<std::string> RemoteConfig::ActiveKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : active_) keys.push_back(key);
    return keys;
}

std::optional<std::string> RemoteConfig::ActiveValue(const std::string& key) const {
    const auto it = active_.find(key);
    if (it == active_.end()) return std::nullopt;
    return it->second;
}

void RemoteConfig::Reset() {
    reachable = false;
    served.clear();
    fetched_.clear();
    active_.clear();
    lastFetchSucceeded_ = false;
    fetchCount = 0;
    lastCacheExpiry = 0;
}

}  // namespace sdk
