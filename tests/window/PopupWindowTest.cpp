// The windows of level play at the window, drawn from their templates by the
// scene drawer: the start message slides in over the board, the quit window
// dims the board behind its panel, the result window shows its stars and
// count, the game-over window its continues; the mouse answers them and
// Escape closes the window on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameSessionFixture.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "foundation/Utils.h"
#include "screens/PopupGameMessage.h"
#include "screens/PopupGameOver.h"
#include "screens/PopupGameStart.h"
#include "screens/PopupStartLevel.h"
#include "window/PngWriter.h"
#include "window/SpriteArt.h"

namespace windowtest {
namespace {

using engine::Color;
using engine::Rect;
using game::PopupType;

// A level the tutorial options leave alone: only the start message opens.
constexpr int kPlainLevel = 4;

class PopupWindowTest : public GameSessionFixture {
protected:
    void PressEscape() {
        inject.Key(engine::Key::Escape, true);
        Frame();
        inject.Key(engine::Key::Escape, false);
        Frame();
    }
    // A point just inside the panel's upper-left corner, clear of its texts
    // and buttons (and on the screen, where a panel reaches past its edge).
    static engine::Vector2 InsidePanel(const engine::GameObject& panel) {
        const Rect r = engine::RectTransform::FrameOf(panel).ScreenRect();
        return {std::max(r.x, 0.f) + 6, std::min(r.y + r.height, static_cast<float>(engine::Screen::Height())) - 6};
    }
    // How many pixels of the rectangle are within reach of the colour.
    static int PixelsNear(const engine::Texture2D& shot, const Rect& r, Color colour, float reach) {
        int near = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                if (Distance(shot.GetPixel(x, y), colour) < reach) ++near;
        return near;
    }
    static void SaveForALook(const engine::Texture2D& shot, const std::string& name) {
        if (const char* dir = std::getenv("MATCH3_SCREENSHOT_DIR"))
            window::PngWriter::Save(shot, std::filesystem::path(dir) / name);
    }
    static Rect RectOf(const engine::GameObject& obj) { return engine::RectTransform::FrameOf(obj).ScreenRect(); }
    static Color Pixel(const engine::Texture2D& shot, engine::Vector2 at) {
        return shot.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // The object of that name in the window on top.
    static engine::GameObject* InTopWindow(const std::string& name) {
        game::Popup* top = Popups().Top();
        if (!top) return nullptr;
        for (engine::Transform* t : top->gameObject().GetComponentsInChildren<engine::Transform>())
            if (t->gameObject().name() == name) return &t->gameObject();
        return nullptr;
    }
    // The top window and all its parts are at rest (its body has slid in).
    bool WindowStill() {
        game::Popup* top = Popups().Top();
        if (!top) return false;
        for (engine::Transform* t : top->gameObject().GetComponentsInChildren<engine::Transform>())
            if (engine::tween::IsTweening(&t->gameObject())) return false;
        return true;
    }
};

TEST_F(PopupWindowTest, TheStartMessageSlidesInOverTheBoardAndEscapeSendsItAwayWhileItRests) {
    session->Begin(kPlainLevel);
    ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == PopupType::PopupGameMessageStart; }));
    auto* message = dynamic_cast<game::PopupGameMessage*>(Popups().Top());
    ASSERT_TRUE(message);
    const engine::Ref<game::PopupGameMessage> ref(message);
    ASSERT_TRUE(FramesUntil([&ref] { return ref && ref->isShowing; }, 400));
    Frame();
    engine::GameObject& bg = ref->BGRectTransform->gameObject();
    const Color panel = bg.GetComponent<engine::Image>()->color;
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_LT(Distance(Pixel(*shot, InsidePanel(bg)), panel), 0.08f) << "the message's body is drawn";
    engine::GameObject* titleObj = InTopWindow("TextTitle");
    ASSERT_TRUE(titleObj);
    const engine::Text* title = titleObj->GetComponent<engine::Text>();
    EXPECT_EQ(title->text, "Level " + std::to_string(kPlainLevel));
    const Rect titleRect = title->ScreenRect();
    EXPECT_TRUE(engine::RectTransform::FrameOf(bg).ScreenRect().Contains(
        {titleRect.x + titleRect.width / 2, titleRect.y + titleRect.height / 2}));

    PressEscape();
    EXPECT_TRUE(Popups().IsOpen()) << "it slides away first";
    ASSERT_TRUE(FramesUntil([] { return !Popups().IsOpen(); }, 100)) << "1.4 s of sliding";
    ASSERT_TRUE(FramesUntilSettled()) << "play begins";
}

TEST_F(PopupWindowTest, OnATutorialLevelTheMessageGoesByItselfAndTheTutorialPageIsClickedAway) {
    session->Begin(1);
    ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == PopupType::PopupGameMessageStart; }));
    ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() != PopupType::PopupGameMessageStart; }, 400))
        << "0.8 + 2 + 2 + 1.4 s";
    ASSERT_EQ(Popups().TopKind(), PopupType::PopupLiteTutorial);
    engine::GameObject* desc = InTopWindow("TextTutorialDesc");
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->GetComponent<engine::Text>()->text, "Try to match 3 same Candies!");
    engine::GameObject* page = InTopWindow("TutorialPage0");
    ASSERT_TRUE(page && page->activeInHierarchy());
    Click("ButtonClose");
    EXPECT_FALSE(Popups().IsOpen());
    ASSERT_TRUE(FramesUntilSettled());
}

TEST_F(PopupWindowTest, TheQuitWindowDimsTheBoardAndIsAnsweredWithTheMouseAndWithEscape) {
    StartLevelAndPlay(kPlainLevel);
    if (HasFatalFailure()) return;
    Frame();
    auto before = window.Screenshot();
    ASSERT_TRUE(before);

    Click("ButtonOption");
    ASSERT_EQ(Popups().TopKind(), PopupType::PopupGameQuit);
    ASSERT_TRUE(FramesUntil([this] { return WindowStill(); }, 200));
    Frame();
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    engine::GameObject* panel = InTopWindow("Panel");
    ASSERT_TRUE(panel);
    EXPECT_LT(Distance(Pixel(*shot, InsidePanel(*panel)), panel->GetComponent<engine::Image>()->color), 0.08f);
    // Outside the panel the board shows, dimmed by the blocker.
    const Rect panelRect = engine::RectTransform::FrameOf(*panel).ScreenRect();
    const engine::Vector2 below{panelRect.x + panelRect.width / 2, panelRect.y - 20};
    const Color dimmed = Pixel(*shot, below);
    const Color undimmed = Pixel(*before, below);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 0.7f * (undimmed.r + undimmed.g + undimmed.b) + 0.01f);

    // "Keep playing", clicked with the mouse.
    Click("ButtonClose");
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_TRUE(Gm()->isPlaying);

    // A click on the blocker beside the panel closes it too.
    Click("ButtonOption");
    ASSERT_TRUE(FramesUntil([this] { return WindowStill(); }, 200));
    ClickAt(window.ScreenToWindow(below));
    EXPECT_FALSE(Popups().IsOpen());

    // Escape closes the window on top, and only that one.
    Click("ButtonOption");
    ASSERT_EQ(Popups().TopKind(), PopupType::PopupGameQuit);
    PressEscape();
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_TRUE(Gm()->isPlaying) << "closing the quit window goes on with the level";
}

TEST_F(PopupWindowTest, TheResultWindowDrawsItsStarsAndCountAndNextLeadsToTheNextLevelsStart) {
    StartLevelAndPlay(kPlainLevel);
    if (HasFatalFailure()) return;
    Gm()->ResultGameWin();
    ASSERT_TRUE(FramesUntil([] { return Popups().TopKind() == PopupType::PopupGameStart; }, 20000));
    auto* result = dynamic_cast<game::PopupGameStart*>(Popups().Top());
    ASSERT_TRUE(result);
    const engine::Ref<game::PopupGameStart> ref(result);
    // The stars have come and rest with their glow; the ways on have shown.
    ASSERT_TRUE(FramesUntil([&ref] { return ref && ref->groupNext->activeSelf() && ref->objStarIdleEffect.size() == 3; },
                            400));
    Frame();
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    SaveForALook(*shot, "result-window.png");
    const Color gold = window::SpriteArt::For("UI/StarFull").fill;
    int earned = 0;
    for (const auto& star : ref->ObjsStar) {
        if (!star->activeSelf()) continue;
        ++earned;
        const Rect r = RectOf(*star);
        EXPECT_GT(PixelsNear(*shot, r, gold, 0.25f), static_cast<int>(r.width * r.height / 5)) << "a star is drawn";
    }
    EXPECT_EQ(earned, std::max(1, Gm()->StarPoint));
    // The count ended on the score the level was won with (cascades may still add to it).
    engine::Text* score = ref->TextScore.Get();
    std::string digits = score->text;
    std::erase(digits, ',');
    ASSERT_FALSE(digits.empty());
    const int counted = std::stoi(digits);
    EXPECT_GT(counted, 0);
    EXPECT_LE(counted, Gm()->Score());
    EXPECT_EQ(score->text, game::Utils::GetCurrencyNumberString(static_cast<int32_t>(counted)));
    const Color panel = ref->MainView->GetComponent<engine::Image>()->color;
    const Rect text = score->ScreenRect();
    EXPECT_LT(PixelsNear(*shot, text, panel, 0.1f), static_cast<int>(text.width * text.height)) << "the count is drawn";

    Click("ButtonNext");
    auto* start = dynamic_cast<game::PopupStartLevel*>(Popups().Top());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->currentLevel, kPlainLevel + 1);
    EXPECT_EQ(start->textLevel->text, "Level " + std::to_string(kPlainLevel + 1));
}

TEST_F(PopupWindowTest, TheGameOverWindowSlidesUpWithItsContinuesDrawnAndTheCloseButtonGivesUp) {
    StartLevelAndPlay(kPlainLevel);
    if (HasFatalFailure()) return;
    Gm()->SetMoveCount(0);
    Gm()->ResultGameLose(game::GameFailResultReason::MissionFailed);
    ASSERT_TRUE(FramesUntil([] { return dynamic_cast<game::PopupGameOver*>(Popups().Top()) != nullptr; }));
    Frame();  // its slide starts
    ASSERT_TRUE(FramesUntil([this] { return WindowStill(); }, 200)) << "the body slides for 2 s";
    Frame();
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    SaveForALook(*shot, "game-over-window.png");
    for (const char* name : {"ButtonContinue", "ButtonAd", "ButtonClose"}) {
        SCOPED_TRACE(name);
        engine::GameObject* button = InTopWindow(name);
        ASSERT_TRUE(button && button->activeInHierarchy());
        const Rect r = RectOf(*button);
        const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::Width()),
                                  static_cast<float>(engine::Screen::Height())};
        EXPECT_TRUE(screen.Contains({r.x + r.width / 2, r.y + r.height / 2}))
            << "on the screen: " << r.x << "," << r.y << " " << r.width << "x" << r.height << " screen "
            << screen.width << "x" << screen.height;
        // Just inside its left edge, clear of its label.
        const Color drawn = Pixel(*shot, {r.x + 4, r.y + r.height / 2});
        EXPECT_LT(Distance(drawn, button->GetComponent<engine::Image>()->color), 0.12f);
    }
    engine::Text* cost = InTopWindow("TextCostValue")->GetComponent<engine::Text>();
    EXPECT_EQ(cost->text, std::to_string(*game::PopupGameOver::ContinuePrice()));
    EXPECT_EQ(InTopWindow("TextAdRemaining")->GetComponent<engine::Text>()->text, "2/2");

    Click("ButtonClose");
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_TRUE(Gm() == nullptr || Gm()->outOfGame) << "the loss is final";
    ASSERT_TRUE(FramesUntilLobby());
}

}  // namespace
}  // namespace windowtest
