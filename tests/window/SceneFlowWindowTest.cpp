// The program's way in, at a window: the first scene reaches the lobby, the
// window shows it, and its play button fades into the player's level.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProgramStartFixture.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "level/MapData.h"
#include "play/GameMain.h"
#include "play/GameSession.h"
#include "screens/PopupManager.h"
#include "screens/SceneBuild.h"
#include "screens/SceneControlManager.h"

namespace windowtest {
namespace {

using engine::Color;

// Follows one path through the running program: the lobby appears, a click on its play button
// starts the fade, and the player's level opens with its start message. The test reads pixels from
// screenshots to see what was drawn and the scene manager's state to see what was asked for. Its
// steps build on each other, since the fade is judged against the lobby colour sampled before the
// click.
class SceneFlowWindowTest : public ProgramStartFixture {
protected:
    // The object must exist in the current world, as the lookup is dereferenced unchecked.
    static engine::Rect RectOf(const std::string& name) {
        return engine::RectTransform::FrameOf(*engine::World::Current()->FindObject(name)).ScreenRect();
    }
    static float Brightness(Color c) { return c.r + c.g + c.b; }
};

TEST_F(SceneFlowWindowTest, TheProgramOpensInTheLobbyWhosePlayButtonFadesIntoThePlayersLevel) {
    ASSERT_TRUE(FramesUntil([] { return Scenes().CurrentSceneType == game::SceneType::Lobby && !Scenes().IsLoadingScene; }));
    ASSERT_GT(game::MapData::LevelCount(), 0);
    Frame();
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    const engine::Rect play = RectOf("ButtonLobbyPlay");
    const Color lobby{0.16f, 0.12f, 0.28f, 1};
    const Color button{0.3f, 0.75f, 0.35f, 1};
    const engine::Rect screen = RectOf("LobbyBackground");
    const Color seenLobby = shot->GetPixel(static_cast<int>(screen.x + 20), static_cast<int>(screen.y + 20));
    const Color seenButton =
        shot->GetPixel(static_cast<int>(play.x + 8), static_cast<int>(play.y + play.height / 2));
    EXPECT_LT(Distance(seenLobby, lobby), 0.06f);
    EXPECT_LT(Distance(seenButton, button), 0.08f);

    // The rectangle is in screen coordinates while the injected mouse works in window coordinates,
    // so the centre is converted first.
    const engine::Vector2 at = window.ScreenToWindow({play.x + play.width / 2, play.y + play.height / 2});
    // Press and release each get a frame of their own, so the button meets them as two separate
    // states.
    inject.MouseDown(at);
    Frame();
    inject.MouseUp(at);
    Frame();
    ASSERT_TRUE(Scenes().IsLoadingScene) << "the play button asked for the game scene";
    for (int i = 0; i < 14; ++i) Frame();  // about half the fade in
    auto fading = window.Screenshot();
    ASSERT_TRUE(fading);
    const Color mid = fading->GetPixel(static_cast<int>(screen.x + 20), static_cast<int>(screen.y + 20));
    // The lobby colour sums to about 0.56, so the faded pixel must fall below roughly 0.45.
    EXPECT_LT(Brightness(mid), Brightness(seenLobby) * 0.8f) << "the fade darkens the lobby";
    EXPECT_GT(Brightness(mid), 0.02f) << "not yet black";

    ASSERT_TRUE(FramesUntil([] { return game::PopupManager::Instance()->TopKind() == game::PopupType::PopupGameMessageStart; }));
    EXPECT_EQ(Scenes().CurrentSceneType, game::SceneType::Game);
    EXPECT_EQ(game::MapData::main->gid, game::GameSession::PlayersLevel());
    EXPECT_FALSE(world->FindObject("ButtonLobbyPlay")) << "the lobby is parked";
}

}  // namespace
}  // namespace windowtest
