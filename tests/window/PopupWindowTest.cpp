// The windows of level play at the window, drawn from their templates by the
// scene drawer: the start message slides in over the board, the quit window
// dims the board behind its panel; the mouse answers them and Escape closes
// the window on top.
#include <gtest/gtest.h>

#include "GameSessionFixture.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "screens/PopupGameMessage.h"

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
    // A point just inside the panel's upper-left corner, clear of its texts and buttons.
    static engine::Vector2 InsidePanel(const engine::GameObject& panel) {
        const Rect r = engine::RectTransform::FrameOf(panel).ScreenRect();
        return {r.x + 6, r.y + r.height - 6};
    }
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
    bool WindowStill() {
        game::Popup* top = Popups().Top();
        return top && !engine::tween::IsTweening(&top->gameObject());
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
    ASSERT_TRUE(FramesUntil([this] { return WindowStill(); }, 100));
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
    ASSERT_TRUE(FramesUntil([this] { return WindowStill(); }, 100));
    ClickAt(window.ScreenToWindow(below));
    EXPECT_FALSE(Popups().IsOpen());

    // Escape closes the window on top, and only that one.
    Click("ButtonOption");
    ASSERT_EQ(Popups().TopKind(), PopupType::PopupGameQuit);
    PressEscape();
    EXPECT_FALSE(Popups().IsOpen());
    EXPECT_TRUE(Gm()->isPlaying) << "closing the quit window goes on with the level";
}

}  // namespace
}  // namespace windowtest
