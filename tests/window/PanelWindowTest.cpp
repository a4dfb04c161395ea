// The in-level panel in the window: its texts, gauges, goal icons and
// booster buttons drawn where the layout puts them, goal objects landing on
// their icon, the board mask hiding the screen around the board, and a level
// played with the mouse to its end.
#include <string>
#include <vector>

#include "GameSessionFixture.h"
#include "data/PlayerDataManager.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "level/MapData.h"
#include "pieces/Booster.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "play/InGameUICollectBlock.h"
#include "play/InGameUIOrientationVariable.h"

namespace windowtest {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector3;
using game::BoosterType;
using game::CPanelGameUI;
using game::InGameUIOrientationPortrait;

class PanelWindowTest : public GameSessionFixture {
protected:
    static CPanelGameUI& Panel() { return *CPanelGameUI::Instance(); }
    static InGameUIOrientationPortrait& Layout() { return *Panel().Layout(); }

    // Pixels inside r that change when the graphic is not drawn, and outside
    // r within a margin around it.
    struct Change {
        int inside = 0;
        int outside = 0;
        int area = 0;
    };
    Change DrawnBy(engine::Graphic& graphic) {
        const Rect r = graphic.ScreenRect();
        window.Redraw();
        auto with = window.Screenshot();
        graphic.SetEnabled(false);
        window.Redraw();
        auto without = window.Screenshot();
        graphic.SetEnabled(true);
        window.Redraw();
        Change c;
        constexpr int kMargin = 12;
        for (int y = static_cast<int>(r.y) - kMargin; y < static_cast<int>(r.y + r.height) + kMargin; ++y)
            for (int x = static_cast<int>(r.x) - kMargin; x < static_cast<int>(r.x + r.width) + kMargin; ++x) {
                if (x < 0 || y < 0 || x >= with->width() || y >= with->height()) continue;
                const bool in = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                c.area += in;
                if (Distance(with->GetPixel(x, y), without->GetPixel(x, y)) <= 0.02f) continue;
                (in ? c.inside : c.outside) += 1;
            }
        return c;
    }
    // A bar fills its rectangle, a picture's shape a good part of it, a
    // text some pixels of it.
    enum class Fill { Whole, Shape, Text };
    void ExpectDrawnInItsRect(engine::Graphic& graphic, const std::string& what, Fill fill) {
        const Change c = DrawnBy(graphic);
        ASSERT_GT(c.area, 0) << what << " has no rectangle on screen";
        if (fill == Fill::Whole) EXPECT_GT(c.inside, c.area * 9 / 10) << what;
        else if (fill == Fill::Shape) EXPECT_GT(c.inside, c.area / 4) << what;
        else EXPECT_GT(c.inside, 20) << what;
        EXPECT_EQ(c.outside, 0) << what << " draws outside its rectangle";
    }
    static Rect RectOf(const engine::Component& c) { return engine::RectTransform::FrameOf(c.gameObject()).ScreenRect(); }
    // The board's whole square on screen (its centre at the screen's).
    static bool OverTheBoard(const Rect& r) {
        const game::BoardManager& board = *game::BoardManager::main;
        const float half = 34.f * static_cast<float>(board.BoardHeight());
        return r.y < 640 + half && r.y + r.height > 640 - half;
    }
    // The count shown on a goal kind's icon.
    static std::string IconCount(game::CollectBlockType kind) {
        return Layout().dicCollectObjs.at(kind)->TextTargetCount->text;
    }
};

TEST_F(PanelWindowTest, LevelMovesScoreGaugesGoalIconsAndBoostersAreDrawnWhereTheLayoutPutsThem) {
    game::PlayerDataManager::Instance()->UpdateBoosterData(BoosterType::Hammer, 3);
    StartLevelAndPlay(1);
    ASSERT_TRUE(HasFatalFailure() == false);
    InGameUIOrientationPortrait& layout = Layout();
    EXPECT_EQ(layout.TextLevel->text, "Lv. 1");
    EXPECT_EQ(layout.TextMoveCount->text, std::to_string(Gm()->MoveCount()));
    EXPECT_EQ(layout.TextScore->text, "0");
    for (engine::Text* text : {layout.TextLevel.Get(), layout.TextMoveCount.Get(), layout.TextScore.Get()}) {
        ExpectDrawnInItsRect(*text, text->gameObject().name(), Fill::Text);
        EXPECT_FALSE(OverTheBoard(RectOf(*text))) << text->gameObject().name();
    }
    for (size_t i = 0; i < 3; ++i) {
        engine::Slider* gauge = layout.starGauges[i].Get();
        EXPECT_EQ(gauge->maxValue(), static_cast<float>(game::MapData::main->scorePoint[i]));
        ExpectDrawnInItsRect(*gauge->GetComponent<engine::Image>(), "star gauge " + std::to_string(i), Fill::Whole);
    }

    // One icon per goal of the level, each with the goal's count.
    size_t goals = 0;
    for (const game::MapDataCollectBlock& goal : game::MapData::main->collectBlocks) {
        if (goal.count <= 0 || goal.GetCollectBlockType() == game::CollectBlockType::Null) continue;
        ++goals;
        game::InGameUICollectBlock* icon = layout.dicCollectObjs.at(goal.GetCollectBlockType()).Get();
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->TextTargetCount->text, std::to_string(goal.count));
        ExpectDrawnInItsRect(*icon->ImageTarget, "goal icon " + goal.blockType, Fill::Shape);
        ExpectDrawnInItsRect(*icon->TextTargetCount, "goal count " + goal.blockType, Fill::Text);
        EXPECT_FALSE(OverTheBoard(RectOf(*icon->ImageTarget)));
    }
    EXPECT_GT(goals, 0u);

    // The booster bar: one button per enabled booster, side by side under the
    // board, each with its count badge.
    const std::vector<BoosterType>& order = game::PlayerDataManager::Instance()->enableBoosterIndexes;
    ASSERT_EQ(layout.boosterUI.size(), order.size());
    float lastX = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        game::Booster* b = layout.boosterUI[i].Get();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->boosterType, order[i]);
        EXPECT_EQ(Panel().FindBooster(order[i]), b) << "the panel's bar is the layout's";
        const Rect r = RectOf(*b);
        EXPECT_GT(r.x, lastX) << "in bar order from the left";
        lastX = r.x + r.width;
        EXPECT_FALSE(OverTheBoard(r));
        ExpectDrawnInItsRect(*b->itemImage, std::string("booster picture ") + game::Booster::KindName(order[i]), Fill::Shape);
        engine::Text* badge = b->TextBoosterCount.Get();
        const int count = game::PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(order[i])];
        if (order[i] == BoosterType::Shuffle && count == 0) continue;  // a price shows in its place
        EXPECT_EQ(badge->text, std::to_string(count));
        ExpectDrawnInItsRect(*badge, "count badge", Fill::Text);
    }
    EXPECT_LE(lastX, 720.f);
}

TEST_F(PanelWindowTest, AGoalObjectFliesToItsIconAndTheCountDropsWhenItLands) {
    StartLevelAndPlay(1);
    const game::MapDataCollectBlock& goal = game::MapData::main->collectBlocks[0];
    const game::CollectBlockType kind = goal.GetCollectBlockType();
    ASSERT_NE(kind, game::CollectBlockType::Null);
    // Where the flights aim is the icon on screen.
    const Vector3 target = Panel().GetCollectObjectGameCameraPosition(kind);
    const Vector3 onScreen = session->camera()->WorldToScreenPoint(target);
    game::InGameUICollectBlock* icon = Layout().dicCollectObjs.at(kind).Get();
    EXPECT_TRUE(RectOf(*icon->ImageTarget).Contains({onScreen.x, onScreen.y}));

    const std::string before = IconCount(kind);
    const int left = Gm()->countOfEachTargetCount[static_cast<size_t>(kind)];
    ASSERT_GT(left, 1);
    engine::GameObject* flying = world->CreateObject("GoalObject");
    flying->transform().SetPosition({0, -200, 0});
    flying->AddComponent<engine::SpriteRenderer>()->sprite = "Chip_Red";
    const engine::Ref<engine::GameObject> ref(flying);
    const float start = (flying->transform().position() - target).Magnitude();
    Gm()->PrevThrowCollectItem(kind);
    Gm()->ThrowCollectItem(flying, kind, 0, nullptr);
    Frame();
    EXPECT_EQ(IconCount(kind), before) << "counted only when it lands";
    float closest = 1e9f;
    ASSERT_TRUE(FramesUntil([&] {
        if (engine::GameObject* obj = ref.Get())
            closest = std::min(closest, (obj->transform().position() - target).Magnitude());
        return !ref.Get();
    }, 200));
    // It fades out just before it reaches the icon.
    EXPECT_LT(closest, start / 5) << "it flew to the icon";
    EXPECT_EQ(IconCount(kind), std::to_string(left - 1));
    EXPECT_EQ(Gm()->countOfEachTargetCount[static_cast<size_t>(kind)], left - 1);
}

TEST_F(PanelWindowTest, TheBoardMasksHideTheScreenAroundTheBoardAndGoAgain) {
    StartLevelAndPlay(1);
    const engine::Camera& cam = *session->camera();
    // Something drawn beside the board and below it.
    const Vector3 beside{-345, 0, 0}, below{0, -318, 0};
    for (Vector3 at : {beside, below}) MakeSprite("Chip_Red", at)->size = {20, 20};
    window.Redraw();
    auto open = window.Screenshot();
    const Color background = cam.backgroundColor;
    const Color red = window::SpriteArt::PieceColor(0);
    ASSERT_LT(Distance(PixelAt(*open, cam, beside), red), 0.15f);
    ASSERT_LT(Distance(PixelAt(*open, cam, below), red), 0.15f);
    const Vector3 centre = game::BoardManager::main->transform().position();

    using Kind = CPanelGameUI::GameCameraMaskingType;
    struct Case {
        Kind kind;
        bool besideHidden;
    };
    // A dig line hides everything outside the board's square; the road's band
    // runs the screen's width between the board anchors.
    for (Case c : {Case{Kind::Digging, true}, Case{Kind::Marzipath, false}}) {
        SCOPED_TRACE(c.kind == Kind::Digging ? "dig" : "road");
        Panel().EnableGameCameraMasking(c.kind);
        window.Redraw();
        auto masked = window.Screenshot();
        EXPECT_LT(Distance(PixelAt(*masked, cam, below), background), 0.02f);
        EXPECT_LT(Distance(PixelAt(*masked, cam, beside), c.besideHidden ? background : red), 0.15f);
        EXPECT_LT(Distance(PixelAt(*masked, cam, centre), PixelAt(*open, cam, centre)), 0.02f) << "the board shows";
        Panel().DisableGameCameraMasking();
        window.Redraw();
        auto after = window.Screenshot();
        EXPECT_LT(Distance(PixelAt(*after, cam, below), red), 0.15f);
    }
}

TEST_F(PanelWindowTest, TheOptionButtonOpensTheQuitWindow) {
    StartLevelAndPlay(1);
    Click("ButtonOption");
    EXPECT_EQ(Popups().TopKind(), game::PopupType::PopupGameQuit);
}

// At five moves left the free-item button shows; a click on it gives a row
// booster that is chosen at once and cannot be given up, and the button goes.
TEST_F(PanelWindowTest, TheFreeItemButtonShowsAtFiveMovesAndGivesARowBoosterToAim) {
    StartLevelAndPlay(1);
    engine::GameObject* item = Layout().buttonItem.Get();
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->activeSelf());
    Gm()->SetMoveCount(5);
    Frame();
    ASSERT_TRUE(item->activeInHierarchy());
    ExpectDrawnInItsRect(*item->GetComponent<engine::Image>(), "free-item button", Fill::Whole);
    const int rows = game::PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(BoosterType::HBomb)];
    Click("ButtonFreeItem");
    game::Booster* row = Panel().FindBooster(BoosterType::HBomb);
    EXPECT_EQ(game::PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(BoosterType::HBomb)], rows + 1);
    EXPECT_TRUE(row->onSelect);
    EXPECT_TRUE(row->isUsingAdItem);
    EXPECT_FALSE(item->activeSelf());
}

// A person plays the first level with the mouse to its end: each move a drag
// between two cells the move finder offers, until the level is decided.
TEST_F(PanelWindowTest, TheFirstLevelPlayedWithTheMouseComesToItsEnd) {
    StartLevelAndPlay(1);
    int drags = 0;
    while (!Gm()->isGameResult && drags < 60) {
        const std::vector<game::GameMain::Move> moves = Gm()->FindMoves(false);
        ASSERT_FALSE(moves.empty());
        const game::GameMain::Move& m = moves.front();
        const int before = Gm()->MoveCount();
        const engine::Vector2 from = WindowPointOfCell(m.fromX, m.fromY), to = WindowPointOfCell(m.toX, m.toY);
        inject.MouseDown(from);
        Frame();
        for (int i = 1; i <= 3; ++i) {
            inject.MouseMove(from + (to - from) * (static_cast<float>(i) / 3), true);
            Frame();
        }
        inject.MouseUp(to);
        Frame();
        ++drags;
        ASSERT_TRUE(FramesUntil([&] { return Gm()->MoveCount() < before || Gm()->isGameResult; }, 300));
        EXPECT_EQ(Layout().TextMoveCount->text, std::to_string(Gm()->MoveCount()));
        ASSERT_TRUE(FramesUntil([this] { return Playable() || Gm()->isGameResult; }, 3000));
    }
    EXPECT_TRUE(Gm()->isGameResult) << drags << " drags";
    EXPECT_TRUE(FramesUntil([] { return Popups().IsOpen(); }, 20000)) << "the level's result window opens";
}

}  // namespace
}  // namespace windowtest
