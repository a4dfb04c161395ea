// The window draws scenes, turns the mouse into touches and UI presses,
// keeps the back key, quits like the engine and paces its frames.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "WindowFixture.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/LineRenderer.h"
#include "engine/Prefs.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "window/PngWriter.h"

namespace windowtest {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using window::SpriteArt;

constexpr int kCols = 7;
constexpr int kRows = 9;
const Vector3 kBoardAt{0, -40, 0};

Vector3 CellPosition(int x, int y) {
    return kBoardAt + Vector3{68.f * (x - (kCols - 1) / 2.f), 68.f * (y - (kRows - 1) / 2.f), 0};
}

// The lower six rows hold plain pieces in a pattern that differs in every
// row and column; the rows above show specials and obstacles (a picture of
// the art, not checked here).
int ColourOf(int x, int y) { return (x + 2 * y) % 6; }

const char* kShowcase[3][kCols] = {
    {"HBomb_Red", "VBomb_Orange", "SimpleBomb_Yellow", "RainbowBomb", "Candy", "CrossBomb_Blue", "PlusMoveChip_Purple"},
    {"ChocolateJail", "Crunky_HP2", "Dig_HP3", "GreenSlime", "Crow", "SpriteDrink_Blue", "NumberChocolate_Green_4"},
    {"BringDown_Hat", "OreoCracker", "PastryBag", "MilkCarton", "Pocket", "RescueFriend", "DigTreasureG1_HP2"},
};

TEST_F(WindowFixture, DrawsEachCellsPieceInItsColourAtTheCellsPlace) {
    engine::Camera* cam = MakeCamera();
    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < kRows; ++y) {
            MakeSprite("SlotBackground_" + std::to_string((x + y) % 2), CellPosition(x, y), "Board");
            std::string piece = y < 6 ? "Chip_" + std::string(std::array{"Red", "Orange", "Yellow", "Green", "Blue",
                                                                         "Purple"}[static_cast<size_t>(ColourOf(x, y))])
                                      : kShowcase[y - 6][x];
            MakeSprite(piece, CellPosition(x, y));
        }
    Frame();
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 720);
    ASSERT_EQ(shot->height(), 1280);

    for (int x = 0; x < kCols; ++x)
        for (int y = 0; y < 6; ++y) {
            Color seen = PixelAt(*shot, *cam, CellPosition(x, y));
            int nearest = -1;
            float best = 1e9f;
            for (int c = 0; c < 6; ++c)
                if (float d = Distance(seen, SpriteArt::PieceColor(c)); d < best) best = d, nearest = c;
            EXPECT_EQ(nearest, ColourOf(x, y)) << "cell " << x << "," << y;
            EXPECT_LT(best, 0.1f) << "cell " << x << "," << y;
            // Off the piece, towards the cell's corner, its background shows.
            Color beside = PixelAt(*shot, *cam, CellPosition(x, y) + Vector3{26, 26, 0});
            Color background = SpriteArt::For("SlotBackground_" + std::to_string((x + y) % 2)).fill;
            EXPECT_LT(Distance(beside, background), 0.08f) << "cell " << x << "," << y;
        }
    // Outside the camera's view of the board: the camera's background.
    EXPECT_LT(Distance(shot->GetPixel(5, 5), Color::Black()), 0.01f);

    if (const char* dir = std::getenv("MATCH3_SCREENSHOT_DIR")) {
        EXPECT_TRUE(window::PngWriter::Save(*shot, std::filesystem::path(dir) / "window-board.png"));
    }
}

TEST_F(WindowFixture, DrawingKeepsSortingOrderTintScaleRotationAndLines) {
    engine::Camera* cam = MakeCamera();
    // The sorting layer wins over z: red (Chip layer) over a nearer blue (Board layer).
    const Vector3 order{-200, 300, 0};
    MakeSprite("Chip_Blue", order + Vector3{0, 0, -5}, "Board");
    MakeSprite("Chip_Red", order);
    // Half alpha over the black background.
    const Vector3 faded{0, 300, 0};
    MakeSprite("Chip_Purple", faded)->color = {1, 1, 1, 0.5f};
    // Twice the size reaches 40 units out; at scale 1 the square ends near 23.
    const Vector3 scaled{200, 300, 0};
    MakeSprite("Chip_Green", scaled)->transform().SetLocalScale({2, 2, 1});
    // A wall bar stands upright; turned a quarter it lies flat.
    const Vector3 turned{-200, 0, 0};
    MakeSprite("Wall", turned, "Block")->transform().SetEulerAngles({0, 0, 90});
    // A line across, magenta, 10 units wide.
    engine::GameObject* lineObj = world->CreateObject("Line");
    auto* line = lineObj->AddComponent<engine::LineRenderer>();
    line->SetPositions({{50, -200, 0}, {350, -200, 0}});
    line->startColor = line->endColor = {1, 0, 1, 1};
    line->startWidth = line->endWidth = 10;

    Frame();
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_LT(Distance(PixelAt(*shot, *cam, order), SpriteArt::PieceColor(0)), 0.1f);
    Color purple = SpriteArt::PieceColor(5);
    EXPECT_LT(Distance(PixelAt(*shot, *cam, faded), {purple.r * 0.5f, purple.g * 0.5f, purple.b * 0.5f, 1}), 0.05f);
    EXPECT_LT(Distance(PixelAt(*shot, *cam, scaled + Vector3{40, 0, 0}), SpriteArt::PieceColor(3)), 0.15f);
    Color wall = SpriteArt::For("Wall").fill;
    EXPECT_LT(Distance(PixelAt(*shot, *cam, turned + Vector3{20, 0, 0}), wall), 0.15f);
    EXPECT_LT(Distance(PixelAt(*shot, *cam, turned + Vector3{0, 20, 0}), Color::Black()), 0.01f);
    EXPECT_LT(Distance(PixelAt(*shot, *cam, {200, -200, 0}), {1, 0, 1, 1}), 0.01f);
    EXPECT_LT(Distance(PixelAt(*shot, *cam, {200, -212, 0}), Color::Black()), 0.01f);
}

struct InputSnapshot {
    int touches = 0;
    engine::Touch touch;
    bool down = false, held = false, up = false;
    Vector3 mouse;
};

InputSnapshot Snapshot() {
    InputSnapshot s;
    s.touches = engine::Input::TouchCount();
    if (s.touches > 0) s.touch = engine::Input::GetTouch(0);
    s.down = engine::Input::GetMouseButtonDown(0);
    s.held = engine::Input::GetMouseButton(0);
    s.up = engine::Input::GetMouseButtonUp(0);
    s.mouse = engine::Input::MousePosition();
    return s;
}

TEST_F(WindowFixture, MouseDragBecomesATouchFromOneCellToItsNeighbour) {
    engine::Camera* cam = MakeCamera();
    const Vector3 a = CellPosition(2, 3), b = CellPosition(3, 3);
    MakeSprite("Chip_Red", a);
    MakeSprite("Chip_Blue", b);
    Frame();
    const Vector2 wa = WindowPointOf(*cam, a), wb = WindowPointOf(*cam, b);
    const Vector2 mid = (wa + wb) * 0.5f;
    const Vector3 sa = cam->WorldToScreenPoint(a), sb = cam->WorldToScreenPoint(b);
    const float slop = 2;  // window points are whole numbers: about one screen pixel off

    std::vector<InputSnapshot> frames;
    ASSERT_TRUE(inject.MouseDown(wa));
    Frame();
    frames.push_back(Snapshot());
    ASSERT_TRUE(inject.MouseMove(mid, true));
    Frame();
    frames.push_back(Snapshot());
    ASSERT_TRUE(inject.MouseMove(wb, true));
    Frame();
    frames.push_back(Snapshot());
    ASSERT_TRUE(inject.MouseUp(wb));
    Frame();
    frames.push_back(Snapshot());

    ASSERT_EQ(frames[0].touches, 1);
    EXPECT_EQ(frames[0].touch.fingerId, 0);
    EXPECT_EQ(frames[0].touch.phase, engine::TouchPhase::Began);
    EXPECT_NEAR(frames[0].touch.position.x, sa.x, slop);
    EXPECT_NEAR(frames[0].touch.position.y, sa.y, slop);
    EXPECT_TRUE(frames[0].down && frames[0].held && !frames[0].up);
    EXPECT_NEAR(frames[0].mouse.x, sa.x, slop);

    for (int i : {1, 2}) {
        ASSERT_EQ(frames[i].touches, 1) << i;
        EXPECT_EQ(frames[i].touch.phase, engine::TouchPhase::Moved) << i;
        EXPECT_TRUE(!frames[i].down && frames[i].held && !frames[i].up) << i;
        EXPECT_NEAR(frames[i].mouse.x, frames[i].touch.position.x, 0.01f) << i;
    }
    EXPECT_NEAR(frames[2].touch.position.x, sb.x, slop);

    ASSERT_EQ(frames[3].touches, 1);
    EXPECT_EQ(frames[3].touch.phase, engine::TouchPhase::Ended);
    EXPECT_NEAR(frames[3].touch.position.x, sb.x, slop);
    EXPECT_NEAR(frames[3].touch.position.y, sb.y, slop);
    EXPECT_TRUE(frames[3].up && !frames[3].held);

    // What the board reads: the press on cell a, the release on cell b, a
    // drag of more than 30 pixels pointing right.
    Vector3 begin = cam->ScreenToWorldPoint({frames[0].touch.position.x, frames[0].touch.position.y, 10});
    Vector3 end = cam->ScreenToWorldPoint({frames[3].touch.position.x, frames[3].touch.position.y, 10});
    EXPECT_LT(Vector2::Distance({begin.x, begin.y}, {a.x, a.y}), kPitch / 2);
    EXPECT_LT(Vector2::Distance({end.x, end.y}, {b.x, b.y}), kPitch / 2);
    Vector2 drag = frames[3].touch.position - frames[0].touch.position;
    EXPECT_GE(drag.Magnitude(), 30.f);
    EXPECT_LT(std::fabs(drag.y), drag.x);

    // The 400 x 600 window shows the frame 337.5 points wide from x = 31.25.
    const Vector2 centre = window.ScreenToWindow({360, 640}), corner = window.ScreenToWindow({0, 0});
    EXPECT_NEAR(centre.x, 200, 0.01f);
    EXPECT_NEAR(centre.y, 300, 0.01f);
    EXPECT_NEAR(corner.x, 31.25f, 0.01f);
    EXPECT_NEAR(corner.y, 600, 0.01f);
    // A press on the bar beside the frame is not the game's.
    ASSERT_TRUE(inject.MouseDown({3, 300}));
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), 0);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

TEST_F(WindowFixture, ClickOnACanvasButtonPressesIt) {
    MakeCamera();
    engine::GameObject* canvasObj = world->CreateObject("Canvas");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>();
    canvasObj->AddComponent<engine::CanvasScaler>();  // 720 x 1280 reference
    engine::GameObject* buttonObj = world->CreateObject("Play", &canvasObj->transform());
    auto* rect = buttonObj->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = {0, -300};
    rect->sizeDelta = {240, 100};
    auto* image = buttonObj->AddComponent<engine::Image>();
    image->color = {0.2f, 0.7f, 0.3f, 1};
    auto* button = buttonObj->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    engine::GameObject* labelObj = world->CreateObject("Label", &buttonObj->transform());
    auto* labelRect = labelObj->AddComponent<engine::RectTransform>();
    labelRect->anchorMin = {0, 0};
    labelRect->anchorMax = {1, 1};
    labelRect->sizeDelta = {0, 0};
    auto* label = labelObj->AddComponent<engine::Text>();
    label->text = "PLAY";
    label->fontSize = 48;
    label->alignment = engine::TextAnchor::MiddleCenter;
    Frame();

    engine::Rect r = rect->ScreenRect();
    auto shot = window.Screenshot();
    ASSERT_TRUE(shot);
    // The button is drawn in its colour, its label in white on it.
    EXPECT_LT(Distance(shot->GetPixel(static_cast<int>(r.x + 6), static_cast<int>(r.y + r.height / 2)), image->color), 0.02f);
    int whiteInLabel = 0;
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (Distance(shot->GetPixel(x, static_cast<int>(r.y + r.height / 2)), Color::White()) < 0.1f) ++whiteInLabel;
    EXPECT_GT(whiteInLabel, 10);

    const Vector2 centre = window.ScreenToWindow({r.x + r.width / 2, r.y + r.height / 2});
    inject.MouseDown(centre);
    Frame();
    inject.MouseUp(centre);
    Frame();
    EXPECT_EQ(clicks, 1);
    // A click beside it presses nothing.
    const Vector2 beside = window.ScreenToWindow({r.x + r.width / 2, r.y + r.height + 40});
    inject.MouseDown(beside);
    Frame();
    inject.MouseUp(beside);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowFixture, EscapeIsTheBackKeyAndTypingReachesTheFocusedField) {
    ASSERT_TRUE(inject.Key(engine::Key::Escape, true));
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::Escape));
    Frame();
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::Escape));
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::Escape));
    ASSERT_TRUE(inject.Key(engine::Key::Escape, false));
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::Key::Escape));

    engine::GameObject* canvasObj = world->CreateObject("Canvas");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>();
    engine::GameObject* fieldObj = world->CreateObject("Field", &canvasObj->transform());
    fieldObj->AddComponent<engine::RectTransform>();
    fieldObj->AddComponent<engine::Image>();
    auto* field = fieldObj->AddComponent<engine::InputField>();
    field->ActivateInputField();
    ASSERT_TRUE(field->isFocused());
    inject.Text("ab");
    inject.Key(engine::Key::Backspace, true);
    inject.Key(engine::Key::Backspace, false);
    inject.Text("c");
    Frame();
    EXPECT_EQ(field->text(), "ac");
}

TEST_F(WindowFixture, ClosingTheWindowQuitsTheWorldAndFlushesThePreferences) {
    bool quitCalled = false;
    world->CreateObject("Probe")->AddComponent<Probe>()->onQuit = [&] { quitCalled = true; };
    engine::Prefs::SetInt("WindowCloseValue", 42);
    Frame();
    ASSERT_TRUE(inject.Quit());
    EXPECT_FALSE(Frame());
    EXPECT_TRUE(quitCalled);
    EXPECT_TRUE(world->quitRequested());
    std::ifstream file(engine::Prefs::FilePath());
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("WindowCloseValue"), std::string::npos);
    // Nothing more steps once closed.
    int64_t frames = world->time().frameCount;
    EXPECT_FALSE(Frame());
    EXPECT_EQ(world->time().frameCount, frames);
}

// The loop on a clock of the test's own: each frame's work takes 5 ms,
// waits pass at once, one frame stalls half a second.
TEST_F(WindowFixture, RunLoopStepsTheTimeSinceThePreviousFrameAtTheTargetRateUntilTheGameQuits) {
    double now = 100;
    window.SetClock({[&] { return now; }, [&](double seconds) { now += seconds; }});
    engine::Time::SetTargetFrameRate(50);
    std::vector<double> steps, begins;
    auto* probe = world->CreateObject("Probe")->AddComponent<Probe>();
    probe->onUpdate = [&] {
        steps.push_back(engine::Time::UnscaledDeltaTime());
        begins.push_back(now);
        now += 0.005;
        if (steps.size() == 6) engine::Time::SetTargetFrameRate(30);
        if (steps.size() == 9) now += 0.5;
        if (steps.size() == 12) world->RequestQuit();
    };
    EXPECT_EQ(window.RunLoop(*world), window::LoopEnd::GameQuit);

    // At 50 per second; the frame that switches to 30 was already due at 50;
    // the stall is cut to a tenth, after which the beat starts over.
    const double f50 = 1 / 50.0, f30 = 1 / 30.0;
    const std::vector<double> expected = {f50, f50, f50, f50, f50, f50, f50, f30, f30, 0.1, f30, f30};
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 1e-5) << "frame " << i;
    // Frames begin on the beat: 20 ms apart, then 33 ms.
    EXPECT_NEAR(begins[6] - begins[5], f50, 1e-9);
    EXPECT_NEAR(begins[8] - begins[7], f30, 1e-9);
    // The world's real time is the window's clock.
    EXPECT_DOUBLE_EQ(world->time().realtime, begins.back());
    EXPECT_DOUBLE_EQ(window.Seconds(), now);
}

// A scripted window hears only its script, whatever the desktop says
// meanwhile; an ordinary window follows the desktop.
TEST_F(WindowFixture, OnlyScriptedInputReachesAScriptedWindow) {
    for (bool scripted : {true, false}) {
        SCOPED_TRACE(scripted ? "scripted" : "ordinary");
        window::WindowOptions options;
        options.software = true;
        options.allowOffscreen = true;
        options.scriptedInput = scripted;
        ASSERT_TRUE(window.Open("window test", kWindowWidth, kWindowHeight, options));
        engine::Camera* cam = MakeCamera();
        Frame();
        const Vector3 a = CellPosition(2, 3);
        const Vector2 wa = WindowPointOf(*cam, a);
        const Vector3 sa = cam->WorldToScreenPoint(a);
        ASSERT_TRUE(inject.MouseDown(wa));
        // A window over this one closes where the real pointer stands, and another opens over it.
        ASSERT_TRUE(inject.DesktopPointerEnters({kWindowWidth / 2.f, kWindowHeight / 2.f}));
        ASSERT_TRUE(inject.DesktopFocusLost());
        Frame();
        Frame();
        const InputSnapshot s = Snapshot();
        ASSERT_EQ(s.touches, 1);
        if (scripted) {
            EXPECT_NE(s.touch.phase, engine::TouchPhase::Canceled);
            EXPECT_NEAR(s.touch.position.x, sa.x, 2);
            EXPECT_NEAR(s.touch.position.y, sa.y, 2);
            EXPECT_TRUE(s.held);
        } else {
            // The touch went to the real pointer, in the middle of the frame, and the lost focus ended it.
            EXPECT_EQ(s.touch.phase, engine::TouchPhase::Canceled);
            EXPECT_NEAR(s.touch.position.x, 360, 2);
            EXPECT_NEAR(s.touch.position.y, 640, 2);
        }
        ASSERT_TRUE(inject.MouseUp(wa));
        Frame();
        world->Destroy(&cam->gameObject());
        Frame();
    }
}

}  // namespace
}  // namespace windowtest
