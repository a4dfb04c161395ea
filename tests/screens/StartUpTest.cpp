// The start-up's asynchronous parts and the scene change's release: the
// advertising id, the store version check one second in, the resources a
// change lets go of, and the editor's test play.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "level/MapData.h"
#include "play/GameMain.h"
#include "screens/SceneFixture.h"
#include "sdk/DeviceAdvertising.h"
#include "sdk/WebDownload.h"
#include "services/MarketVersionChecker.h"

namespace screenstest {
namespace {

using State = MarketVersionChecker::VersionState;

// A store page as the store lays it out, carrying `version`.
std::string StorePage(const std::string& version) {
    // The version is the text of the inner span, reached from the heading through a span and a
    // div. The reader depends on this nesting, and several pages below break it off at one point
    // or another.
    return "<html><div class=\"hAyfc\"><div class=\"BgcNfc\">Current Version</div><span class=\"htlgb\">"
           "<div><span class=\"htlgb\">" +
           version + "</span></div></span></div></html>";
}

// Counts lines and not occurrences: a line that holds the fragment twice adds 1.
int CountLines(const engine::LogCapture& log, std::string_view fragment) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(fragment) != std::string::npos;
    return n;
}

// The device and the web as the platform leaves them at start.
class StartUpTest : public SceneFixture {
protected:
    // The order matters. The base set-up creates the UI manager, which asks for the advertising id
    // at once, so the device must have its id by then, and Reset has to come before the id is set
    // or it could wipe it. Loaded resources are dropped so that the counts start from nothing.
    void SetUp() override {
        sdk::DeviceAdvertising::Instance().Reset();
        sdk::DeviceAdvertising::Instance().advertisingId = deviceId;
        sdk::WebDownload::Instance().Reset();
        engine::Resources::ClearLoaded();
        UIManager::AdvertisingID.clear();
        SceneFixture::SetUp();
    }
    // The base goes first, so the world and its objects are gone before the device, web and
    // resource state they used is reset. What is reset here is process-wide and would leak into
    // the next test, as would the reachability and the screen size that some tests change.
    void TearDown() override {
        SceneFixture::TearDown();
        sdk::DeviceAdvertising::Instance().Reset();
        sdk::WebDownload::Instance().Reset();
        engine::Platform::Reset();
        engine::Screen::Reset();
        engine::Resources::ClearLoaded();
        UIManager::AdvertisingID.clear();
    }
    // The start-up and the start routine's first second.
    MarketVersionChecker* RunFirstSecond() {
        // The lobby is reached before the version check starts, so the checker is waited for
        // separately, with 200 frames as the limit for about one second.
        ReachLobby();
        EXPECT_TRUE(StepUntil([] { return UIManager::Instance()->VersionChecker.Get() != nullptr; }, 200));
        // Null if the wait ran out. The failure is already recorded by then, and callers assert on
        // the result before they use it.
        MarketVersionChecker* checker = UIManager::Instance()->VersionChecker.Get();
        if (checker) {
            EXPECT_TRUE(StepUntil([checker] { return checker->pageRead; }, 5));
        }
        return checker;
    }

    // Empty stands for a device without an advertising id. A derived fixture fills it in its
    // constructor, which runs before SetUp reads it.
    std::string deviceId;
};

// Only the id differs from the base fixture. Setting it in SetUp after the base call would be too
// late, because the request has gone out by then.
class StartUpWithAdIdTest : public StartUpTest {
protected:
    StartUpWithAdIdTest() { deviceId = "38400000-8cf0-11bd-b23e-10b96e40000d"; }
};

}  // namespace

TEST_F(StartUpWithAdIdTest, TheAdvertisingIdArrivesOnALaterFrame) {
    EXPECT_EQ(sdk::DeviceAdvertising::Instance().requestCount, 1);  // asked in the manager's creation step
    EXPECT_EQ(UIManager::AdvertisingID, "");
    // The answer is delivered by the frame and not inside the request, which is why the id was
    // still empty above.
    Step();
    EXPECT_EQ(UIManager::AdvertisingID, deviceId);
}

TEST_F(StartUpTest, ADeviceWithoutAnAdvertisingIdLeavesItEmptyWithOneLine) {
    // Opened after SetUp has sent the request, so the counted line must come from the answer on a
    // later frame.
    engine::LogCapture log;
    Step(3);
    EXPECT_EQ(UIManager::AdvertisingID, "");
    EXPECT_EQ(CountLines(log, "no advertising id"), 1);
}

// A manager gone before the answer loses nothing, and a world gone drops it.
TEST_F(StartUpWithAdIdTest, ALateAnswerNeedsNoManagerAndAWorldGoneDropsIt) {
    // The manager dies between the request and the answer. The id goes into a static field, so the
    // answer can still be stored without it.
    world->Destroy(&UIManager::Instance()->gameObject());
    Step();
    EXPECT_EQ(UIManager::AdvertisingID, deviceId);

    UIManager::AdvertisingID.clear();
    sdk::DeviceAdvertising::Instance().Request([](const sdk::AdvertisingAnswer& a) { UIManager::AdvertisingID = a.id; });
    // No frame runs between the request and the end of the world, so the answer is still pending
    // here and must go with it.
    world.reset();
    EXPECT_EQ(UIManager::AdvertisingID, "");
}

// The page's version against a build of 1.2.3 (and the build's own form).
TEST(MarketVersionTest, StoreVersionsAgainstTheBuild) {
    // The text read and the verdict are kept apart, so a failure shows whether the page was
    // misread or the numbers were compared wrongly. None covers an older store version as well as
    // anything unreadable, since neither calls for an update.
    struct Case {
        const char* what;
        std::string current;
        std::string page;
        std::string read;
        State state;
    };
    const std::vector<Case> cases{
        {"newer by an integer, not by text", "1.2.3", StorePage("1.2.10"), "1.2.10", State::OldVersion},
        {"newer major", "1.2.3", StorePage("2.0.0"), "2.0.0", State::OldVersion},
        {"the same", "1.2.3", StorePage("1.2.3"), "1.2.3", State::EqualMarketVersion},
        {"older", "1.3.0", StorePage("1.2.9"), "1.2.9", State::None},
        {"two parts", "1.2.3", StorePage("1.2"), "1.2", State::None},
        {"spaces around the points", "1.2.3", StorePage("1 . 2 . 4"), "1.2.4", State::OldVersion},
        {"a fourth part is ignored", "1.2.3", StorePage("1.2.3.9"), "1.2.3.9", State::EqualMarketVersion},
        {"words count as 0", "1.2.3", StorePage("Varies.with.device"), "Varies.with.device", State::None},
        {"a part past 32 bits counts as 0", "0.0.1", StorePage("99999999999.0.0"), "99999999999.0.0", State::None},
        {"a build version that is no version", "x", StorePage("9.9.9"), "9.9.9", State::None},
        {"no page", "1.2.3", "", "", State::None},
        {"an error page", "1.2.3", "<html><body>404 Not Found</body></html>", "", State::None},
        {"markup broken off", "1.2.3", "Current Version</div><span class=\"a\"><div><span>1.2.9", "", State::None},
        {"the version across a line break", "1.2.3", StorePage("1.2.\n9"), "", State::None},
        {"garbage", "1.2.3", std::string("\0\xff<<>>Current Version</div><span", 33), "", State::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string read = MarketVersionChecker::ReadStoreVersion(c.page);
        EXPECT_EQ(read, c.read);
        // Compare gets what the reader returned, so an unreadable page also tests that an empty
        // version yields None.
        EXPECT_EQ(MarketVersionChecker::Compare(c.current, read), c.state);
    }
}

// The reader finds what the checker's pattern finds, on pages where the
// pattern's own matcher stays shallow.
TEST(MarketVersionTest, TheReaderAgreesWithThePattern) {
    // The pattern comes from a default-built checker, so a change to it is tested here against the
    // reader without editing this test.
    const std::regex pattern(MarketVersionChecker{}.AndroidRegex);
    // Two pages put a broken heading before a whole one: the search must go on past the first and
    // find 1.0.7 or 5.5.5. The others vary the attributes, the nesting and the characters inside
    // the version.
    const std::vector<std::string> pages{
        StorePage("3.1.4"),
        "Current Version</div><span>x</span>" + StorePage("1.0.7"),
        "Current Version</div><span a=1><div><span b=2></span></div>",
        "Current Version</div><span><div><span>1.2</span></div>" + StorePage("5.5.5"),
        "Current Version</div><span><div>1.2</span></div>",
        "Current Version</div><span><div><span>1\r2</span></div>",
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        std::smatch m;
        std::string expected;
        // A page without a match leaves expected empty, which is also what the reader returns when
        // it finds nothing.
        if (std::regex_search(page, m, pattern)) expected = m[1].str();
        // The reader drops spaces from the version, so the raw capture has to lose them too before
        // the two are compared.
        std::erase(expected, ' ');
        EXPECT_EQ(MarketVersionChecker::ReadStoreVersion(page), expected);
    }
}

// Here no store can be reached: the check ends quietly one second in.
TEST_F(StartUpTest, OneSecondInTheVersionCheckFindsNoStoreAndShowsNothing) {
    // Taken before the start-up, so the second measured below includes it and is only a lower
    // bound.
    const double started = world->time().unscaledTime;
    MarketVersionChecker* checker = RunFirstSecond();
    ASSERT_NE(checker, nullptr);
    EXPECT_GE(world->time().unscaledTime - started, 1.0);
    EXPECT_EQ(sdk::WebDownload::Instance().requestCount, 1);
    EXPECT_EQ(sdk::WebDownload::Instance().lastUrl, checker->AndroidUrl + MarketVersionChecker::packageIdentifier);
    EXPECT_EQ(MarketVersionChecker::currentVersion, GlobalSetting::ConfigData.AppVersion);
    // Ready means that the check has ended, not that it found something: the version beside it is
    // empty.
    EXPECT_TRUE(checker->storeVersionReady);
    EXPECT_EQ(checker->storeVersion, "");
    EXPECT_EQ(checker->CurrentVersionState, State::None);
    EXPECT_FALSE(checker->updateBannerRequested);
}

TEST_F(StartUpTest, ANewerStoreVersionAsksForTheUpdateBannerOnce) {
    const std::string url =
        MarketVersionChecker{}.AndroidUrl + MarketVersionChecker::packageIdentifier;
    // The page has to be in place before the first second runs, because the check fetches it then.
    // A major version of 99 puts it above the build.
    sdk::WebDownload::Instance().pages[url] = StorePage("99.0.0");
    engine::LogCapture log;
    MarketVersionChecker* checker = RunFirstSecond();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->storeVersion, "99.0.0");
    EXPECT_EQ(checker->CurrentVersionState, State::OldVersion);
    EXPECT_TRUE(checker->updateBannerRequested);
    EXPECT_EQ(CountLines(log, "update banner"), 1);

    // Without a network the same page is not reached.
    sdk::WebDownload::Instance().requestCount = 0;
    // The page stays registered, so the reachability is the only thing that has changed since the
    // check that succeeded.
    engine::Platform::SetInternetReachability(engine::NetworkReachability::NotReachable);
    UIManager::Instance()->UpdateStoreVersionCheck();
    // Read from the manager again, so that the expectations below concern this second check.
    MarketVersionChecker* offline = UIManager::Instance()->VersionChecker.Get();
    ASSERT_TRUE(StepUntil([offline] { return offline->pageRead; }, 5));
    EXPECT_EQ(offline->CurrentVersionState, State::None);
    EXPECT_FALSE(offline->updateBannerRequested);
}

// A root that holds loaded assets for as long as it lives.
class AssetRoot : public SceneClass {
public:
    // An asset is kept from release while something like this list refers to it, and the list dies
    // with its object.
    std::vector<engine::Resources::TextAsset> held;
};

// Lobby (parked) -> game -> lobby: each change lets go of what only the
// scene just left held, and never of what a live object holds.
TEST_F(StartUpTest, ASceneChangeDropsWhatOnlyTheOldSceneHeld) {
    // Both builders are registered before ReachLobby, because the start-up's change already builds
    // the lobby scene from them.
    engine::SceneManager::Register(std::string(SceneControlManager::kMenuScene), [](engine::World& w) {
        auto* root = w.CreateObject("TestLobby")->AddComponent<AssetRoot>();
        // This flag parks the lobby root through the change to the game. The game root below goes
        // without it, so it is destroyed on leaving and lets go of its asset.
        root->DontDestroyAtSceneChange = true;
        root->held = {engine::Resources::Load("revision")};
    });
    engine::SceneManager::Register(std::string(SceneControlManager::kGameScene), [](engine::World& w) {
        w.CreateObject("TestGame")->AddComponent<AssetRoot>()->held = {engine::Resources::Load("buildversion")};
    });
    // Held by a manager that lives through every change.
    auto* keeper = world->CreateObject("Keeper")->AddComponent<AssetRoot>();
    world->DontDestroyOnLoad(&keeper->gameObject());
    keeper->held = {engine::Resources::Load("gitlasthash")};
    // Proves that the load worked; a null here would make the later comparisons with this asset
    // meaningless.
    ASSERT_NE(keeper->held[0], nullptr);
    engine::Resources::Load("config.json.android");  // loaded, held by nobody

    ReachLobby();
    // The start-up's own change into the lobby has already released it.
    EXPECT_FALSE(engine::Resources::IsLoaded("config.json.android"));
    EXPECT_TRUE(engine::Resources::IsLoaded("gitlasthash"));
    const engine::Resources::TextAsset lobbyAsset = engine::Resources::Load("revision");
    // A second Load of a held asset gives back the same object.
    EXPECT_EQ(lobbyAsset, dynamic_cast<AssetRoot*>(Scenes().CurrentScene.Get())->held[0]);

    Scenes().LoadScene(SceneType::Game, SceneChangeEffect::Color, engine::Color{0, 0, 0, 0});
    ASSERT_TRUE(UntilChanged());
    EXPECT_TRUE(engine::Resources::IsLoaded("revision"));  // the parked lobby holds it
    EXPECT_TRUE(engine::Resources::IsLoaded("buildversion"));
    // The three are revision, buildversion and gitlasthash, one for each living root.
    EXPECT_EQ(engine::Resources::LoadedCount(), 3u);

    Scenes().LoadScene(SceneType::Lobby, SceneChangeEffect::Color, engine::Color{0, 0, 0, 0});
    ASSERT_TRUE(UntilChanged());
    EXPECT_FALSE(engine::Resources::IsLoaded("buildversion"));  // only the game root held it
    EXPECT_EQ(engine::Resources::Load("revision"), lobbyAsset);  // never read again
    EXPECT_EQ(engine::Resources::Load("gitlasthash"), keeper->held[0]);
}

TEST_F(StartUpTest, OtherCachesJoinTheReleaseUntilTheyLeave) {
    int calls = 0;
    // The releaser reports how many assets it freed, and here that is its own call number. The
    // first release therefore totals 1, with nothing else to free.
    const int id = engine::Resources::AddReleaser([&calls] { return static_cast<size_t>(++calls); });
    EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 1u);
    ReachLobby();
    EXPECT_EQ(calls, 2);  // the start-up's change
    // The callback refers to the local calls, so it has to be removed before the test returns.
    engine::Resources::RemoveReleaser(id);
    EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), 0u);
    EXPECT_EQ(calls, 2);
}

// The editor's test play starts the editor's level record itself and fits
// a 1900 x 900 camera; a level from the lobby is built again from its id.
class TestPlayTest : public StartUpTest {
protected:
    // sameRecord tells whether the level start kept the very record it was given; before and after
    // are the camera's size around the change.
    struct Seen {
        bool sameRecord = false;
        float before = 0, after = 0;
    };
    Seen PlayLevel(bool fromEditor, int width, int height) {
        engine::Screen::SetResolution(width, height);
        engine::GameObject* cameraObj = world->CreateObject("MainCamera");
        // The camera has to outlive the scene changes, or there would be nothing left to measure
        // at the end.
        world->DontDestroyOnLoad(cameraObj);
        cameraObj->SetTag(engine::Camera::kMainCameraTag);
        engine::Ref<engine::Camera> camera = cameraObj->AddComponent<engine::Camera>();
        Seen seen;
        seen.before = camera->orthographicSize;
        ReachLobby();
        // Registering an editor root is the one thing that sets a test play apart from a start out
        // of the lobby.
        if (fromEditor) Scenes().SetFirstMapToolSet(world->CreateObject("Editor")->AddComponent<CountingRoot>());
        auto record = std::make_shared<MapData>(1);
        MapData::main = record;
        EXPECT_TRUE(Scenes().LoadScene(SceneType::Game, SceneChangeEffect::Color, engine::Color{0, 0, 0, 0}));
        EXPECT_TRUE(UntilChanged());
        EXPECT_NE(GameMain::main.Get(), nullptr);
        // The local pointer keeps the first record alive, so a rebuilt one cannot land at the same
        // address and pass for it.
        seen.sameRecord = MapData::main == record;
        seen.after = camera->orthographicSize;
        return seen;
    }
};

TEST_F(TestPlayTest, FromTheEditorOnA1900By900Screen) {
    const Seen seen = PlayLevel(true, 1900, 900);
    EXPECT_TRUE(seen.sameRecord);
    // 900 / 1.4 is about 642.86, half of the height that 900 units fill at 0.7.
    EXPECT_FLOAT_EQ(seen.after, 900 / (2 * 0.7f));
}

TEST_F(TestPlayTest, FromTheEditorOnAnotherScreenTheCameraStays) {
    // The record is still kept on this screen: only the camera fit depends on the resolution.
    const Seen seen = PlayLevel(true, 1280, 720);
    EXPECT_TRUE(seen.sameRecord);
    EXPECT_EQ(seen.after, seen.before);
}

TEST_F(TestPlayTest, FromTheLobbyTheLevelIsBuiltFromItsId) {
    // The same screen as in the fitting case, so the unchanged camera is due to the missing editor
    // and not to the size.
    const Seen seen = PlayLevel(false, 1900, 900);
    EXPECT_FALSE(seen.sameRecord);
    EXPECT_EQ(seen.after, seen.before);
}

}  // namespace screenstest
