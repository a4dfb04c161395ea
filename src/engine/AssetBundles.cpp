/*
 * Turns JSON text into bundles and manifests, and routes downloads through one replaceable source.
 * A fetch goes from the static calls to the installed source, which returns a shared request that
 * ends once, in success or failure; loading from memory parses the bytes first and returns a
 * request that has already ended. Two process-wide statics hold the shared state: the names of
 * loaded bundles, kept in step by bundle construction and unloading, and the current source.
 */
#include "engine/AssetBundles.h"

#include <algorithm>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// A multiset, because two live bundles may share a name and each needs its own entry.
std::multiset<std::string>& LoadedBundles() {
    static std::multiset<std::string> loaded;
    return loaded;
}

// Every download fails at once: there is nowhere to fetch content from.
class NoContentServer : public BundleSource {
public:
    BundleRequestPtr Fetch(const std::string&, const std::string&) override {
        auto r = std::make_shared<BundleRequest>();
        // The request is already done when the caller first sees it, with progress 1 and an error
        // set.
        r->Fail(AssetBundles::kNoContentServer);
        return r;
    }
    bool IsVersionCached(const std::string&, const std::string&) const override { return false; }
};

// Never holds null: it starts with the default source and SetSource swaps null for a new one, so
// callers dereference it unchecked.
std::shared_ptr<BundleSource>& CurrentSource() {
    static std::shared_ptr<BundleSource> source = std::make_shared<NoContentServer>();
    return source;
}

}  // namespace

void AssetBundleManifest::Add(std::string name, std::string hash, std::vector<std::string> dependencies) {
    // Adding a name again replaces its hash and dependencies.
    entries_[std::move(name)] = Entry{std::move(hash), std::move(dependencies)};
}

bool AssetBundleManifest::Contains(std::string_view name) const { return entries_.find(name) != entries_.end(); }

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? std::vector<std::string>{} : it->second.dependencies;
}

std::string AssetBundleManifest::GetAssetBundleHash(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? std::string{} : it->second.hash;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundlesWithVariant() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : entries_)
        if (name.find('.') != std::string::npos) out.push_back(name);
    return out;
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(const nlohmann::json& j) {
    // The contains check must come before the lookup: operator[] on a const JSON object requires
    // the key to exist.
    if (!j.is_object() || !j.contains("bundles") || !j["bundles"].is_object()) return nullptr;
    auto manifest = std::make_shared<AssetBundleManifest>();
    for (const auto& [name, entry] : j["bundles"].items()) {
        if (name.empty() || !entry.is_object()) continue;
        // A missing or non-string hash becomes empty and the entry is still kept.
        std::string hash = entry.contains("hash") && entry["hash"].is_string() ? entry["hash"].get<std::string>() : "";
        std::vector<std::string> deps;
        // Keeps the listed order; non-strings, empty names and the bundle's own name are dropped,
        // so ["common", "", "ep3"] under "ep3" leaves just "common".
        if (entry.contains("dependencies") && entry["dependencies"].is_array())
            for (const auto& d : entry["dependencies"])
                if (d.is_string() && !d.get<std::string>().empty() && d.get<std::string>() != name)
                    deps.push_back(d.get<std::string>());
        manifest->Add(name, std::move(hash), std::move(deps));
    }
    return manifest;
}

AssetBundle::AssetBundle(std::string name) : name_(std::move(name)) { LoadedBundles().insert(name_); }

// Does nothing after an explicit Unload, so the name is given back only once.
AssetBundle::~AssetBundle() { Unload(false); }

void AssetBundle::AddAsset(std::string assetName, std::any asset) {
    if (loaded_) assets_[std::move(assetName)] = std::move(asset);
}

const std::any* AssetBundle::LoadAsset(std::string_view assetName) const {
    if (!loaded_) return nullptr;
    auto it = assets_.find(assetName);
    // Points into the map, so the pointer dies with Unload or the bundle; copy the asset out to
    // keep it.
    return it == assets_.end() ? nullptr : &it->second;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!loaded_) return;
    loaded_ = false;
    auto& all = LoadedBundles();
    // Erases by iterator to remove a single entry: with "ep3" loaded twice, one stays listed.
    // Erasing by value would drop both.
    if (auto it = all.find(name_); it != all.end()) all.erase(it);
    (void)unloadAllLoadedObjects;  // assets taken out are shared and outlive the bundle
    assets_.clear();
}

std::vector<std::string> AssetBundle::LoadedNames() {
    const auto& all = LoadedBundles();
    return {all.begin(), all.end()};
}

std::shared_ptr<AssetBundle> AssetBundle::FromBytes(std::string_view bytes, std::string& error) {
    // With exceptions off, malformed text gives a discarded value instead of throwing.
    nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not an asset bundle";
        return nullptr;
    }
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    auto bundle = std::make_shared<AssetBundle>(name);
    if (j.contains("assets") && j["assets"].is_object()) {
        for (const auto& [key, value] : j["assets"].items()) {
            if (key == "AssetBundleManifest") {
                // Stored as a shared_ptr, the exact type a typed LoadAsset must ask for. A
                // malformed manifest is left out and the bundle still loads.
                if (auto m = AssetBundleManifest::FromJson(value)) bundle->AddAsset(key, m);
            } else {
                // Both branches store a std::string: "hi" is kept without its quotes, the number
                // 42 as the text 42.
                bundle->AddAsset(key, value.is_string() ? value.get<std::string>() : value.dump());
            }
        }
    }
    return bundle;
}

void BundleRequest::SetProgress(float p) {
    if (!done_) progress_ = std::clamp(p, 0.f, 1.f);
}

// The first outcome wins: later Finish, Fail or SetProgress calls change nothing.
void BundleRequest::Finish(std::shared_ptr<AssetBundle> bundle, std::string bytes) {
    if (done_) return;
    done_ = true;
    progress_ = 1;
    bundle_ = std::move(bundle);
    bytes_ = std::move(bytes);
}

void BundleRequest::Fail(std::string error) {
    if (done_) return;
    done_ = true;
    progress_ = 1;
    // An empty message is replaced, so a failed request always has a non-empty error.
    error_ = error.empty() ? "download failed" : std::move(error);
}

BundleRequestPtr AssetBundles::Download(const std::string& url) { return DownloadCached(url, {}); }

BundleRequestPtr AssetBundles::DownloadCached(const std::string& url, const std::string& hash) {
    BundleRequestPtr r = CurrentSource()->Fetch(url, hash);
    // A source may return null; callers still get a request they can poll.
    if (!r) {
        r = std::make_shared<BundleRequest>();
        r->Fail("download failed");
    }
    return r;
}

bool AssetBundles::IsVersionCached(const std::string& url, const std::string& hash) {
    return CurrentSource()->IsVersionCached(url, hash);
}

BundleRequestPtr AssetBundles::LoadFromMemory(std::string bytes) {
    auto r = std::make_shared<BundleRequest>();
    std::string error;
    if (auto bundle = AssetBundle::FromBytes(bytes, error))
        r->Finish(std::move(bundle), std::move(bytes));
    else
        r->Fail(std::move(error));
    return r;
}

void AssetBundles::SetSource(std::shared_ptr<BundleSource> source) {
    CurrentSource() = source ? std::move(source) : std::make_shared<NoContentServer>();
}

std::string AssetBundles::PlatformForAssetBundles(RuntimePlatform kind) {
    switch (kind) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "iOS";
        case RuntimePlatform::OSXPlayer: return "OSX";
        case RuntimePlatform::WindowsPlayer: return "Windows";
        case RuntimePlatform::WebGL: return "WebGL";
        default: return "";
    }
}

}  // namespace engine
