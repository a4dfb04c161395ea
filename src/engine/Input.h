#pragma once
// Keyboard, mouse and touch state of the current world, one snapshot per frame.
//
// A source (the window, or a ScriptedInput in tests) hands over the raw
// events of each frame; the input hook, which runs first in every frame,
// turns them into that frame's states:
//   - "Down" and "Up" are true only in the frame of the press or release;
//     "held" is true from the press frame on and false from the release
//     frame on.
//   - A press and a release in the same frame show both Down and Up in that
//     frame, and the button or key counts as held for that one frame.
//   - A touch shows one phase per frame, so a touch that begins and ends in
//     the same frame shows Began in it and Ended in the next (its later
//     events in that frame wait with it).
//   - While touches simulate the mouse (on by default: the game ships on
//     phones), the first finger down also presses mouse button 0 and moves
//     the mouse position; other fingers leave the mouse alone.
// Screen positions are in pixels, origin bottom-left.
//
//   auto& script = world.Service<InputSystem>().UseScript();
//   script.Tap({100, 200});          // down next frame, up the frame after
//   world.Step();                    // Input::GetMouseButtonDown(0) is true here
#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"

namespace engine {

enum class Key : uint8_t {
    None,
    Escape,  // also the device's back key
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftShift, RightShift, LeftControl, RightControl,
    Space, Return, Backspace, Tab, Delete,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vector2 position{};
    Vector2 deltaPosition{};  // since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
    int tapCount = 0;  // 1 for a single touch, 2 for the second of a quick double tap, ...
};

// One raw event as a source reports it.
struct InputEvent {
    enum class Type : uint8_t { MouseMove, MouseDown, MouseUp, TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp };
    Type type = Type::MouseMove;
    Vector2 position{};  // mouse and touch events
    int id = 0;          // mouse button (0 left, 1 right, 2 middle) or finger id
    Key key = Key::None;
};

// The raw events of one frame, in the order they happened.
struct InputFrame {
    std::vector<InputEvent> events;

    void MouseMove(Vector2 p) { events.push_back({InputEvent::Type::MouseMove, p, 0, Key::None}); }
    void MouseDown(int button, Vector2 p) { events.push_back({InputEvent::Type::MouseDown, p, button, Key::None}); }
    void MouseUp(int button, Vector2 p) { events.push_back({InputEvent::Type::MouseUp, p, button, Key::None}); }
    void TouchBegin(int finger, Vector2 p) { events.push_back({InputEvent::Type::TouchBegin, p, finger, Key::None}); }
    void TouchMove(int finger, Vector2 p) { events.push_back({InputEvent::Type::TouchMove, p, finger, Key::None}); }
    void TouchEnd(int finger, Vector2 p) { events.push_back({InputEvent::Type::TouchEnd, p, finger, Key::None}); }
    void TouchCancel(int finger, Vector2 p) { events.push_back({InputEvent::Type::TouchCancel, p, finger, Key::None}); }
    void KeyDown(Key k) { events.push_back({InputEvent::Type::KeyDown, {}, 0, k}); }
    void KeyUp(Key k) { events.push_back({InputEvent::Type::KeyUp, {}, 0, k}); }
};

// Where a frame's raw events come from. Poll is called once per frame, from
// the input hook, and appends that frame's events to next.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Poll(InputFrame& next) = 0;
};

// A test's input: events queued for coming frames. Frame 0 is the next frame
// the world steps, 1 the one after, and so on. The helpers return how many
// frames they span, so scenarios can be laid end to end.
class ScriptedInput final : public InputSource {
public:
    void Queue(int frame, InputEvent e);

    void PressMouse(Vector2 p, int button = 0, int frame = 0);
    void ReleaseMouse(Vector2 p, int button = 0, int frame = 0);
    void MoveMouse(Vector2 p, int frame = 0);
    void BeginTouch(int finger, Vector2 p, int frame = 0);
    void MoveTouch(int finger, Vector2 p, int frame = 0);
    void EndTouch(int finger, Vector2 p, int frame = 0);
    void CancelTouch(int finger, Vector2 p, int frame = 0);
    void KeyDown(Key k, int frame = 0);
    void KeyUp(Key k, int frame = 0);
    // Down in `frame`, up in the next. Returns 2.
    int PressKey(Key k, int frame = 0);

    // Finger 0 touches p in `frame` and lifts in the next (seen as mouse
    // button 0 too while touches simulate the mouse). Returns 2.
    int Tap(Vector2 p, int frame = 0);
    // Finger 0 touches `from` in `frame`, moves in `steps` equal steps (one
    // per frame, the last one landing exactly on `to`) and lifts at `to` in
    // the frame after. Returns steps + 2.
    int Drag(Vector2 from, Vector2 to, int steps, int frame = 0);

    int PendingFrames() const { return static_cast<int>(frames_.size()); }
    void Clear() { frames_.clear(); }

    void Poll(InputFrame& next) override;

private:
    std::deque<std::vector<InputEvent>> frames_;
};

// The per-world input state (World::Service<InputSystem>()). Its hook turns
// the source's events into the states above at the start of every frame.
class InputSystem final : public WorldService {
public:
    static constexpr int kMouseButtons = 3;
    // Two touches make a double tap when the second begins within this time
    // (unscaled seconds) of the first one's end and this close to it (pixels).
    static constexpr double kTapInterval = 0.5;
    static constexpr float kTapSlop = 50.f;

    explicit InputSystem(World& world);
    ~InputSystem() override;

    void SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
    InputSource* source() const { return source_.get(); }
    // Installs a fresh script as the source and returns it.
    ScriptedInput& UseScript();

    void SetSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }
    bool simulateMouseWithTouches() const { return simulateMouse_; }

    bool GetKey(Key k) const { return Bit(keyHeld_, k) || Bit(keyDown_, k); }
    bool GetKeyDown(Key k) const { return Bit(keyDown_, k); }
    bool GetKeyUp(Key k) const { return Bit(keyUp_, k); }

    bool GetMouseButton(int b) const { return ValidButton(b) && (mouseHeld_[b] || mouseDown_[b]); }
    bool GetMouseButtonDown(int b) const { return ValidButton(b) && mouseDown_[b]; }
    bool GetMouseButtonUp(int b) const { return ValidButton(b) && mouseUp_[b]; }
    Vector3 MousePosition() const { return {mousePos_.x, mousePos_.y, 0}; }

    // Touches of this frame in the order they began, ended ones included.
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // A default Touch (fingerId -1) with an error line for an index out of range.
    Touch GetTouch(int index) const;

    // Releases everything without Up states (focus lost, scene change);
    // queued events of the current source stay.
    void Reset();

private:
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    using KeyBits = std::bitset<kKeys>;
    static bool Bit(const KeyBits& bits, Key k) {
        size_t i = static_cast<size_t>(k);
        return i < kKeys && bits[i];
    }
    static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }

    struct Finger {
        Touch touch;
        Vector2 frameStart{};  // position at the start of this frame
    };

    void BeginFrame();
    void Apply(const InputEvent& e);
    Finger* FindFinger(int id);
    void PressButton(int b, Vector2 p);
    void ReleaseButton(int b, Vector2 p);

    World& world_;
    int hook_ = 0;
    std::shared_ptr<InputSource> source_;
    bool simulateMouse_ = true;
    InputFrame frame_;
    std::vector<InputEvent> carried_;  // touch events that must wait for the next frame
    std::vector<int> waitingFingers_;  // fingers with an event carried this frame

    KeyBits keyHeld_, keyDown_, keyUp_;
    bool mouseHeld_[kMouseButtons] = {}, mouseDown_[kMouseButtons] = {}, mouseUp_[kMouseButtons] = {};
    Vector2 mousePos_{};
    std::vector<Finger> touches_;
    int mouseFinger_ = -1;  // the finger driving the mouse, -1 none
    double lastTapEnd_ = -1e9;
    Vector2 lastTapPos_{};
    int lastTapCount_ = 0;
};

// Static access to the current world's input, for game code.
class Input {
public:
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 MousePosition();
    static int TouchCount();
    static Touch GetTouch(int index);
    // The current world's input system; null without a world.
    static InputSystem* System();
};

}  // namespace engine
