// Per-frame input states fed from a script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Queues mouse, key and touch events for chosen frames, steps a world, and checks what the static
// Input readers report in each frame. The fixture's world owns the InputSystem, which is switched
// to a script before a test body runs; World::Step and RunFrames then play the queued events.
// Script frames count from 0, so frame 0 is what the first Step shows, and a reader must be called
// after the step it asks about. The readers take no world and answer for the current one, so a
// test that makes a second world reads that one until it ends.
class InputTest : public ::testing::Test {
protected:
    World world;
    // Members initialise in the order they are declared: the world must exist before its service
    // is fetched, and the service before its script. Both references point into the world, so they
    // must stay below it.
    InputSystem& input = world.Service<InputSystem>();
    ScriptedInput& script = input.UseScript();
};

// down and up are edges that last one frame, while held is a level. Comparing all three at once
// also catches a flag that should have been off.
struct ButtonState {
    bool down, held, up;
    bool operator==(const ButtonState&) const = default;
};
// gtest uses this to print a failed comparison; the flags appear as 0 or 1.
std::ostream& operator<<(std::ostream& os, const ButtonState& s) {
    return os << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

// Gathers one button's three states for the last stepped frame. The order must match the fields of
// ButtonState, since the braces fill them by position.
ButtonState Mouse(int b = 0) { return {Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b)}; }
ButtonState KeyState(Key k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

TEST_F(InputTest, MouseDownAndUpOnlyInTheirFramesHeldBetween) {
    // After the position come the button and then the frame. A move has no button, so its second
    // argument is already the frame.
    script.PressMouse({10, 20}, 0, 0);
    script.MoveMouse({15, 25}, 1);
    script.ReleaseMouse({30, 40}, 0, 2);
    // The index is the frame. The fourth entry has no event of its own: it shows that up lasts one
    // frame and that the pointer stays at {30, 40} after the release.
    const std::vector<ButtonState> expected{
        {true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
    const std::vector<Vector3> positions{{10, 20, 0}, {15, 25, 0}, {30, 40, 0}, {30, 40, 0}};
    for (size_t f = 0; f < expected.size(); ++f) {
        world.Step();
        EXPECT_EQ(Mouse(0), expected[f]) << "frame " << f;
        EXPECT_EQ(Input::MousePosition(), positions[f]) << "frame " << f;
        EXPECT_EQ(Mouse(1), (ButtonState{false, false, false})) << "another button stays up";
    }
}

TEST_F(InputTest, PressAndReleaseInOneFrameShowBothThenNothing) {
    script.PressMouse({1, 1}, 1);
    script.ReleaseMouse({1, 1}, 1);
    script.KeyDown(Key::Space);
    script.KeyUp(Key::Space);
    world.Step();
    // held is true although the button is already up again when the frame is read: it tells that
    // the button was down at some time in the frame. A reader that polls held alone therefore
    // doesn't miss a quick click.
    EXPECT_EQ(Mouse(1), (ButtonState{true, true, true}));
    EXPECT_EQ(KeyState(Key::Space), (ButtonState{true, true, true}));
    world.Step();
    EXPECT_EQ(Mouse(1), (ButtonState{false, false, false}));
    EXPECT_EQ(KeyState(Key::Space), (ButtonState{false, false, false}));
}

TEST_F(InputTest, RepeatedPressWhileHeldIsNoNewPress) {
    script.PressMouse({0, 0}, 0, 0);
    script.PressMouse({5, 5}, 0, 1);
    script.KeyDown(Key::A, 0);
    script.KeyDown(Key::A, 1);  // key repeat
    world.Step();
    world.Step();
    // The second frame had a press event, but the button was already held, so down stays false.
    // The event's position still counts, which moves the pointer to {5, 5}.
    EXPECT_EQ(Mouse(0), (ButtonState{false, true, false}));
    EXPECT_EQ(Input::MousePosition(), (Vector3{5, 5, 0}));
    EXPECT_EQ(KeyState(Key::A), (ButtonState{false, true, false}));
}

TEST_F(InputTest, KeysAreIndependent) {
    // PressKey is a whole stroke, down in its frame and up in the next, while KeyDown leaves the
    // key held until a KeyUp. That is why Escape and LeftShift differ in the second frame.
    script.PressKey(Key::Escape, 0);
    script.KeyDown(Key::LeftShift, 0);
    script.PressKey(Key::Alpha7, 1);
    script.PressKey(Key::Z, 1);
    world.Step();
    EXPECT_EQ(KeyState(Key::Escape), (ButtonState{true, true, false}));
    EXPECT_EQ(KeyState(Key::LeftShift), (ButtonState{true, true, false}));
    EXPECT_FALSE(Input::GetKey(Key::RightShift));
    EXPECT_FALSE(Input::GetKey(Key::Alpha7));
    world.Step();
    EXPECT_EQ(KeyState(Key::Escape), (ButtonState{false, false, true}));
    EXPECT_EQ(KeyState(Key::LeftShift), (ButtonState{false, true, false}));
    EXPECT_EQ(KeyState(Key::Alpha7), (ButtonState{true, true, false}));
    EXPECT_EQ(KeyState(Key::Z), (ButtonState{true, true, false}));
    // Alpha6 and Y sit next to the pressed Alpha7 and Z, so a key lookup that is off by one would
    // show here.
    EXPECT_FALSE(Input::GetKey(Key::Alpha6));
    EXPECT_FALSE(Input::GetKey(Key::Y));
    world.Step();
    EXPECT_EQ(KeyState(Key::Alpha7), (ButtonState{false, false, true}));
}

TEST_F(InputTest, DragMovesTheTouchAndTheMouseFrameByFrame) {
    // Three moves take five frames: one to begin, three to move and one to end. Each move covers a
    // third of the way, {90, 30} / 3 = {30, 10}.
    int frames = script.Drag({0, 0}, {90, 30}, 3);
    ASSERT_EQ(frames, 5);
    struct Frame {
        TouchPhase phase;
        Vector2 position, delta;
        ButtonState mouse;
    };
    // The end comes at the place of the last move, so its delta is zero. Button 0 follows the
    // finger: pressed with Began, held through the moves, released with Ended.
    const std::vector<Frame> expected{
        {TouchPhase::Began, {0, 0}, {0, 0}, {true, true, false}},
        {TouchPhase::Moved, {30, 10}, {30, 10}, {false, true, false}},
        {TouchPhase::Moved, {60, 20}, {30, 10}, {false, true, false}},
        {TouchPhase::Moved, {90, 30}, {30, 10}, {false, true, false}},
        {TouchPhase::Ended, {90, 30}, {0, 0}, {false, false, true}},
    };
    for (size_t f = 0; f < expected.size(); ++f) {
        world.Step();
        ASSERT_EQ(Input::TouchCount(), 1) << "frame " << f;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, expected[f].phase) << "frame " << f;
        EXPECT_EQ(t.position, expected[f].position) << "frame " << f;
        EXPECT_EQ(t.deltaPosition, expected[f].delta) << "frame " << f;
        EXPECT_EQ(Mouse(0), expected[f].mouse) << "frame " << f;
        EXPECT_EQ(Input::MousePosition(), Vector3(expected[f].position)) << "frame " << f;
    }
    world.Step();
    EXPECT_EQ(Input::TouchCount(), 0) << "an ended touch is gone the frame after";
    EXPECT_EQ(script.PendingFrames(), 0);
}

TEST_F(InputTest, TouchHeldStillAfterAMoveIsStationary) {
    script.BeginTouch(3, {5, 5}, 0);
    script.MoveTouch(3, {8, 5}, 1);
    script.MoveTouch(3, {8, 5}, 2);  // reported, but not moved
    // Plays frames 0 and 1. The loop then covers frame 2, which has a report without movement, and
    // frame 3, which has no event; both must read the same.
    world.RunFrames(2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    for (int f = 2; f <= 3; ++f) {
        world.Step();
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary) << "frame " << f;
        EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0})) << "frame " << f;
        EXPECT_EQ(Input::GetTouch(0).position, (Vector2{8, 5})) << "frame " << f;
    }
}

TEST_F(InputTest, TouchThatBeginsAndEndsInOneFrameEndsInTheNext) {
    script.BeginTouch(0, {7, 7});
    script.MoveTouch(0, {8, 8});
    script.EndTouch(0, {9, 9});
    script.MoveTouch(0, {50, 50});  // a stray event after the end waits with it and is then ignored
    // The begin and the move share this frame, so the phase stays Began while the position is
    // already {8, 8}. The end is held back, or game code would never see one of the two phases.
    world.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{8, 8}));
    // up is false here, unlike a real mouse click within one frame, because the simulated button
    // follows the delayed end of the touch.
    EXPECT_EQ(Mouse(0), (ButtonState{true, true, false}));
    world.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{9, 9}));
    EXPECT_EQ(Mouse(0), (ButtonState{false, false, true}));
    world.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), (Vector3{9, 9, 0}));
}

TEST_F(InputTest, TapCountGrowsForQuickTapsOnTheSameSpot) {
    // The second tap of each case starts right after the first one ends.
    struct Case {
        const char* name;
        Vector2 second;
        int gapFrames;  // frames between the end and the next begin, at 60 fps
        int expected;
    };
    // An offset of {30, 30}, about 42 units, still counts as the same spot, while 100 units does
    // not. A gap of 40 frames at 60 fps is about 0.67 s, too long for a double tap.
    const Case cases[] = {
        {"same spot, at once", {100, 100}, 0, 2},
        {"within the slop", {130, 130}, 0, 2},
        {"too far", {200, 100}, 0, 1},
        {"too late", {100, 100}, 40, 1},
    };
    for (const Case& c : cases) {
        // A fresh world for each case keeps taps of one case from counting in the next. As the
        // newest world it is also the current one, so the static readers answer for it.
        World w;
        auto& s = w.Service<InputSystem>().UseScript();
        int at = s.Tap({100, 100});
        at += c.gapFrames;
        s.Tap(c.second, at);
        // Tap returned the frame in which the next tap may begin. Frames count from 0, so showing
        // frame `at` takes at + 1 steps.
        w.RunFrames(at + 1);
        ASSERT_EQ(Input::TouchCount(), 1) << c.name;
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began) << c.name;
        EXPECT_EQ(Input::GetTouch(0).tapCount, c.expected) << c.name;
    }
}

TEST_F(InputTest, SameFingerTappingTwiceInOneFrameSpreadsOverFourFrames) {
    script.Tap({1, 1});
    script.BeginTouch(0, {1, 1}, 1);  // lands with the first tap's end
    script.EndTouch(0, {1, 1}, 1);
    // Frame 1 shows the first tap's end. The second begin waits for frame 2 and its own end for
    // frame 3, so no phase is lost.
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended};
    for (int f = 0; f < 4; ++f) {
        world.Step();
        ASSERT_EQ(Input::TouchCount(), 1) << "frame " << f;
        EXPECT_EQ(Input::GetTouch(0).phase, expected[f]) << "frame " << f;
    }
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    world.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, OnlyTheFirstFingerDrivesTheMouse) {
    script.BeginTouch(1, {10, 10}, 0);
    script.BeginTouch(2, {50, 50}, 1);
    script.MoveTouch(2, {60, 60}, 2);
    script.CancelTouch(1, {12, 12}, 3);
    script.MoveTouch(2, {70, 70}, 4);
    world.RunFrames(2);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(Mouse(0), (ButtonState{false, true, false})) << "the second finger is no new press";
    world.Step();
    EXPECT_EQ(Input::MousePosition(), (Vector3{10, 10, 0}));
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Mouse(0), (ButtonState{false, false, true}));
    world.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    // With the canceled touch gone, finger 2 has moved from index 1 to index 0. Follow a finger by
    // its fingerId, not by its index. Its delta is {70, 70} - {60, 60}.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 10}));
    EXPECT_EQ(Mouse(0), (ButtonState{false, false, false}));
    EXPECT_EQ(Input::MousePosition(), (Vector3{12, 12, 0})) << "the remaining finger does not take the mouse";
}

TEST_F(InputTest, TouchesLeaveTheMouseAloneWhenNotSimulating) {
    input.SetSimulateMouseWithTouches(false);
    script.Tap({40, 40});
    world.Step();
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Mouse(0), (ButtonState{false, false, false}));
    EXPECT_EQ(Input::MousePosition(), (Vector3{0, 0, 0}));
}

TEST_F(InputTest, ResetReleasesWithoutUpStates) {
    script.PressMouse({1, 1});
    script.KeyDown(Key::Return);
    script.BeginTouch(4, {2, 2});
    world.Step();
    // The press, the key and the touch were consumed by the step before, so this drops held state.
    // The next step must show no up, or game code would take the reset for a click.
    input.Reset();
    world.Step();
    EXPECT_EQ(Mouse(0), (ButtonState{false, false, false}));
    EXPECT_EQ(KeyState(Key::Return), (ButtonState{false, false, false}));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, GetTouchOutOfRangeLogsAndGivesNoFinger) {
    // Must exist before the call below, so that it catches the error. No touch was scripted, so
    // index 0 is already out of range.
    LogCapture log;
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Game code reads input in its updates: the frame's state must be there already.
class InputReader : public Component {
public:
    // One entry per edge seen, as phase, edge and frame count, in the order the callbacks ran.
    std::vector<std::string> seen;

protected:
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }

private:
    void Note(const char* phase) {
        // FrameCount is 1 in the first step, so script frame 1 is noted as frame 2.
        if (Input::GetMouseButtonDown(0)) seen.push_back(std::string(phase) + " down " + std::to_string(Time::FrameCount()));
        if (Input::GetMouseButtonUp(0)) seen.push_back(std::string(phase) + " up " + std::to_string(Time::FrameCount()));
    }
};

TEST_F(InputTest, UpdatesOfTheFrameSeeItsInput) {
    auto* reader = world.CreateObject("reader")->AddComponent<InputReader>();
    script.PressMouse({0, 0}, 0, 1);
    script.ReleaseMouse({0, 0}, 0, 2);
    world.RunFrames(4);
    // Each edge is seen by both callbacks of its frame and by none in frames 1 and 4.
    EXPECT_EQ(reader->seen, (std::vector<std::string>{"update down 2", "late down 2", "update up 3", "late up 3"}));
}

TEST(InputNoWorld, StaticAccessReadsNothing) {
    // No fixture is used here, because its world would be current. If some world were still alive,
    // the checks below would prove nothing, so the test stops.
    ASSERT_EQ(World::Current(), nullptr);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::System(), nullptr);
}

}  // namespace
