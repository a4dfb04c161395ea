/*
 * Keeps a table of loaded asset bundles by name, with a manifest that tells each bundle's
 * dependencies and hash. The manifest routine must finish first: it sets the download path and the
 * manifest, and without a manifest the load and download routines end at once. Both of these go
 * through the dependencies before the bundle itself; a load puts the result in the table, a plain
 * download only fills the cache. The routines hold a Ref to the manager and fetch it again after a
 * wait before they touch it, because it may be destroyed while they are suspended.
 */
#include "data/BundleManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

#include "data/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Platform.h"
#include "engine/World.h"

namespace game {

namespace {

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Leaves out untouched when the file cannot be opened. An empty file counts as read and gives an
// empty string.
bool ReadFile(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The cached manifest is a copy of what the server sent: a failed write only
// costs the offline fallback, so it is not reported.
void RewriteCachedManifest(const std::string& bytes) {
    if (!engine::Paths::EnsureDataDir()) return;
    const std::filesystem::path path = engine::Paths::DataDir() / BundleManager::LocalManifestFileName;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Null when the request failed, brought no bundle or the bundle holds no manifest asset. The
// result is a copy of the shared pointer, so the manifest outlives the unloading of the bundle it
// came from.
std::shared_ptr<engine::AssetBundleManifest> ManifestOf(const engine::BundleRequestPtr& request) {
    if (!request->error().empty() || !request->assetBundle()) return nullptr;
    const auto* m =
        request->assetBundle()->LoadAsset<std::shared_ptr<engine::AssetBundleManifest>>("AssetBundleManifest");
    return m ? *m : nullptr;
}

// Waits at least one frame, then until the request is done. A loop of plain
// frame waits: the request handle stays a local of the caller's frame.
engine::Routine UntilDone(engine::BundleRequestPtr request) {
    do {
        co_await engine::NextFrame();
    } while (!request->isDone());
}

}  // namespace

// Creates the manager on first use, and returns null when there is no current world to hold it.
BundleManager* BundleManager::Instance() {
    if (BundleManager* m = instance.Get()) return m;
    engine::World* w = engine::World::Current();
    if (!w) return nullptr;
    engine::GameObject* host = w->CreateObject("BundleManager");
    return host->AddComponent<BundleManager>();  // its creation step registers it
}

void BundleManager::OnCreate() {
    // A second manager destroys its own object and must return before the registration below, or
    // it would replace the living one.
    if (BundleManager* other = instance.Get(); other && other != this) {
        world().Destroy(&gameObject());
        return;
    }
    instance = engine::Ref<BundleManager>(this);
    world().DontDestroyOnLoad(&gameObject());
}

void BundleManager::OnDisable() {
    if (!manifest) return;
    for (auto& [name, bundle] : bundles)
        if (bundle) bundle->Unload(false);
    // Emptied along with the unloading, so that no later lookup hands out an unloaded bundle.
    bundles.clear();
}

std::string BundleManager::GetPlatformName() {
    return engine::AssetBundles::PlatformForAssetBundles(engine::Platform::Kind()) + "_V_5_5";
}

bool BundleManager::IsBundleLoaded(std::string_view name) const {
    return manifest && bundles.find(name) != bundles.end();
}

// Looks only in the table and starts no load, so the bundle must have been loaded before; null
// otherwise.
const std::any* BundleManager::GetAssetFromBundle(std::string_view bundleName, std::string_view assetName) const {
    auto it = bundles.find(bundleName);
    if (it == bundles.end() || !it->second) return nullptr;
    return it->second->LoadAsset(assetName);
}

// The first variant registered for a bundle wins; a later call for the same name changes nothing
// until a manifest load clears the map.
void BundleManager::RegisterVariant(const std::string& bundleName, const std::string& variant) {
    bundleVariants.try_emplace(bundleName, variant);
}

// With "hd" registered for "ui", the name "ui.sd" is cut at its first dot to "ui" and becomes
// "ui.hd", but only if the manifest lists that variant; otherwise the name comes back unchanged. A
// name without a dot is used whole as the key.
std::string BundleManager::RemapVariantName(const std::string& name) const {
    if (!manifest) return name;
    const std::string first = name.substr(0, name.find('.'));
    auto it = bundleVariants.find(first);
    if (it == bundleVariants.end()) return name;
    std::string variantName = first + "." + it->second;
    return Contains(manifest->GetAllAssetBundlesWithVariant(), variantName) ? variantName : name;
}

void BundleManager::UnloadAssetBundle(std::string_view name) {
    if (!manifest || bundles.find(name) == bundles.end()) return;
    std::vector<std::string> leaving = manifest->GetAllDependencies(name);
    leaving.emplace_back(name);
    // A dependency shared with a bundle that stays loaded stays with it.
    std::set<std::string, std::less<>> needed;
    // If A and B both need C, unloading A lists A and C as leaving; B is not leaving and needs C,
    // so C stays. Bundles that are themselves leaving are skipped here, or they would keep each
    // other loaded.
    for (const auto& [other, bundle] : bundles) {
        if (Contains(leaving, other)) continue;
        for (auto& dep : manifest->GetAllDependencies(other)) needed.insert(std::move(dep));
    }
    for (const std::string& n : leaving) {
        // The named bundle goes even if another loaded bundle still needs it; only its
        // dependencies are held back.
        if (n != name && needed.count(n)) continue;
        auto it = bundles.find(n);
        if (it == bundles.end()) continue;
        if (it->second) it->second->Unload(false);
        bundles.erase(it);
    }
}

engine::Routine BundleManager::LoadManifest() { return LoadManifestFor(engine::Ref<BundleManager>(this)); }

engine::Routine BundleManager::LoadBundle(std::string name) {
    if (IsBundleLoaded(name)) return {};
    return LoadBundleFor(engine::Ref<BundleManager>(this), std::move(name), {});
}

engine::Routine BundleManager::LoadBundleRoutine(std::string name) {
    return LoadBundleFor(engine::Ref<BundleManager>(this), std::move(name), {});
}

void BundleManager::OnlyDownloadBundle(std::string name) { StartRoutine(OnlyDownloadBundleRoutine(std::move(name))); }

engine::Routine BundleManager::OnlyDownloadBundleRoutine(std::string name) {
    return OnlyDownloadFor(engine::Ref<BundleManager>(this), std::move(name), {});
}

engine::Routine BundleManager::LoadManifestFor(engine::Ref<BundleManager> self) {
    BundleManager* m = self.Get();
    if (!m) co_return;
    const std::string folder = GetPlatformName();
    if (folder.empty()) co_return;

    // Release takes the second address of the list, and a non-empty host from the server table
    // replaces it. The other setting uses the first address and never asks the table.
    std::string base = m->strURLList[m->ConnectURL == URLList::Release ? 1 : 0];
    if (m->ConnectURL == URLList::Release) {
        std::string host;
        ServerDataTable::Instance()->SetOptionValue(kResourceHostOption, host);
        if (!host.empty()) base = host;
    }
    m->pathToBundles = base + folder + "/";
    // Variants registered before this point are lost, so they have to be registered again
    // afterwards. The old manifest is kept until a new one has been read.
    m->bundles.clear();
    m->bundleVariants.clear();

    // Addresses stay out of the log: the host may be a private setting.
    if (engine::Platform::InternetReachability() != engine::NetworkReachability::NotReachable) {
        // The manifest file has the same name as its folder: base "b/" and folder "F" give
        // "b/F/F".
        engine::BundleRequestPtr request = engine::AssetBundles::Download(m->pathToBundles + folder);
        co_await UntilDone(request);
        if (!(m = self.Get())) co_return;
        auto loaded = ManifestOf(request);
        if (!loaded) {
            engine::Log::Info("BundleManager: no bundle manifest (" +
                              (request->error().empty() ? std::string("not a manifest") : request->error()) + ")");
            // A failed download ends the routine with any earlier manifest still in place. The
            // cached copy is read only when the network is not reachable.
            co_return;
        }
        m->manifest = loaded;
        RewriteCachedManifest(request->bytes());
        co_await engine::NextFrame();
        request->assetBundle()->Unload(false);
        co_return;
    }

    std::string bytes;
    if (!ReadFile(engine::Paths::DataDir() / LocalManifestFileName, bytes)) co_return;
    engine::BundleRequestPtr request = engine::AssetBundles::LoadFromMemory(std::move(bytes));
    co_await UntilDone(request);
    if (!(m = self.Get())) co_return;
    if (auto loaded = ManifestOf(request)) {
        m->manifest = loaded;
    } else {
        engine::Log::Info(std::string("BundleManager: the cached bundle manifest is unreadable, ignored"));
    }
    co_await engine::NextFrame();
}

engine::Routine BundleManager::LoadBundleFor(engine::Ref<BundleManager> self, std::string name,
                                             std::vector<std::string> chain) {
    BundleManager* m = self.Get();
    if (!m || !m->manifest || m->IsBundleLoaded(name)) co_return;
    const bool topLevel = chain.empty();
    // The chain is passed by value, so each call holds just the path from the top bundle down to
    // itself. With A needing B and B needing A, the call for B has the chain A, B and skips A.
    chain.push_back(name);

    for (const std::string& dep : m->manifest->GetAllDependencies(name)) {
        // A manifest whose bundles need each other would otherwise never end.
        if (Contains(chain, dep)) continue;
        co_await LoadBundleFor(self, dep, chain);
        // A dependency that failed has only logged its failure; the loop goes on, and the panel
        // counts it all the same.
        if (!(m = self.Get())) co_return;
        // The panel counts the files of the one bundle it asked for, so the
        // dependencies' own dependencies do not count twice.
        if (topLevel)
            if (BundleDownloadPanel* panel = m->uiDownloadEpsiode.Get()) ++panel->currentDownloadBundleIndex;
        if (!m->manifest) co_return;
    }

    const std::string remapped = m->RemapVariantName(name);
    engine::BundleRequestPtr request =
        engine::AssetBundles::DownloadCached(m->pathToBundles + remapped, m->manifest->GetAssetBundleHash(remapped));
    // Waits here instead of in UntilDone so that the panel gets the progress each frame. A request
    // that is already done passes without losing a frame.
    while (!request->isDone()) {
        if (BundleDownloadPanel* panel = m->uiDownloadEpsiode.Get()) panel->SetProgress(request->progress());
        co_await engine::NextFrame();
        if (!(m = self.Get())) co_return;
    }
    if (!request->error().empty() || !request->assetBundle()) {
        engine::Log::Warning("BundleManager: bundle " + remapped + " not loaded (" +
                             (request->error().empty() ? std::string("no bundle") : request->error()) + ")");
        co_return;
    }
    m->bundles[remapped] = request->assetBundle();
}

engine::Routine BundleManager::OnlyDownloadFor(engine::Ref<BundleManager> self, std::string name,
                                               std::vector<std::string> chain) {
    BundleManager* m = self.Get();
    if (!m || !m->manifest) co_return;
    // A bundle cached under the manifest's current hash ends the routine before its dependencies
    // are looked at.
    if (engine::AssetBundles::IsVersionCached(m->pathToBundles + name, m->manifest->GetAssetBundleHash(name)))
        co_return;
    chain.push_back(name);
    for (const std::string& dep : m->manifest->GetAllDependencies(name)) {
        if (Contains(chain, dep)) continue;
        co_await OnlyDownloadFor(self, dep, chain);
        // The manifest is tested again as well, because the next round and the request below both
        // read it.
        if (!(m = self.Get()) || !m->manifest) co_return;
    }
    const std::string remapped = m->RemapVariantName(name);
    engine::BundleRequestPtr request =
        engine::AssetBundles::DownloadCached(m->pathToBundles + remapped, m->manifest->GetAssetBundleHash(remapped));
    // Nothing after this wait uses the manager, so it is not fetched again.
    co_await UntilDone(request);
    // Only the cache keeps it.
    if (request->assetBundle()) request->assetBundle()->Unload(false);
}

}  // namespace game
