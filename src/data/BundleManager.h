#pragma once
// Downloadable episode content (asset bundles): names the bundle folder by
// platform, loads the bundle manifest (from the content server, or offline
// from the copy cached in the data folder), fetches bundles with their
// dependencies through the download cache, keeps the loaded ones by name,
// remaps names to registered variants and reports progress to a download
// panel.
//
// The game has no content server and nothing starts LoadManifest, so there
// is never a manifest: IsBundleLoaded stays false and every bundle request
// ends on the frame it is asked, without a progress report, and the panel
// that asked shows its retry. The server addresses are never contacted then.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetBundles.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace game {

// What the bundle loader reports to: the episode download panel derives
// from this. The loader calls SetProgress (0..1) every frame of a fetch and
// raises currentDownloadBundleIndex by 1 after each dependency. A request has
// ended when the LoadBundle routine ends; it succeeded when
// BundleManager::IsBundleLoaded is true then, else the panel offers a retry.
class BundleDownloadPanel : public engine::Component {
public:
    int currentDownloadBundleIndex = 0;
    virtual void SetProgress(float value) = 0;
};

class BundleManager : public engine::Component {
public:
    // The server the network settings point at.
    enum class URLList { Dev = 0, Release = 1 };

    static constexpr const char* LocalManifestFileName = "Manifest_V_5_5.dat";
    // Where the Release address comes from when the game tables set it.
    static constexpr const char* kResourceHostOption = "RESOURCE_HOST_M";

    // The surviving instance; the first one made survives scene changes.
    static inline engine::Ref<BundleManager> instance;
    // The surviving instance, made on an object of its own when there is none.
    static BundleManager* Instance();

    // Base addresses of the development and build content servers. Neither
    // exists: the hosts are reserved names that never resolve.
    std::array<std::string, 2> strURLList = {
        "https://content-dev.plumdrop.invalid/Publish/Marzipath/AssetBundles/",
        "https://content-build.plumdrop.invalid/Builds/marzipath_m/"};
    URLList ConnectURL = URLList::Dev;
    std::string pathToBundles;  // base address + platform folder + "/"
    std::map<std::string, std::shared_ptr<engine::AssetBundle>, std::less<>> bundles;
    std::map<std::string, std::string, std::less<>> bundleVariants;  // bundle name to variant
    std::shared_ptr<engine::AssetBundleManifest> manifest;
    engine::Ref<BundleDownloadPanel> uiDownloadEpsiode;

    bool isReady() const { return manifest != nullptr; }
    const engine::AssetBundleManifest* Manifest() const { return manifest.get(); }
    const std::string& GetBundleUrl() const { return pathToBundles; }

    // The platform's name followed by "_V_5_5" ("Android_V_5_5"); just
    // "_V_5_5" on a platform content is not built for.
    static std::string GetPlatformName();

    bool IsBundleLoaded(std::string_view name) const;
    const std::any* GetAssetFromBundle(std::string_view bundleName, std::string_view assetName) const;
    // A bundle keeps the first variant registered for it.
    void RegisterVariant(const std::string& bundleName, const std::string& variant);
    // "ep3.hd" with "sd" registered for "ep3" gives "ep3.sd" when the manifest
    // lists that bundle; otherwise the name unchanged.
    std::string RemapVariantName(const std::string& name) const;
    // Unloads the bundle and those of its dependencies that no other loaded
    // bundle needs; assets already taken out stay valid.
    void UnloadAssetBundle(std::string_view name);

    // Routines that resume on later frames; each ends at once without a manifest.
    engine::Routine LoadManifest();
    engine::Routine LoadBundle(std::string name);
    engine::Routine LoadBundleRoutine(std::string name);
    void OnlyDownloadBundle(std::string name);
    engine::Routine OnlyDownloadBundleRoutine(std::string name);

protected:
    void OnCreate() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    // The routines hold a handle, never `this`: the panel awaits them inside
    // its own routines, which may outlive the manager.
    static engine::Routine LoadManifestFor(engine::Ref<BundleManager> self);
    static engine::Routine LoadBundleFor(engine::Ref<BundleManager> self, std::string name,
                                         std::vector<std::string> chain);
    static engine::Routine OnlyDownloadFor(engine::Ref<BundleManager> self, std::string name,
                                           std::vector<std::string> chain);
};

}  // namespace game
