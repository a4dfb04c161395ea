// The shipped levels in the window: each board drawn where its cells are, a
// mouse drag swapping two pieces as on a phone, the windows of level play
// answered with the mouse, and the way to the next level.
#include <cstdlib>
#include <filesystem>
#include <unordered_set>
#include <utility>
#include <vector>

#include "GameSessionFixture.h"
#include "board/BoardManager.h"
#include "board/BoardOutlineType.h"
#include "board/Slot.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Button.h"
#include "engine/Time.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "board/SlotForChip.h"
#include "pieces/BlockInterface.h"
#include "pieces/Chip.h"
#include "pieces/RockCandy.h"
#include "pieces/SimpleChip.h"
#include "engine/Renderer.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "play/GameSession.h"
#include "engine/RectTransform.h"
#include "screens/LevelMap.h"
#include "screens/LobbyManager.h"
#include "screens/SceneControlManager.h"
#include "screens/SceneLobby.h"
#include "screens/PopupManager.h"
#include "screens/PopupGameOver.h"
#include "window/PngWriter.h"

namespace windowtest {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using game::GameMain;
using game::PopupManager;
using game::PopupType;

class GameWindowTest : public GameSessionFixture {
protected:
    // The moves are spent and the level is lost: the game-over window shows.
    bool LoseAndShowGameOver() {
        Gm()->SetMoveCount(0);
        Gm()->ResultGameLose(game::GameFailResultReason::MissionFailed);
        const bool shown = FramesUntil([] {
            return Popups().TopKind() == PopupType::PopupGameOver ||
                   Popups().TopKind() == PopupType::PopupGameOverCollectInfo;
        });
        Frame();  // the view shows the window
        return shown;
    }

    // What a cell draws: the cell with its layers and piece (its children),
    // its obstacle and its rock candy.
    static void AddRenderersOfCell(const game::Slot& slot, std::unordered_set<const engine::Renderer*>& out) {
        auto add = [&out](const engine::GameObject* obj) {
            if (!obj) return;
            for (const engine::Renderer* r : obj->GetComponentsInChildren<engine::Renderer>(true)) out.insert(r);
        };
        add(&slot.gameObject());
        if (const game::Chip* chip = slot.GetChip()) add(&chip->gameObject());
        if (const game::BlockInterface* block = slot.GetBlock()) add(&block->gameObject());
        if (const game::RockCandy* rock = slot.rockCandy.Get()) add(&rock->gameObject());
    }

    // A plain piece alone in its cell, whose centre shows the piece's colour
    // (a chameleon's mark leaves it in sight too; an extra-move piece has its label there).
    static bool HoldsAPlainPiece(const game::Slot& slot) {
        const auto* chip = dynamic_cast<const game::SimpleChip*>(slot.GetChip());
        return chip && chip->chipType == game::ChipType::SimpleChip && chip->id >= 0 && chip->id <= 5 &&
               !chip->increaseMoveCount && !slot.GetBlock() && !slot.rockCandy;
    }

    // The frame as drawn, and drawn again with only the renderers of every
    // second cell in each direction: at each of those cells' centres the two
    // agree, or something not of that cell lies over it. Cells holding a
    // plain piece show its colour.
    void ExpectEachCellShowsItsOwnArt(int level) {
        auto shot = window.Screenshot();
        ASSERT_TRUE(shot);
        if (const char* dir = std::getenv("MATCH3_SCREENSHOT_DIR"))
            window::PngWriter::Save(*shot, std::filesystem::path(dir) / ("level-" + std::to_string(level) + ".png"));
        game::BoardManager* board = game::BoardManager::main.Get();
        ASSERT_TRUE(board);
        const engine::Camera& cam = *session->camera();
        const std::vector<engine::Renderer*> drawn = engine::Renderer::CollectForDrawing(*world);
        int plain = 0, cells = 0;
        for (int group = 0; group < 4; ++group) {
            std::unordered_set<const engine::Renderer*> own;
            std::vector<std::pair<int, int>> members;
            for (int x = group % 2; x < board->BoardWidth(); x += 2)
                for (int y = group / 2; y < board->BoardHeight(); y += 2) {
                    members.emplace_back(x, y);
                    if (const game::Slot* slot = board->GetSlot(x, y)) AddRenderersOfCell(*slot, own);
                }
            std::vector<engine::Renderer*> hidden;
            for (engine::Renderer* r : drawn)
                if (!own.count(r)) {
                    r->SetEnabled(false);
                    hidden.push_back(r);
                }
            window.Redraw();
            auto alone = window.Screenshot();
            for (engine::Renderer* r : hidden) r->SetEnabled(true);
            ASSERT_TRUE(alone);
            for (auto [x, y] : members) {
                const game::Slot* slot = board->GetSlot(x, y);
                const Vector3 centre = slot ? slot->transform().position() : board->GetSlotPosition(x, y);
                const Color seen = PixelAt(*shot, cam, centre);
                EXPECT_LT(Distance(seen, PixelAt(*alone, cam, centre)), 0.05f)
                    << "cell " << x << "," << y << " is covered by something not its own";
                ++cells;
                if (!slot || !HoldsAPlainPiece(*slot)) continue;
                const int colour = slot->GetChip()->id;
                EXPECT_LT(Distance(seen, window::SpriteArt::PieceColor(colour)), 0.12f)
                    << "cell " << x << "," << y << " colour " << colour;
                ++plain;
            }
        }
        window.Redraw();
        EXPECT_GT(cells, 0);
        EXPECT_GT(plain, 0) << "every shipped level starts with plain pieces";
    }
};

// Every shipped level's board as the player first sees it, in shards that
// each stay well inside a test's time.
constexpr int kLevelShards = 12;

class ShippedLevelWindowTest : public GameWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(ShippedLevelWindowTest, TheFirstFrameShowsEachCellsOwnArtAndPlainPiecesInTheirColour) {
    int levels = 0;
    // Each next level is started from the one before, as the next level's button does.
    for (int level = 1 + GetParam(); level <= game::MapData::LevelCount(); level += kLevelShards) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartLevelAndPlay(level);
        if (HasFatalFailure()) return;
        // A jelly board's opening blobs fly over the board and splash on
        // their cells; the board is as the player sees it once they are gone.
        ASSERT_TRUE(FramesUntil([] { return game::Slot::isFirstJellyComplete; }));
        const double landed = engine::Time::NowPrecise();
        ASSERT_TRUE(FramesUntil([landed] { return engine::Time::NowPrecise() > landed + 2.0; }));
        Frame();
        ExpectEachCellShowsItsOwnArt(level);
        ++levels;
    }
    EXPECT_GT(levels, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryShippedLevel, ShippedLevelWindowTest, ::testing::Range(0, kLevelShards));

TEST_F(GameWindowTest, AMouseDragBetweenTwoCellsSwapsThemAndSpendsAMove) {
    StartLevelAndPlay(1);
    const std::vector<GameMain::Move> moves = Gm()->FindMoves(false);
    ASSERT_FALSE(moves.empty());
    const GameMain::Move& m = moves.front();
    const int movesBefore = Gm()->MoveCount();
    const Vector2 from = WindowPointOfCell(m.fromX, m.fromY);
    const Vector2 to = WindowPointOfCell(m.toX, m.toY);
    game::Chip* moving = game::BoardManager::main->GetSlot(m.fromX, m.fromY)->GetChip();
    ASSERT_TRUE(moving);
    const engine::Ref<game::Chip> movingRef(moving);
    inject.MouseDown(from);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        inject.MouseMove(from + (to - from) * (static_cast<float>(i) / 4), true);
        Frame();
    }
    inject.MouseUp(to);
    Frame();
    ASSERT_TRUE(FramesUntil([&] { return Gm()->MoveCount() == movesBefore - 1; }, 200))
        << "the drag from " << m.fromX << "," << m.fromY << " to " << m.toX << "," << m.toY << " made no move";
    ASSERT_TRUE(FramesUntil([this] { return Playable() || Gm()->isGameResult; }));
    // The piece dragged went to the other cell (or was matched away there).
    EXPECT_NE(game::BoardManager::main->GetSlot(m.fromX, m.fromY)->GetChip(), movingRef.Get());
}

TEST_F(GameWindowTest, QuitWindowRetryStartsTheLevelAgainInAFreshScene) {
    StartLevelAndPlay(2);
    const int built = session->scenesBuilt();
    Click("ButtonOption");
    ASSERT_EQ(Popups().TopKind(), PopupType::PopupGameQuit);
    Frame();
    Click("ButtonRetry");
    ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == PopupType::PopupGameMessageStart; }));
    EXPECT_EQ(session->scenesBuilt(), built + 1);
    EXPECT_EQ(game::MapData::main->gid, 2);
    EXPECT_EQ(Gm()->usedMoveCount, 0);
}

TEST_F(GameWindowTest, EscapeOpensTheQuitWindowAndClosesItAgain) {
    StartLevelAndPlay(1);
    auto press = [this] {
        inject.Key(engine::Key::Escape, true);
        Frame();
        inject.Key(engine::Key::Escape, false);
        Frame();
    };
    press();
    EXPECT_EQ(Popups().TopKind(), PopupType::PopupGameQuit);
    press();
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_TRUE(Gm()->isPlaying) << "closing the quit window goes on with the level";
}

TEST_F(GameWindowTest, AWonLevelsNextButtonStartsTheNextLevel) {
    StartLevelAndPlay(1);
    // The player's win, as level play declares it; the festival then runs its course.
    Gm()->ResultGameWin();
    ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == PopupType::PopupGameStart; }, 20000));
    // Its buttons show after two seconds; Next opens the next level's start window, whose Play starts it.
    ASSERT_TRUE(FramesUntil([this] { return world->FindObject("ButtonNext") != nullptr; }, 200));
    Click("ButtonNext");
    ASSERT_EQ(Popups().TopKind(), PopupType::PopupStartLevel);
    Click("ButtonPlay");
    ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == PopupType::PopupGameMessageStart; }));
    EXPECT_EQ(game::MapData::main->gid, 2);
    EXPECT_EQ(game::PlayerDataManager::Instance()->lastPlayedLevel, 2);
}

TEST_F(GameWindowTest, AWonLevelsCloseButtonReturnsToTheLobbyWhereTheMapShowsItsStars) {
    StartLevelAndPlay(1);
    Gm()->ResultGameWin();
    ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == PopupType::PopupGameStart; }, 20000));
    ASSERT_TRUE(FramesUntil([this] { return world->FindObject("ButtonClose") != nullptr; }, 200));
    Click("ButtonClose");
    ASSERT_TRUE(FramesUntilLobby());
    const auto& stored = game::PlayerDataManager::Instance()->dicPlayedLevelStarPoint;
    ASSERT_TRUE(stored.count(1));
    const int stars = stored.at(1);
    ASSERT_GE(stars, 1);
    EXPECT_EQ(game::PlayerDataManager::Instance()->CurrentLevelNo, 2);

    auto* lobby = dynamic_cast<game::SceneLobby*>(game::SceneControlManager::Instance()->CurrentScene.Get());
    ASSERT_TRUE(lobby);
    engine::GameObject* marker = lobby->levelMap->Marker(1);
    ASSERT_TRUE(marker);
    Frame();
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    const engine::Color gold{1.0f, 0.84f, 0.2f, 1};
    for (int s = 1; s <= 3; ++s) {
        engine::GameObject& star = marker->transform().Find("Stars/Star" + std::to_string(s))->gameObject();
        const engine::Rect r = engine::RectTransform::FrameOf(star).ScreenRect();
        const engine::Color seen = shot->GetPixel(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
        if (s <= stars)
            EXPECT_LT(Distance(seen, gold), 0.1f) << "star " << s << " of " << stars << " is lit";
        else
            EXPECT_GT(Distance(seen, gold), 0.5f) << "star " << s << " of " << stars << " is not";
    }
}

TEST_F(GameWindowTest, GivingUpALostLevelStartsThePlayersLevelAgain) {
    StartLevelAndPlay(1);
    const int built = session->scenesBuilt();
    ASSERT_TRUE(LoseAndShowGameOver());
    Click("ButtonClose");
    // The lobby's play button starts the player's own level (still level 1) in a new scene.
    ASSERT_TRUE(FramesUntilLobby());
    Click("ButtonLobbyPlay");
    ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == PopupType::PopupGameMessageStart; }));
    EXPECT_EQ(session->scenesBuilt(), built + 1);
    EXPECT_EQ(game::MapData::main->gid, 1);
}

TEST_F(GameWindowTest, CoinsBuyFiveMoreMovesAfterALossAndPlayGoesOn) {
    StartLevelAndPlay(1);
    const std::optional<int> price = game::PopupGameOver::ContinuePrice();
    ASSERT_TRUE(price);
    game::PlayerDataManager& player = *game::PlayerDataManager::Instance();
    player.SetCoin(*price + 100);
    ASSERT_TRUE(LoseAndShowGameOver());
    Click("ButtonContinue");
    EXPECT_EQ(player.Coin(), 100);
    EXPECT_FALSE(Popups().IsOpen());
    ASSERT_TRUE(FramesUntil([this] { return Playable(); }));
    EXPECT_EQ(Gm()->MoveCount(), game::PopupGameOver::kContinueMoves);
    EXPECT_FALSE(Gm()->outOfGame);
}

TEST_F(GameWindowTest, WithTooFewCoinsTheContinueCannotBeTaken) {
    StartLevelAndPlay(1);
    const std::optional<int> price = game::PopupGameOver::ContinuePrice();
    ASSERT_TRUE(price);
    game::PlayerDataManager::Instance()->SetCoin(*price - 1);
    ASSERT_TRUE(LoseAndShowGameOver());
    Click("ButtonContinue");
    EXPECT_TRUE(Popups().IsOpen());
    EXPECT_EQ(game::PlayerDataManager::Instance()->Coin(), *price - 1);
}

TEST_F(GameWindowTest, QuittingALevelGoesBackToThePlayersLevelAsAfterAFailure) {
    StartLevelAndPlay(3);
    game::LobbyManager::afterFailed = false;
    Click("ButtonOption");
    Frame();
    Click("ButtonOK");
    ASSERT_TRUE(FramesUntilLobby());
    Click("ButtonLobbyPlay");
    ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == PopupType::PopupGameMessageStart; }));
    EXPECT_TRUE(game::LobbyManager::afterFailed);
    EXPECT_EQ(game::MapData::main->gid, game::GameSession::PlayersLevel());
}

TEST_F(GameWindowTest, TheFrameStandsAtTheBoardsCornersAndTheTutorialShowsItsOutlineAndHandUntilTheFirstSwap) {
    StartLevelAndPlay(1);  // the first level teaches a swap
    Frame();
    game::BoardManager* board = game::BoardManager::main.Get();
    ASSERT_TRUE(board && board->BoardOutlineGroup);
    const engine::Camera& cam = *session->camera();
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    const Color frameColour = window::SpriteArt::For("BoardFrame").fill;
    // Every piece's art sits on its corner point; the band shows outside the
    // cells along the top and bottom edges.
    int corners = 0, edges = 0;
    for (int i = 0; i <= board->BoardWidth(); ++i)
        for (int j = 0; j <= board->BoardHeight(); ++j) {
            const game::BoardOutlineType type = board->GetOutlineType(i, j);
            if (type == game::BoardOutlineType::Null) continue;
            const Vector3 point = board->GetSlotPosition(i, j) + Vector3{-34, -34, 0};
            bool found = false;
            for (engine::Transform* piece : board->BoardOutlineGroup->transform().children())
                if (piece->gameObject().name() == game::BoardOutlineTemplateNames()[static_cast<size_t>(type)] &&
                    piece->Find("Sprite")->position() == point)
                    found = true;
            EXPECT_TRUE(found) << "corner point " << i << "," << j;
            ++corners;
            const bool top = type == game::BoardOutlineType::HT, bottom = type == game::BoardOutlineType::HB;
            if (!top && !bottom) continue;
            const Vector3 band = point + Vector3{0, top ? 4.f : -4.f, 0};
            EXPECT_LT(Distance(PixelAt(*shot, cam, band), frameColour), 0.15f) << "edge at " << i << "," << j;
            ++edges;
        }
    EXPECT_GT(corners, 4);
    EXPECT_GT(edges, 2);

    // The tutorial cells are outlined (six edges, on top of the cells) and the hand is drawn.
    ASSERT_TRUE(board->enabledTutorialOutlineEffect);
    EXPECT_EQ(board->objTutorialEffects.size(), 6u);
    const Color outlineColour = window::SpriteArt::For("TutorialOutline").fill;
    for (const auto& edge : board->objTutorialEffects)
        EXPECT_LT(Distance(PixelAt(*shot, cam, edge->transform().position()), outlineColour), 0.15f);
    ASSERT_TRUE(board->objTutorialGuideCursor);
    const engine::Transform* hand = board->objTutorialGuideCursor->transform().Find("Hand");
    ASSERT_TRUE(hand);
    auto* handArt = hand->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(handArt);
    handArt->SetEnabled(false);
    window.Redraw();
    auto withoutHand = window.Screenshot();
    handArt->SetEnabled(true);
    window.Redraw();
    ASSERT_TRUE(withoutHand);
    EXPECT_GT(Distance(PixelAt(*shot, cam, hand->position()), PixelAt(*withoutHand, cam, hand->position())), 0.2f)
        << "the hand is drawn over the board";

    // The first swap takes them away.
    const game::MapBoardData& record = *board->boardData;
    const Vector2 from = WindowPointOfCell(record.tutorial1X, record.tutorial1Y);
    const Vector2 to = WindowPointOfCell(record.tutorial2X, record.tutorial2Y);
    const int movesBefore = Gm()->MoveCount();
    inject.MouseDown(from);
    Frame();
    for (int i = 1; i <= 4; ++i) {
        inject.MouseMove(from + (to - from) * (static_cast<float>(i) / 4), true);
        Frame();
    }
    inject.MouseUp(to);
    Frame();
    ASSERT_TRUE(FramesUntil([&] { return Gm()->MoveCount() == movesBefore - 1; }, 200));
    Frame();
    EXPECT_FALSE(board->enabledTutorialOutlineEffect);
    EXPECT_TRUE(board->objTutorialEffects.empty());
    EXPECT_FALSE(board->objTutorialGuideCursor);
}

}  // namespace
}  // namespace windowtest
