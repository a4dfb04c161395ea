#pragma once
// The store version check: reads the version the store publishes on the
// app's page and, when it is newer than this build's, asks for the update
// banner. Made by the UI manager's start routine one second in; it runs once
// and its object stays behind.
//
// The page comes from sdk::WebDownload. Where no store can be reached (no
// network, or no store at all, as on this machine) the page is empty, no
// version is read and nothing is shown; nothing is retried.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class MarketVersionChecker : public engine::Component {
public:
    enum class VersionState { None = 0, OldVersion = 1, EqualMarketVersion = 2 };

    // The running app's package identifier and its three-part version.
    static inline std::string appBundleId;
    static inline std::string currentVersion;
    // The identifier this build is published under.
    static inline std::string packageIdentifier = "com.plumdrop.match3";

    std::string AndroidRegex = "Current Version</div><span[^>]*?><div><span[^>]*?>(.*?)</span></div>";
    // The store's app page without the package identifier (a build setting).
    std::string AndroidUrl = "https://store.invalid/store/apps/details?id=";
    std::string iOSRegex = "\"version\":\"([0-9.]*)\"";
    std::string iOSUrl = "https://store.invalid/lookup?bundleId=";

    std::string storeVersion;
    bool storeVersionReady = false;
    VersionState CurrentVersionState = VersionState::None;
    // The update banner was asked for (there is no banner manager yet: the
    // request is logged and kept here).
    bool updateBannerRequested = false;
    // The page download has ended (with a page or without).
    bool pageRead = false;

    // Takes the identifier and this build's version and starts reading the page.
    void Initialize();
    engine::Routine ProcessGettingStoreVersion();
    // Compares the two versions and acts: the banner for a newer store version.
    void UpdateVersionState();
    void versionReady(const std::string& version);
    // storeVersion once read; empty before.
    std::string GetStoreVersion() const { return storeVersionReady ? storeVersion : std::string{}; }

    // The version text the page carries in the store's markup (the pattern
    // of AndroidRegex), spaces removed; empty when the page has none.
    static std::string ReadStoreVersion(std::string_view page);
    // How this build's version stands against the store's: None when either
    // has fewer than three parts or the build is newer.
    static VersionState Compare(std::string_view current, std::string_view store);
};

}  // namespace game
