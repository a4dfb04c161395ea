/*
 * Turns input events into per-frame mouse, key and touch state. Once a frame the world's Input
 * hook clears the one-frame flags, gathers events from the source and applies them after those
 * carried over from the frame before. Apply postpones touch events that would hide a phase such as
 * Began, so a quick tap is spread over several frames. The static Input functions read the current
 * world's system, and ScriptedInput is a source that replays events queued by frame.
 */
#include "engine/Input.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"

namespace engine {

// ---------------------------------------------------------------- script

void ScriptedInput::Queue(int frame, InputEvent e) {
    // Frames count from the next Poll, since each Poll drops the front slot; a negative frame
    // means 0. Gaps become empty slots: queuing at 3 in an empty script makes four.
    size_t at = static_cast<size_t>(std::max(frame, 0));
    if (frames_.size() <= at) frames_.resize(at + 1);
    frames_[at].push_back(e);
}

void ScriptedInput::PressMouse(Vector2 p, int button, int frame) {
    Queue(frame, {InputEvent::Type::MouseDown, p, button, Key::None});
}
void ScriptedInput::ReleaseMouse(Vector2 p, int button, int frame) {
    Queue(frame, {InputEvent::Type::MouseUp, p, button, Key::None});
}
void ScriptedInput::MoveMouse(Vector2 p, int frame) { Queue(frame, {InputEvent::Type::MouseMove, p, 0, Key::None}); }
void ScriptedInput::BeginTouch(int finger, Vector2 p, int frame) {
    Queue(frame, {InputEvent::Type::TouchBegin, p, finger, Key::None});
}
void ScriptedInput::MoveTouch(int finger, Vector2 p, int frame) {
    Queue(frame, {InputEvent::Type::TouchMove, p, finger, Key::None});
}
void ScriptedInput::EndTouch(int finger, Vector2 p, int frame) {
    Queue(frame, {InputEvent::Type::TouchEnd, p, finger, Key::None});
}
void ScriptedInput::CancelTouch(int finger, Vector2 p, int frame) {
    Queue(frame, {InputEvent::Type::TouchCancel, p, finger, Key::None});
}
void ScriptedInput::KeyDown(Key k, int frame) { Queue(frame, {InputEvent::Type::KeyDown, {}, 0, k}); }
void ScriptedInput::KeyUp(Key k, int frame) { Queue(frame, {InputEvent::Type::KeyUp, {}, 0, k}); }

// Returns the number of frames used, so a following gesture can start at frame + 2.
int ScriptedInput::PressKey(Key k, int frame) {
    KeyDown(k, frame);
    KeyUp(k, frame + 1);
    return 2;
}

int ScriptedInput::Tap(Vector2 p, int frame) {
    BeginTouch(0, p, frame);
    EndTouch(0, p, frame + 1);
    return 2;
}

// Begins at frame, moves once in each of the next steps frames, then lifts. With steps = 4, frame
// = 10 and x from 0 to 100, the moves at 11 to 14 reach 25, 50, 75 and 100, the end falls on 15
// and 6 is returned.
int ScriptedInput::Drag(Vector2 from, Vector2 to, int steps, int frame) {
    steps = std::max(steps, 1);
    BeginTouch(0, from, frame);
    for (int k = 1; k <= steps; ++k) {
        Vector2 p = k == steps ? to : Vector2::Lerp(from, to, static_cast<float>(k) / static_cast<float>(steps));
        MoveTouch(0, p, frame + k);
    }
    EndTouch(0, to, frame + steps + 1);
    return steps + 2;
}

void ScriptedInput::Poll(InputFrame& next) {
    if (frames_.empty()) return;
    auto& now = frames_.front();
    next.events.insert(next.events.end(), now.begin(), now.end());
    frames_.pop_front();
}

// ---------------------------------------------------------------- state

InputSystem::InputSystem(World& world) : world_(world) {
    hook_ = world_.AddHook(FrameHook::Input, [this] {
        BeginFrame();
        std::vector<InputEvent> carried;
        // Apply may append to carried_, so the old events are swapped out before the loop; they
        // run first to keep their order.
        carried.swap(carried_);
        frame_.events.clear();
        if (auto src = source_) src->Poll(frame_);  // a copy: Poll may swap the source
        for (const InputEvent& e : carried) Apply(e);
        for (const InputEvent& e : frame_.events) Apply(e);
    });
}

// The hook captures this, so it must not outlive the system.
InputSystem::~InputSystem() { world_.RemoveHook(hook_); }

// The system holds the script; the reference is good only while the script stays the source.
ScriptedInput& InputSystem::UseScript() {
    auto script = std::make_shared<ScriptedInput>();
    ScriptedInput& ref = *script;
    source_ = std::move(script);
    return ref;
}

void InputSystem::BeginFrame() {
    // A finished touch stays listed for the frame it ended in and is dropped at the start of the
    // next.
    std::erase_if(touches_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    for (Finger& f : touches_) {
        f.touch.phase = TouchPhase::Stationary;
        f.touch.deltaPosition = {};
        f.frameStart = f.touch.position;
    }
    keyDown_.reset();
    keyUp_.reset();
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    waitingFingers_.clear();
}

// Releases everything silently: no up flags or Ended phases are reported. The source and the mouse
// position stay as they are.
void InputSystem::Reset() {
    keyHeld_.reset();
    keyDown_.reset();
    keyUp_.reset();
    std::fill(std::begin(mouseHeld_), std::end(mouseHeld_), false);
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    touches_.clear();
    carried_.clear();
    waitingFingers_.clear();
    mouseFinger_ = -1;
    lastTapCount_ = 0;
    lastTapEnd_ = -1e9;
}

InputSystem::Finger* InputSystem::FindFinger(int id) {
    for (Finger& f : touches_)
        if (f.touch.fingerId == id) return &f;
    return nullptr;
}

void InputSystem::PressButton(int b, Vector2 p) {
    mousePos_ = p;
    if (!ValidButton(b) || mouseHeld_[b]) return;  // a repeated press is no new press
    mouseHeld_[b] = true;
    mouseDown_[b] = true;
}

void InputSystem::ReleaseButton(int b, Vector2 p) {
    mousePos_ = p;
    if (!ValidButton(b) || !mouseHeld_[b]) return;
    mouseHeld_[b] = false;
    mouseUp_[b] = true;
}

void InputSystem::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    size_t key = static_cast<size_t>(e.key);
    switch (e.type) {
        case T::MouseMove:
            mousePos_ = e.position;
            return;
        case T::MouseDown:
            PressButton(e.id, e.position);
            return;
        case T::MouseUp:
            ReleaseButton(e.id, e.position);
            return;
        case T::KeyDown:
            if (e.key == Key::None || key >= kKeys || keyHeld_[key]) return;  // key repeat is no new press
            keyHeld_[key] = true;
            keyDown_[key] = true;
            return;
        case T::KeyUp:
            if (key >= kKeys || !keyHeld_[key]) return;
            keyHeld_[key] = false;
            keyUp_[key] = true;
            return;
        default:
            break;
    }

    // Touches: one phase per finger per frame; what cannot show now waits,
    // and so does everything after it for that finger, to keep the order.
    auto wait = [this, &e] {
        carried_.push_back(e);
        if (std::find(waitingFingers_.begin(), waitingFingers_.end(), e.id) == waitingFingers_.end())
            waitingFingers_.push_back(e.id);
    };
    // For Begin, End, Begin of one finger in one frame, the first Begin applies and the other two
    // wait; next frame the End applies and the second Begin waits again; it starts in the third.
    if (std::find(waitingFingers_.begin(), waitingFingers_.end(), e.id) != waitingFingers_.end()) {
        wait();
        return;
    }
    Finger* f = FindFinger(e.id);
    bool over = f && (f->touch.phase == TouchPhase::Ended || f->touch.phase == TouchPhase::Canceled);
    // Unscaled, so slow motion or a pause does not stretch the tap interval.
    const double now = world_.time().unscaledTime;

    if (e.type == T::TouchBegin) {
        if (over) {
            wait();  // the same finger again: its new touch starts next frame
            return;
        }
        if (f) return;  // already down
        // A touch continues a tap series when it begins soon after the last end and close to it;
        // the count then goes 1, 2, 3, and otherwise returns to 1. The small margin absorbs
        // rounding in the time difference.
        bool again = now - lastTapEnd_ <= kTapInterval + 1e-9 && Vector2::Distance(e.position, lastTapPos_) <= kTapSlop;
        Touch t{e.id, e.position, {}, TouchPhase::Began, again ? lastTapCount_ + 1 : 1};
        touches_.push_back({t, e.position});
        // The first finger drives button 0 until it lifts or is cancelled; other fingers leave the
        // mouse alone meanwhile.
        if (simulateMouse_ && mouseFinger_ < 0) {
            mouseFinger_ = e.id;
            PressButton(0, e.position);
        }
        return;
    }
    if (!f || over) return;  // a stray event for a finger that is not down
    Touch& t = f->touch;
    if (e.type == T::TouchMove) {
        if (t.phase == TouchPhase::Began) {
            t.position = e.position;  // still the first frame: Began, no delta
            f->frameStart = e.position;
        } else if (e.position != t.position) {
            t.position = e.position;
            // Measured from the frame's start, so several moves add up: from x = 10, moves to 14
            // and then 19 leave a delta of 9.
            t.deltaPosition = t.position - f->frameStart;
            t.phase = TouchPhase::Moved;
        }
        if (mouseFinger_ == e.id) mousePos_ = e.position;
        return;
    }
    // TouchEnd or TouchCancel
    if (t.phase == TouchPhase::Began) {
        // An end or cancel in the same frame as the begin waits, so Began is visible for a frame.
        wait();
        return;
    }
    t.position = e.position;
    t.deltaPosition = t.position - f->frameStart;
    if (e.type == T::TouchEnd) {
        t.phase = TouchPhase::Ended;
        lastTapEnd_ = now;
        lastTapPos_ = t.position;
        lastTapCount_ = t.tapCount;
    } else {
        // A cancelled touch is no tap and breaks the series.
        t.phase = TouchPhase::Canceled;
        lastTapCount_ = 0;
        lastTapEnd_ = -1e9;
    }
    if (mouseFinger_ == e.id) {
        ReleaseButton(0, e.position);
        mouseFinger_ = -1;
    }
}

// The index is a place in the current list, not a finger id, and may shift when finished touches
// are dropped.
Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error("Input: GetTouch(" + std::to_string(index) + ") with " + std::to_string(TouchCount()) +
                   " touches");
        return {};
    }
    return touches_[static_cast<size_t>(index)].touch;
}

// ---------------------------------------------------------------- static access

InputSystem* Input::System() {
    // Without a current world the calls below read as no input: false, a default position or no
    // touches.
    World* w = World::Current();
    return w ? &w->Service<InputSystem>() : nullptr;
}

bool Input::GetKey(Key k) {
    auto* s = System();
    return s && s->GetKey(k);
}
bool Input::GetKeyDown(Key k) {
    auto* s = System();
    return s && s->GetKeyDown(k);
}
bool Input::GetKeyUp(Key k) {
    auto* s = System();
    return s && s->GetKeyUp(k);
}
bool Input::GetMouseButton(int button) {
    auto* s = System();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = System();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = System();
    return s && s->GetMouseButtonUp(button);
}
Vector3 Input::MousePosition() {
    auto* s = System();
    return s ? s->MousePosition() : Vector3{};
}
int Input::TouchCount() {
    auto* s = System();
    return s ? s->TouchCount() : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = System();
    return s ? s->GetTouch(index) : Touch{};
}

}  // namespace engine
