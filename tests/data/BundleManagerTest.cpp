/*
 * Drives BundleManager through loading a manifest and then fetching, remapping, downloading and
 * unloading bundles, with no real network. Test bytes are put into FakeContent under the address
 * the manager is expected to build, and become bundles when a request completes. A test starts one
 * of the manager's routines, advances frames with Step, then compares the recorded requests with
 * the manager's own bundles and the global list of loaded ones. The content source, platform
 * settings and manager instance are shared by the whole process, so the fixture resets them around
 * each test. Tests that expect bundle fetches need a loaded manifest first, because without one
 * the manager requests no bundle.
 */
#include "data/BundleManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ServerDataTable.h"
#include "engine/AssetBundles.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "support/GameDataFixture.h"

namespace {

using engine::AssetBundle;
using engine::AssetBundles;
using engine::BundleRequest;
using engine::BundleRequestPtr;
using game::BundleManager;
using nlohmann::json;

// The title carries the bundle's name, so an asset shows which bundle it came from: "ep3" yields
// the title "Episode ep3".
std::string BundleBytes(const std::string& name) {
    return json{{"name", name}, {"assets", {{"title", "Episode " + name}}}}.dump();
}

// A content source of the test's own: serves the bytes it holds by address,
// fails the rest, and can hold requests open so a test drives their progress.
class FakeContent : public engine::BundleSource {
public:
    struct Call {
        std::string url, hash;
    };
    // Filled before the outcome of a request is known, so failed fetches are listed too, in the
    // order they were made.
    std::vector<Call> calls;
    std::map<std::string, std::string> served;
    std::set<std::string> cachedVersions;  // url + "#" + hash
    // While this is set, Fetch leaves requests pending and the test has to finish them through
    // Complete.
    bool hold = false;
    // Each pending request is kept with its address, because Complete looks the bytes up by
    // address. Nothing in this class removes entries; the test clears them.
    std::vector<std::pair<BundleRequestPtr, std::string>> open;

    // Without hold, the request has already finished or failed when it is returned, so the frames
    // a load still takes come from the manager's side.
    BundleRequestPtr Fetch(const std::string& url, const std::string& hash) override {
        calls.push_back({url, hash});
        auto r = std::make_shared<BundleRequest>();
        if (hold)
            open.emplace_back(r, url);
        else
            Complete(r, url);
        return r;
    }
    // Address and hash must both match, so a bundle whose hash has changed counts as not cached.
    // Fetch does not add to this set; a test inserts the versions it wants.
    bool IsVersionCached(const std::string& url, const std::string& hash) const override {
        return cachedVersions.count(url + "#" + hash) > 0;
    }
    // The lookup happens at completion, not at Fetch, so a held request sees whatever is in served
    // at that moment. The raw bytes are passed on beside the parsed bundle, which lets a receiver
    // store an exact copy.
    void Complete(const BundleRequestPtr& r, const std::string& url) {
        auto it = served.find(url);
        if (it == served.end()) {
            r->Fail("not found");
            return;
        }
        std::string error;
        r->Finish(AssetBundle::FromBytes(it->second, error), it->second);
    }
    std::vector<std::string> Urls() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.url);
        return out;
    }
};

// Records what a download panel is told.
class RecordingPanel : public game::BundleDownloadPanel {
public:
    std::vector<float> progress;
    // Runs parallel to progress: entry i is the file index at the moment of report i. It has to be
    // sampled then, because the index moves on while a load continues.
    std::vector<int> indexAtProgress;
    bool ended = false, retry = false;

    void SetProgress(float value) override {
        progress.push_back(value);
        indexAtProgress.push_back(currentDownloadBundleIndex);
    }
    // What the episode download panel does with a request.
    engine::Routine Download(std::string bundleName) {
        co_await engine::WaitUntil([] { return AssetBundles::CacheReady(); });
        BundleManager* manager = BundleManager::Instance();
        // Registration has to come before the load starts, since the first progress report is made
        // as soon as a fetch opens.
        manager->uiDownloadEpsiode = engine::Ref<game::BundleDownloadPanel>(this);
        co_await manager->LoadBundle(bundleName);
        ended = true;
        // The awaited load hands back no result, so success is read from whether the bundle is now
        // held.
        retry = !BundleManager::Instance()->IsBundleLoaded(bundleName);
    }
};

class BundleManagerTest : public testsupport::GameDataFixture {
protected:
    // The fake source is created here but not installed. A test that never calls SetSource
    // therefore runs as if no content server existed.
    void SetUp() override {
        GameDataFixture::SetUp();
        engine::Platform::Reset();
        BundleManager::instance.Reset();
        content = std::make_shared<FakeContent>();
    }
    void TearDown() override {
        // Left installed, this test's source would go on answering requests in later tests.
        AssetBundles::SetSource(nullptr);
        engine::Platform::Reset();
        GameDataFixture::TearDown();
        BundleManager::instance.Reset();
    }

    BundleManager* Manager() { return BundleManager::Instance(); }
    std::string Folder() const { return Manager0()->strURLList[0] + "Android_V_5_5/"; }
    const BundleManager* Manager0() const { return BundleManager::instance.Get(); }

    // A small graph with shared and nested dependencies: ep3 needs ep3shared and common, ep3shared
    // needs common as well, and ep2 needs only common. This makes load order, repeated
    // dependencies and unloading with a remaining user all observable. The two ep3 variants have
    // no dependencies.
    static json ManifestJson() {
        return {{"bundles",
                 {{"common", {{"hash", "h-common"}}},
                  {"ep2", {{"hash", "h-ep2"}, {"dependencies", {"common"}}}},
                  {"ep3shared", {{"hash", "h-ep3shared"}, {"dependencies", {"common"}}}},
                  {"ep3", {{"hash", "h-ep3"}, {"dependencies", {"ep3shared", "common"}}}},
                  {"ep3.hd", {{"hash", "h-ep3hd"}}},
                  {"ep3.sd", {{"hash", "h-ep3sd"}}}}}};
    }
    // The manifest travels as an asset inside an ordinary bundle named like the platform folder,
    // so that name shows up among the loaded bundles until it is unloaded.
    static std::string ManifestBytes(const json& manifest) {
        return json{{"name", "Android_V_5_5"}, {"assets", {{"AssetBundleManifest", manifest}}}}.dump();
    }
    // The manager with the manifest loaded from the fake server, every
    // bundle of it served.
    BundleManager* WithManifest(const json& manifest = ManifestJson()) {
        AssetBundles::SetSource(content);
        BundleManager* m = Manager();
        // Built by hand because GetBundleUrl stays empty until a manifest load has started.
        const std::string folder = m->strURLList[0] + "Android_V_5_5/";
        content->served[folder + "Android_V_5_5"] = ManifestBytes(manifest);
        for (const auto& [name, entry] : manifest["bundles"].items()) content->served[folder + name] = BundleBytes(name);
        m->StartRoutine(m->LoadManifest());
        EXPECT_TRUE(StepUntil([m] { return m->isReady(); }, 10));
        // The manifest's own bundle is unloaded a frame after the manager becomes ready. These
        // extra frames let that happen, so tests start with no bundle loaded.
        Step(2);
        // Drops the manifest request, so call counts in the tests cover bundle fetches only.
        content->calls.clear();
        return m;
    }
    RecordingPanel* AddPanel() { return world->CreateObject("panel")->AddComponent<RecordingPanel>(); }

    std::shared_ptr<FakeContent> content;
};

TEST_F(BundleManagerTest, PlatformFolderNames) {
    // The last case shows the fallback: a platform without a prefix of its own gets the bare
    // suffix, not an error or an empty name.
    const std::vector<std::pair<engine::RuntimePlatform, std::string>> cases = {
        {engine::RuntimePlatform::Android, "Android_V_5_5"},   {engine::RuntimePlatform::IPhonePlayer, "iOS_V_5_5"},
        {engine::RuntimePlatform::OSXPlayer, "OSX_V_5_5"},     {engine::RuntimePlatform::WindowsPlayer, "Windows_V_5_5"},
        {engine::RuntimePlatform::WebGL, "WebGL_V_5_5"},       {engine::RuntimePlatform::LinuxPlayer, "_V_5_5"}};
    for (const auto& [kind, folder] : cases) {
        engine::Platform::SetKind(kind);
        EXPECT_EQ(BundleManager::GetPlatformName(), folder) << engine::Platform::KindName(kind);
    }
}

TEST_F(BundleManagerTest, ManifestAddressAndReleaseHostOption) {
    AssetBundles::SetSource(content);
    BundleManager* m = Manager();
    // The request goes out before the routine first suspends, so its address can be checked
    // without advancing a frame.
    m->StartRoutine(m->LoadManifest());
    const std::string devFolder = m->strURLList[0] + "Android_V_5_5/";
    EXPECT_EQ(m->GetBundleUrl(), devFolder);
    ASSERT_EQ(content->Urls(), std::vector<std::string>{devFolder + "Android_V_5_5"});
    EXPECT_TRUE(content->calls[0].hash.empty());  // the manifest bypasses the versioned cache

    // Release takes the game tables' host when it is set and not empty.
    auto& options = game::ServerDataTable::Instance()->m_dicTableOption;
    m->ConnectURL = BundleManager::URLList::Release;
    // Each manifest load builds the address anew from the current option, so every change is
    // followed by another load. An empty value falls back to the second entry of strURLList.
    options["RESOURCE_HOST_M"] = "";
    m->StartRoutine(m->LoadManifest());
    EXPECT_EQ(m->GetBundleUrl(), m->strURLList[1] + "Android_V_5_5/");
    options["RESOURCE_HOST_M"] = "https://cdn.example.test/m/";
    m->StartRoutine(m->LoadManifest());
    EXPECT_EQ(m->GetBundleUrl(), "https://cdn.example.test/m/Android_V_5_5/");
    EXPECT_EQ(content->calls.back().url, "https://cdn.example.test/m/Android_V_5_5/Android_V_5_5");
    Step(3);
    EXPECT_FALSE(m->isReady());  // nothing served there
}

TEST_F(BundleManagerTest, DownloadedManifestIsCachedAndItsBundleUnloadedAFrameLater) {
    AssetBundles::SetSource(content);
    BundleManager* m = Manager();
    const std::string folder = m->strURLList[0] + "Android_V_5_5/";
    const std::string bytes = ManifestBytes(ManifestJson());
    content->served[folder + "Android_V_5_5"] = bytes;
    const auto cached = dataDir / BundleManager::LocalManifestFileName;
    // The file starts with other content, so the later comparison proves that a download replaces
    // an existing copy.
    testsupport::GameDataFixture::WriteFile(cached, "an old copy");

    m->StartRoutine(m->LoadManifest());
    EXPECT_FALSE(m->isReady());  // a download always takes a frame
    Step();
    ASSERT_TRUE(m->isReady());
    EXPECT_EQ(m->Manifest()->GetAllDependencies("ep3"), (std::vector<std::string>{"ep3shared", "common"}));
    std::ifstream in(cached, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    // In the frame that makes the manager ready, the manifest bundle is still loaded; it goes in
    // the next one.
    EXPECT_EQ(AssetBundle::LoadedNames(), std::vector<std::string>{"Android_V_5_5"});
    Step();
    EXPECT_TRUE(AssetBundle::LoadedNames().empty());
    EXPECT_TRUE(m->isReady());  // the manifest outlives its bundle
}

TEST_F(BundleManagerTest, OfflineUsesOnlyTheCachedManifest) {
    AssetBundles::SetSource(content);
    engine::Platform::SetInternetReachability(engine::NetworkReachability::NotReachable);
    BundleManager* m = Manager();
    m->StartRoutine(m->LoadManifest());
    Step(3);
    EXPECT_FALSE(m->isReady());  // no copy: nothing more happens

    // A copy that cannot be read as a bundle leaves the manager not ready, just as a missing file
    // does.
    testsupport::GameDataFixture::WriteFile(dataDir / BundleManager::LocalManifestFileName, "not a bundle");
    m->StartRoutine(m->LoadManifest());
    Step(3);
    EXPECT_FALSE(m->isReady());

    testsupport::GameDataFixture::WriteFile(dataDir / BundleManager::LocalManifestFileName,
                                            ManifestBytes(ManifestJson()));
    // The two failed attempts do not block a later one: the same manager succeeds once the file is
    // good.
    m->StartRoutine(m->LoadManifest());
    Step(3);
    EXPECT_TRUE(m->isReady());
    EXPECT_EQ(m->Manifest()->GetAssetBundleHash("ep2"), "h-ep2");
    EXPECT_TRUE(content->calls.empty());  // offline asks no server
}

// The state of the shipped game: no manifest, and no content server behind
// any address.
TEST_F(BundleManagerTest, WithoutAManifestEveryRequestEndsAtOnceAndThePanelRetries) {
    BundleManager* m = Manager();
    RecordingPanel* panel = AddPanel();
    engine::LogCapture log;

    engine::RoutineHandle h = panel->StartRoutine(panel->Download("ep2"));
    Step();  // the panel waits a frame for the download cache
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(panel->ended);
    EXPECT_TRUE(panel->retry);
    EXPECT_TRUE(panel->progress.empty());  // no progress report
    EXPECT_EQ(panel->currentDownloadBundleIndex, 0);
    EXPECT_EQ(m->uiDownloadEpsiode.Get(), panel);  // a failed load keeps the panel registered
    EXPECT_FALSE(m->IsBundleLoaded("ep2"));

    // The loader's own routines end in the step they start.
    EXPECT_FALSE(m->StartRoutine(m->LoadBundle("ep2")).IsRunning());
    EXPECT_FALSE(m->StartRoutine(m->LoadBundleRoutine("ep2")).IsRunning());
    EXPECT_FALSE(m->StartRoutine(m->OnlyDownloadBundleRoutine("ep2")).IsRunning());
    // This form returns no handle, so its lack of effect is checked through the manager's state
    // and the empty log below.
    m->OnlyDownloadBundle("ep2");
    EXPECT_TRUE(m->bundles.empty());
    EXPECT_TRUE(m->GetBundleUrl().empty());  // no address was ever built
    EXPECT_TRUE(log.Lines().empty());

    // A retry ends the same way.
    panel->ended = false;
    // The ended flag was cleared first, so it can only be true again if this second run reaches
    // its end.
    panel->StartRoutine(panel->Download("ep2"));
    Step();
    EXPECT_TRUE(panel->ended && panel->retry);
}

TEST_F(BundleManagerTest, WithoutAManifestNoServerIsAskedAndNoHostLogged) {
    AssetBundles::SetSource(content);
    BundleManager* m = Manager();
    // A distinctive host makes a leak into the log easy to find, whatever text surrounds it.
    game::ServerDataTable::Instance()->m_dicTableOption["RESOURCE_HOST_M"] = "https://private-host.example.test/";
    m->ConnectURL = BundleManager::URLList::Release;
    m->StartRoutine(m->LoadBundle("ep2"));
    m->StartRoutine(m->OnlyDownloadBundleRoutine("ep2"));
    Step(2);
    EXPECT_TRUE(content->calls.empty());

    // Even a manifest load that fails keeps the address out of the log.
    AssetBundles::SetSource(nullptr);
    engine::LogCapture log;
    m->StartRoutine(m->LoadManifest());
    Step(2);
    EXPECT_FALSE(m->isReady());
    // The failure itself must be logged; the loop below then checks that no line carries a host
    // along with it.
    EXPECT_TRUE(log.Contains(AssetBundles::kNoContentServer));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("private-host"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("plumdrop.invalid"), std::string::npos) << line.text;
    }
}

TEST_F(BundleManagerTest, LoadFetchesDependenciesFirstAndReportsEachFrame) {
    BundleManager* m = WithManifest();
    RecordingPanel* panel = AddPanel();
    m->uiDownloadEpsiode = engine::Ref<game::BundleDownloadPanel>(panel);
    // Set only after the manifest has arrived, since a held manifest request would keep
    // WithManifest from becoming ready.
    content->hold = true;

    engine::RoutineHandle h = m->StartRoutine(m->LoadBundle("ep3"));
    // Takes one fetch through two frames: the first reports the given progress, the second notices
    // completion and opens the next fetch. The list is cleared before that second frame, so the
    // next call again finds exactly one request. A failed ASSERT leaves only this lambda, not the
    // whole test.
    auto finishOpen = [&](float progressFirst) {
        ASSERT_EQ(content->open.size(), 1u);
        // Binds to a copy of the pair, which keeps the request and its address valid after the
        // list is cleared.
        auto [request, url] = content->open.back();
        request->SetProgress(progressFirst);
        Step();
        content->open.clear();
        content->Complete(request, url);
        Step();
    };
    finishOpen(0.5f);  // ep3shared's own dependency, common
    finishOpen(0.25f);  // ep3shared
    // common is loaded by now, so the second dependency costs no fetch
    finishOpen(0.75f);  // ep3 itself
    EXPECT_FALSE(h.IsRunning());

    const std::string folder = m->GetBundleUrl();
    ASSERT_EQ(content->calls.size(), 3u);
    EXPECT_EQ(content->calls[0].url, folder + "common");
    EXPECT_EQ(content->calls[0].hash, "h-common");
    EXPECT_EQ(content->calls[1].url, folder + "ep3shared");
    EXPECT_EQ(content->calls[2].url, folder + "ep3");
    EXPECT_EQ(content->calls[2].hash, "h-ep3");
    // Progress each frame of each fetch; the file index counts the two
    // dependencies of ep3 once each.
    EXPECT_EQ(panel->progress, (std::vector<float>{0, 0.5f, 0, 0.25f, 0, 0.75f}));
    // The index stays 0 while common and ep3shared are fetched, because common is then loaded on
    // behalf of ep3shared. Once ep3shared is done, ep3's second dependency is already there, so
    // the index goes from 0 to 2 before ep3's first report.
    EXPECT_EQ(panel->indexAtProgress, (std::vector<int>{0, 0, 0, 0, 2, 2}));
    EXPECT_EQ(panel->currentDownloadBundleIndex, 2);
    for (const char* name : {"common", "ep3shared", "ep3"}) EXPECT_TRUE(m->IsBundleLoaded(name)) << name;
    ASSERT_NE(m->GetAssetFromBundle("ep3", "title"), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(*m->GetAssetFromBundle("ep3", "title")), "Episode ep3");
    // Null stands both for an asset missing from a loaded bundle and for a bundle that is not
    // loaded, so callers cannot tell the two apart from the result.
    EXPECT_EQ(m->GetAssetFromBundle("ep3", "missing"), nullptr);
    EXPECT_EQ(m->GetAssetFromBundle("ep2", "title"), nullptr);

    // A loaded bundle asks for nothing more.
    EXPECT_FALSE(m->StartRoutine(m->LoadBundle("ep3")).IsRunning());
    EXPECT_EQ(content->calls.size(), 3u);
}

TEST_F(BundleManagerTest, FailedFetchStoresNothingAndCyclesEnd) {
    // Here a and b depend on each other, while gone is listed but will have no bytes behind it.
    json manifest = {{"bundles",
                      {{"a", {{"hash", "ha"}, {"dependencies", {"b"}}}},
                       {"b", {{"hash", "hb"}, {"dependencies", {"a"}}}},
                       {"gone", {{"hash", "hg"}}}}}};
    BundleManager* m = WithManifest(manifest);
    // The manifest still lists the bundle, so the manager does request it and the failure comes
    // from the source.
    content->served.erase(m->GetBundleUrl() + "gone");
    engine::LogCapture log;

    engine::RoutineHandle h = m->StartRoutine(m->LoadBundle("gone"));
    Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(m->IsBundleLoaded("gone"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

    h = m->StartRoutine(m->LoadBundle("a"));
    // One frame for each fetch. Loading a leads to b, whose dependency a is already under way and
    // is not requested again, so b arrives first and a follows.
    Step(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(m->IsBundleLoaded("a"));
    EXPECT_TRUE(m->IsBundleLoaded("b"));
    EXPECT_EQ(content->Urls(), (std::vector<std::string>{m->GetBundleUrl() + "gone", m->GetBundleUrl() + "b",
                                                         m->GetBundleUrl() + "a"}));
}

TEST_F(BundleManagerTest, OnlyDownloadSkipsCachedVersionsAndKeepsNothing) {
    BundleManager* m = WithManifest();
    const std::string folder = m->GetBundleUrl();
    // Only the dependency is cached, which shows that the check is made for each bundle
    // separately: common is skipped and ep2 is still fetched.
    content->cachedVersions.insert(folder + "common#h-common");
    m->OnlyDownloadBundle("ep2");
    Step(2);
    EXPECT_EQ(content->Urls(), std::vector<std::string>{folder + "ep2"});
    EXPECT_TRUE(m->bundles.empty());
    EXPECT_TRUE(AssetBundle::LoadedNames().empty());

    content->calls.clear();
    // The fake does not remember what it delivered, so the version that was just downloaded is
    // marked as cached by hand.
    content->cachedVersions.insert(folder + "ep2#h-ep2");
    m->OnlyDownloadBundle("ep2");
    Step(2);
    EXPECT_TRUE(content->calls.empty());
}

TEST_F(BundleManagerTest, VariantsRemapOnlyToListedBundles) {
    BundleManager* m = Manager();
    m->RegisterVariant("ep3", "sd");
    EXPECT_EQ(m->RemapVariantName("ep3.hd"), "ep3.hd");  // no manifest yet
    m = WithManifest();  // loading the manifest starts the variants afresh
    EXPECT_TRUE(m->bundleVariants.empty());

    // Variants have to be registered after the manifest load, which has just emptied the table.
    m->RegisterVariant("ep3", "sd");
    m->RegisterVariant("ep3", "hd");  // the first registration stays
    // A bundle name that is some other bundle's variant is still a key of its own.
    m->RegisterVariant("sd", "hd");
    m->RegisterVariant("ep2", "xx");
    EXPECT_EQ(m->bundleVariants,
              (std::map<std::string, std::string, std::less<>>{{"ep3", "sd"}, {"sd", "hd"}, {"ep2", "xx"}}));

    // The part before the dot selects the registration: "ep3.hd" and plain "ep3" both lead to
    // "ep3.sd", which the manifest lists. For "ep2.hd" the result would be "ep2.xx", which is not
    // listed, so the name stays as given. Names without a registration, such as "ep4.hd", also
    // stay.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ep3.hd", "ep3.sd"}, {"ep3", "ep3.sd"}, {"ep2.hd", "ep2.hd"}, {"ep4.hd", "ep4.hd"}, {"", ""}};
    for (const auto& [name, remapped] : cases) EXPECT_EQ(m->RemapVariantName(name), remapped) << name;

    // A load asks for the variant and keeps it under that name.
    m->StartRoutine(m->LoadBundle("ep3.hd"));
    // One frame is enough because ep3.sd has no dependencies.
    Step();
    EXPECT_EQ(content->Urls(), std::vector<std::string>{m->GetBundleUrl() + "ep3.sd"});
    EXPECT_EQ(content->calls[0].hash, "h-ep3sd");
    EXPECT_TRUE(m->IsBundleLoaded("ep3.sd"));
}

TEST_F(BundleManagerTest, UnloadTakesTheBundleAndDependenciesNoOtherNeeds) {
    BundleManager* m = WithManifest();
    m->StartRoutine(m->LoadBundle("ep2"));
    m->StartRoutine(m->LoadBundle("ep3"));
    Step(4);
    // The names compare in alphabetical order, not load order: ep3shared comes last although ep3
    // needs it loaded first.
    ASSERT_EQ(AssetBundle::LoadedNames(), (std::vector<std::string>{"common", "ep2", "ep3", "ep3shared"}));
    // Copies the value out of the bundle, so it can be checked after the bundle is gone.
    std::any title = *m->GetAssetFromBundle("ep3", "title");

    // With ep3 gone, nothing loaded needs ep3shared, so it goes too.
    m->UnloadAssetBundle("ep3");
    EXPECT_FALSE(m->IsBundleLoaded("ep3"));
    EXPECT_FALSE(m->IsBundleLoaded("ep3shared"));
    EXPECT_TRUE(m->IsBundleLoaded("common"));  // ep2 still needs it
    EXPECT_EQ(AssetBundle::LoadedNames(), (std::vector<std::string>{"common", "ep2"}));
    EXPECT_EQ(std::any_cast<std::string>(title), "Episode ep3");  // what was taken out stays

    m->UnloadAssetBundle("ep3");  // not loaded: nothing
    // This was the last user of common, so both are unloaded.
    m->UnloadAssetBundle("ep2");
    EXPECT_TRUE(m->bundles.empty());
    EXPECT_TRUE(AssetBundle::LoadedNames().empty());

    // Loading again fetches again.
    content->calls.clear();
    m->StartRoutine(m->LoadBundle("ep2"));
    Step(2);
    EXPECT_TRUE(m->IsBundleLoaded("ep2"));
    // The two fetches are common and ep2; the earlier unload left neither behind.
    EXPECT_EQ(content->calls.size(), 2u);
}

TEST_F(BundleManagerTest, DisableUnloadsEverythingAndALaterInstanceGoes) {
    BundleManager* m = WithManifest();
    m->StartRoutine(m->LoadBundle("ep2"));
    Step(2);
    ASSERT_TRUE(m->IsBundleLoaded("ep2"));

    engine::GameObject* second = world->CreateObject("second");
    // Adding a second manager does not replace the first: within a frame the newcomer's whole
    // object is removed and Instance still gives the original.
    second->AddComponent<BundleManager>();
    Step();
    EXPECT_EQ(world->FindObject("second"), nullptr);
    EXPECT_EQ(BundleManager::Instance(), m);

    m->SetEnabled(false);
    EXPECT_TRUE(m->bundles.empty());
    EXPECT_TRUE(AssetBundle::LoadedNames().empty());
    // Disabling drops the bundles but keeps the manifest, so isReady says nothing about whether
    // any bundle is loaded.
    EXPECT_TRUE(m->isReady());
}

}  // namespace
