#pragma once
// Downloadable content packages (asset bundles) and the platform calls that
// fetch them: plain downloads, the versioned download cache, loading a bundle
// from bytes, and the manifest that lists bundles with their hashes and
// dependencies.
//
// The game ships without a content server. The default source answers every
// download at once with an error, so callers take their failure path on the
// same frame they ask; nothing leaves the machine. Tests (and a build that
// has content) install a source of their own with SetSource.
//
// Bytes of a bundle are a JSON object of our own:
//   {"name": "ep3", "assets": {"AssetBundleManifest": {...}, "title": "..."}}
// The asset "AssetBundleManifest" is read as a manifest:
//   {"bundles": {"ep3": {"hash": "a1", "dependencies": ["common"]}, ...}}
// every other asset is kept as its JSON text.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Platform.h"

namespace engine {

class AssetBundleManifest {
public:
    // A bundle's dependencies are every bundle it needs, in loading order.
    void Add(std::string name, std::string hash, std::vector<std::string> dependencies = {});
    bool Contains(std::string_view name) const;
    // Empty for a bundle the manifest does not list.
    std::vector<std::string> GetAllDependencies(std::string_view name) const;
    std::string GetAssetBundleHash(std::string_view name) const;
    std::vector<std::string> GetAllAssetBundles() const;
    // The bundles whose name carries a variant after a ".", such as "ep3.sd".
    std::vector<std::string> GetAllAssetBundlesWithVariant() const;

    // Null when the text is not a manifest; bad entries are skipped.
    static std::shared_ptr<AssetBundleManifest> FromJson(const nlohmann::json& j);

private:
    struct Entry {
        std::string hash;
        std::vector<std::string> dependencies;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

class AssetBundle {
public:
    explicit AssetBundle(std::string name);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& name() const { return name_; }
    void AddAsset(std::string assetName, std::any asset);
    // None for an unknown name or once the bundle is unloaded.
    const std::any* LoadAsset(std::string_view assetName) const;
    template <class T>
    const T* LoadAsset(std::string_view assetName) const {
        const std::any* a = LoadAsset(assetName);
        return a ? std::any_cast<T>(a) : nullptr;
    }
    // Frees the bundle and its own copies of the assets. Assets already taken
    // out are shared and stay valid, so both modes free the same here.
    void Unload(bool unloadAllLoadedObjects);
    bool loaded() const { return loaded_; }

    // Names of the bundles that are loaded right now, sorted.
    static std::vector<std::string> LoadedNames();
    // Null (with the reason in error) when the bytes are not a bundle.
    static std::shared_ptr<AssetBundle> FromBytes(std::string_view bytes, std::string& error);

private:
    std::string name_;
    std::map<std::string, std::any, std::less<>> assets_;
    bool loaded_ = true;
};

// One download or load in flight. The source fills it; callers poll isDone
// once per frame.
class BundleRequest {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    const std::string& error() const { return error_; }
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
    const std::string& bytes() const { return bytes_; }

    void SetProgress(float p);
    void Finish(std::shared_ptr<AssetBundle> bundle, std::string bytes = {});
    void Fail(std::string error);

private:
    bool done_ = false;
    float progress_ = 0;
    std::string error_;
    std::shared_ptr<AssetBundle> bundle_;
    std::string bytes_;
};
using BundleRequestPtr = std::shared_ptr<BundleRequest>;

// Where downloads go. An empty hash asks for a plain download, a hash for the
// versioned cache.
class BundleSource {
public:
    virtual ~BundleSource() = default;
    virtual BundleRequestPtr Fetch(const std::string& url, const std::string& hash) = 0;
    virtual bool IsVersionCached(const std::string& url, const std::string& hash) const = 0;
};

class AssetBundles {
public:
    // The error of every download while no source is installed.
    static constexpr const char* kNoContentServer = "there is no content server";

    static BundleRequestPtr Download(const std::string& url);
    static BundleRequestPtr DownloadCached(const std::string& url, const std::string& hash);
    static bool IsVersionCached(const std::string& url, const std::string& hash);
    // The download cache is local and ready from the start.
    static bool CacheReady() { return true; }
    // Done at once: the bundle, or an error when the bytes are not one.
    static BundleRequestPtr LoadFromMemory(std::string bytes);

    // Null goes back to the default (no content server).
    static void SetSource(std::shared_ptr<BundleSource> source);

    // The folder name the content is built for: "Android", "iOS", "OSX",
    // "Windows", "WebGL"; empty for any other platform.
    static std::string PlatformForAssetBundles(RuntimePlatform kind);
};

}  // namespace engine
