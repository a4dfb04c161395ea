// The lobby at a window: the level map with the stored progress, a click on
// the current level's marker and its start window, the play button, and the
// wheel over the map.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "ProgramStartFixture.h"
#include "data/Context.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/Platform.h"
#include "engine/RectTransform.h"
#include "level/MapData.h"
#include "play/GameSession.h"
#include "screens/LevelMap.h"
#include "screens/PopupManager.h"
#include "screens/PopupStartLevel.h"
#include "screens/SceneBuild.h"
#include "screens/SceneControlManager.h"
#include "screens/SceneLobby.h"
#include "sdk/AdNetwork.h"
#include "window/PngWriter.h"

namespace windowtest {
namespace {

using engine::Color;

// The lobby reached with levels 1 to 3 won (3, 1 and 2 stars) and level 4 current.
class LobbyWindowTest : public ProgramStartFixture {
protected:
    // Each test starts from the same progress: the base fixture starts the program, the wait ends
    // once the lobby is the current scene and has finished loading, and only then are the scores
    // written.
    void SetUp() override {
        ProgramStartFixture::SetUp();
        ASSERT_TRUE(FramesUntil([] { return Scenes().CurrentSceneType == game::SceneType::Lobby && !Scenes().IsLoadingScene; }));
        game::PlayerDataManager* player = game::PlayerDataManager::Instance();
        // Starting from 1 makes the three wins count as progress whatever was stored before; the
        // check below confirms that they moved the current level from 1 to 4.
        player->CurrentLevelNo = 1;
        player->UpdateLevelScore(1, 900, 3);
        player->UpdateLevelScore(2, 500, 1);
        player->UpdateLevelScore(3, 700, 2);
        ASSERT_EQ(player->CurrentLevelNo, 4);
        // The next entry shows the stored progress.
        Lobby()->SetEnabled(false);
        Lobby()->SetEnabled(true);
        // The re-entered lobby gets two frames to settle before a test measures markers or takes a
        // screenshot.
        Frame();
        Frame();
    }
    // The ad network and the chosen boosters are global and outlive a test. Without the reset, a
    // booster unlocked in one test would still be counted in the next.
    void TearDown() override {
        sdk::AdNetwork::Instance().Reset();
        game::Context::numberBooster = {};
        ProgramStartFixture::TearDown();
    }
    // Gives null when another scene is current. The helpers and tests use the result unchecked, so
    // call it only while the lobby is up.
    static game::SceneLobby* Lobby() { return dynamic_cast<game::SceneLobby*>(Scenes().CurrentScene.Get()); }
    static engine::Rect RectOf(const engine::GameObject& obj) { return engine::RectTransform::FrameOf(obj).ScreenRect(); }
    static engine::Rect MarkerRect(int level) { return RectOf(*Lobby()->levelMap->Marker(level)); }
    // fx and fy are fractions of the rectangle measured from its lower left corner: with x 100 and
    // width 50, an fx of 0.08 reads column 104.
    static Color PixelIn(const engine::Texture2D& shot, engine::Rect r, float fx, float fy) {
        return shot.GetPixel(static_cast<int>(r.x + r.width * fx), static_cast<int>(r.y + r.height * fy));
    }
    // Ranges from 0 for black to 3 for white; alpha is left out.
    static float Brightness(Color c) { return c.r + c.g + c.b; }
    // Rectangles are in screen pixels with y upwards, while the injected mouse takes window points
    // with y downwards, so the centre must be converted before a click.
    engine::Vector2 WindowPointIn(engine::Rect r) const {
        return window.ScreenToWindow({r.x + r.width / 2, r.y + r.height / 2});
    }
};

TEST_F(LobbyWindowTest, TheMapShowsReachedLevelsWithStarsTheCurrentMarkerAndDimsLockedLevels) {
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    // The picture is saved only when the variable names a directory; the checks do not depend on
    // it.
    if (const char* dir = std::getenv("MATCH3_SCREENSHOT_DIR"))
        window::PngWriter::Save(*shot, std::filesystem::path(dir) / "lobby.png");
    // The pixel checks below mean something only if the markers are not scrolled out of the map's
    // view, so their vertical extent is checked first.
    const engine::Rect view = RectOf(*world->FindObject("LevelMap"));
    for (int level : {2, 3, 4, 5}) {
        const engine::Rect r = MarkerRect(level);
        EXPECT_GE(r.y, view.y) << level << " in view";
        EXPECT_LE(r.y + r.height, view.y + view.height) << level << " in view";
    }
    const Color reached = PixelIn(*shot, MarkerRect(3), 0.08f, 0.6f);
    const Color locked = PixelIn(*shot, MarkerRect(5), 0.08f, 0.6f);
    EXPECT_GT(Brightness(reached), 1.5f) << "a reached level is bright";
    // The limit is relative to the reached marker: if that one measures 2.0, the locked one must
    // stay under 1.0.
    EXPECT_LT(Brightness(locked), Brightness(reached) * 0.5f) << "a locked level is dim";

    const Color gold{1.0f, 0.84f, 0.2f, 1};
    // Stars are numbered from 1. For each level the last earned star must be gold and the one
    // after it clearly not, which pins the count from both sides.
    auto starPixel = [&](int level, int star) {
        engine::GameObject& obj =
            Lobby()->levelMap->Marker(level)->transform().Find("Stars/Star" + std::to_string(star))->gameObject();
        return PixelIn(*shot, RectOf(obj), 0.5f, 0.5f);
    };
    EXPECT_LT(Distance(starPixel(3, 2), gold), 0.1f) << "level 3 has two stars";
    EXPECT_GT(Distance(starPixel(3, 3), gold), 0.5f);
    EXPECT_LT(Distance(starPixel(2, 1), gold), 0.1f) << "level 2 has one star";
    EXPECT_GT(Distance(starPixel(2, 2), gold), 0.5f);

    engine::GameObject& current = Lobby()->levelMap->Marker(4)->transform().Find("Current")->gameObject();
    EXPECT_LT(Distance(PixelIn(*shot, RectOf(current), 0.05f, 0.5f), gold), 0.1f) << "the current level is marked";
    // The mark must have left level 3 when level 4 became current; an inactive object has no
    // pixels to sample, so its state is checked instead.
    EXPECT_FALSE(Lobby()->levelMap->Marker(3)->transform().Find("Current")->gameObject().activeInHierarchy());
}

TEST_F(LobbyWindowTest, AClickOnTheCurrentLevelOpensItsStartWindowWithTheBoostersAndPlayStartsIt) {
    const engine::Vector2 at = WindowPointIn(MarkerRect(4));
    // Press and release get a frame each, at the same point, so the lobby sees a click and not a
    // drag.
    inject.MouseDown(at);
    Frame();
    inject.MouseUp(at);
    Frame();
    EXPECT_FALSE(Scenes().IsLoadingScene) << "the window comes first";
    // The cast gives null if no window or a different one is on top, and the assertion then ends
    // the test before start is used.
    auto* start = dynamic_cast<game::PopupStartLevel*>(game::PopupManager::Instance()->Top());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->currentLevel, 4);
    EXPECT_EQ(start->textLevel->text, "Level 4");
    // Rectangles and pixels are read only after the opening animation, when the window has its
    // final size and place.
    for (int i = 0; i < 40; ++i) Frame();  // popped in

    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    if (const char* dir = std::getenv("MATCH3_SCREENSHOT_DIR"))
        window::PngWriter::Save(*shot, std::filesystem::path(dir) / "level_start.png");
    // Each booster's picture is drawn on its card: the middle of the picture
    // is not the card's colour, and the pictures differ from each other.
    Color middles[3];
    for (int i = 0; i < 3; ++i) {
        const engine::Rect picture = RectOf(start->iconPanelBooster[i]->gameObject());
        const engine::Rect card = RectOf(start->iconPanelBooster[i]->transform().parent()->gameObject());
        EXPECT_GT(picture.width, 20.f) << i;
        middles[i] = PixelIn(*shot, picture, 0.5f, 0.5f);
        // The card's colour is taken near its corner, away from the picture in its middle.
        EXPECT_GT(Distance(middles[i], PixelIn(*shot, card, 0.04f, 0.04f)), 0.2f)
            << "booster " << i << " shows a picture";
        EXPECT_TRUE(start->buttonUseBooster[i]->gameObject().activeInHierarchy()) << i;
    }
    EXPECT_GT(Distance(middles[0], middles[1]), 0.2f);
    EXPECT_GT(Distance(middles[1], middles[2]), 0.2f);

    // A click on a booster's button with a video to watch: its check mark
    // replaces the button and its picture fades.
    engine::Platform::SetInternetReachability(engine::NetworkReachability::ViaLocalArea);
    // The fill is switched on before the load, so that the load can succeed and a video is ready
    // when the button is clicked.
    sdk::AdNetwork::Instance().hasFill = true;
    sdk::AdNetwork::Instance().LoadRewarded();
    const engine::Vector2 booster = WindowPointIn(RectOf(start->buttonUseBooster[1]->gameObject()));
    inject.MouseDown(booster);
    Frame();
    inject.MouseUp(booster);
    Frame();
    // One frame more than a plain click, so that the reward and the changed card are in place
    // before they are checked.
    Frame();
    EXPECT_EQ(game::Context::numberBooster[1], 1);
    EXPECT_FALSE(start->buttonUseBooster[1]->gameObject().activeInHierarchy());
    auto after = window.Screenshot();
    ASSERT_TRUE(after);
    if (const char* dir = std::getenv("MATCH3_SCREENSHOT_DIR"))
        window::PngWriter::Save(*after, std::filesystem::path(dir) / "level_start_booster.png");
    const engine::Rect card1 = RectOf(start->iconPanelBooster[1]->transform().parent()->gameObject());
    const Color faded = PixelIn(*after, RectOf(start->iconPanelBooster[1]->gameObject()), 0.5f, 0.5f);
    // Fading is measured as the contrast between the picture's middle and its card, each taken
    // from its own shot: a contrast of 0.5 before must fall below 0.3 after.
    const float before = Distance(middles[1], PixelIn(*shot, card1, 0.04f, 0.04f));
    EXPECT_LT(Distance(faded, PixelIn(*after, card1, 0.04f, 0.04f)), before * 0.6f)
        << "the unlocked booster's picture fades into its card";
    const engine::Rect check = RectOf(*start->iconCheckBooster[1]);
    EXPECT_LT(Distance(PixelIn(*after, check, 0.05f, 0.5f), Color{0.22f, 0.62f, 0.3f, 1}), 0.1f)
        << "the check mark shows where the button was";

    const engine::Vector2 play = WindowPointIn(RectOf(*world->FindObject("ButtonPlay")));
    inject.MouseDown(play);
    Frame();
    inject.MouseUp(play);
    Frame();
    // The click only begins the scene change; the level data is checked once the game scene has
    // finished loading.
    ASSERT_TRUE(Scenes().IsLoadingScene);
    ASSERT_TRUE(FramesUntil([] { return Scenes().CurrentSceneType == game::SceneType::Game && !Scenes().IsLoadingScene; }));
    EXPECT_EQ(game::MapData::main->gid, 4);
    EXPECT_FALSE(game::PopupManager::Instance()->IsOpen(game::PopupType::PopupStartLevel));
}

TEST_F(LobbyWindowTest, AClickOnALockedLevelStartsNothing) {
    // Level 5 comes right after the current level 4, so it is the first locked one. Unlike the
    // other tests, the check below asks whether any window at all is open.
    const engine::Vector2 at = WindowPointIn(MarkerRect(5));
    inject.MouseDown(at);
    Frame();
    inject.MouseUp(at);
    Frame();
    EXPECT_FALSE(Scenes().IsLoadingScene);
    EXPECT_FALSE(game::PopupManager::Instance()->IsOpen());
}

TEST_F(LobbyWindowTest, TheLobbysPlayButtonStartsTheCurrentLevelAtOnce) {
    const engine::Vector2 at = WindowPointIn(RectOf(*world->FindObject("ButtonLobbyPlay")));
    inject.MouseDown(at);
    Frame();
    inject.MouseUp(at);
    Frame();
    ASSERT_TRUE(Scenes().IsLoadingScene);
    // Checked before the wait, while the scene is still loading, so a start window opened by this
    // click would be noticed.
    EXPECT_FALSE(game::PopupManager::Instance()->IsOpen(game::PopupType::PopupStartLevel));
    ASSERT_TRUE(FramesUntil([] { return Scenes().CurrentSceneType == game::SceneType::Game && !Scenes().IsLoadingScene; }));
    EXPECT_EQ(game::MapData::main->gid, 4);
}

TEST_F(LobbyWindowTest, TheWheelAndADragScrollTheMap) {
    const engine::Rect before = MarkerRect(4);
    const engine::Vector2 over = WindowPointIn(before);
    // The pointer is put over the map first, with no button held, because the wheel is meant for
    // what lies under it.
    inject.MouseMove(over, false);
    inject.Wheel(3);  // away from the user: the view looks further up the map
    Frame();
    const engine::Rect wheeled = MarkerRect(4);
    // Screen y grows upwards, so a marker that moves down gets a smaller y.
    EXPECT_LT(wheeled.y, before.y - 60) << "the markers move down as the view climbs";

    inject.Wheel(-3);
    Frame();
    EXPECT_NEAR(MarkerRect(4).y, before.y, 1.f) << "back where it was";

    // A drag upwards pulls the map with it.
    const engine::Vector2 below = window.ScreenToWindow({before.x - 100, before.y});
    // The press lands 100 pixels left of the marker's edge, so the drag begins on the map and not
    // on the marker.
    inject.MouseDown(below);
    Frame();
    // Five steps of 20 make a drag of 100 window units, with a frame for each so the map can
    // follow. Window y grows downwards, so moving up subtracts.
    for (int i = 1; i <= 5; ++i) {
        inject.MouseMove({below.x, below.y - 20.f * i}, true);
        Frame();
    }
    inject.MouseUp({below.x, below.y - 100});
    Frame();
    // The marker must rise by more than 60 screen pixels, the opposite direction to the wheel
    // check above.
    EXPECT_GT(MarkerRect(4).y, before.y + 60);
    EXPECT_FALSE(Scenes().IsLoadingScene) << "a drag is no click";
}

}  // namespace
}  // namespace windowtest
