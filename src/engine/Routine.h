#pragma once
// Routines: C++20 coroutines stepped by the frame loop.
//
//   Routine Blink(Ref<Sprite> s) {          // parameters by value, always
//       co_await WaitSeconds(0.5f);
//       co_await WaitUntil([s] { return !s; });
//       co_await OtherRoutine();             // runs nested; resumes us when it ends
//   }
//   component->StartRoutine(Blink(sprite)); // runs at once up to the first wait
//
// A routine started by a component belongs to it: it stops when the owner's
// object becomes inactive (which includes going back to its pool) or the
// owner is destroyed, after the step that is running ends. Disabling only the
// component keeps its routines, as game code expects of its engine.
//
// A routine stopped mid-wait has its frame destroyed: the destructors of its
// locals run then, so a ScopedClaim (engine/ScopedClaim.h) held across a wait
// is released however the routine ends.
//
// An exception escaping a routine ends it with a log line. Debug builds (and
// so the tests) abort there with the same message, so the test that caused it
// fails; release builds log it and play on.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;
class RoutineRunner;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, UnscaledSeconds, Predicate, Child };

struct WaitState {
    WaitState() = default;
    explicit WaitState(WaitKind k) : kind(k) {}
    WaitKind kind = WaitKind::None;
    int64_t frame = 0;   // frame in which the wait began
    double until = 0;    // for the second waits
    std::function<bool()> predicate;
    uint64_t child = 0;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        RoutineRunner* runner = nullptr;
        uint64_t id = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a routine runs it nested: at once up to its first wait, and the
    // awaiting routine resumes in the same step in which it ends.
    struct Awaiter {
        Routine& routine;
        bool await_ready() const noexcept { return !routine.Valid(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{*this}; }
    Awaiter operator co_await() & { return Awaiter{*this}; }

private:
    Handle handle_;
};

// Identifies a started routine; stays safe to use after it ended.
struct RoutineHandle {
    RoutineRunner* runner = nullptr;
    uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
};

// Awaiting a handle waits until that routine has ended. The waiter resumes in
// its place in the start order: in the same walk when it was started after
// the awaited routine, else in the next frame's.
struct RoutineHandleAwaiter {
    RoutineHandle h;
    bool await_ready() const { return !h.IsRunning(); }
    void await_suspend(Routine::Handle self);
    void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle h) { return RoutineHandleAwaiter{h}; }

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame, in the routine phase.
detail::WaitAwaiter NextFrame();
// Resume at the end of this frame (after late updates).
detail::WaitAwaiter EndOfFrame();
// Resume once this many seconds of scaled game time have passed (never before the next frame).
detail::WaitAwaiter WaitSeconds(float seconds);
// The same in unscaled time.
detail::WaitAwaiter WaitUnscaled(float seconds);
// Resume on the first later frame on which the predicate holds.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate);
// Resume on the first later frame on which the predicate no longer holds.
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate);

// Steps one set of routines. The world has two: the routines owned by
// components and the global scheduler's.
class RoutineRunner {
public:
    enum class Phase { Frame, EndOfFrame };

    explicit RoutineRunner(std::string name);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs at once to the first wait. owner may be null (no owner).
    RoutineHandle Start(Routine routine, Component* owner);
    bool IsRunning(uint64_t id) const;
    // The name of the object whose component owns the routine; empty for none.
    std::string OwnerName(uint64_t id) const;
    // The owner lists this routine and stops it itself when its object goes
    // inactive or it is destroyed, so the walks need not look at the owner.
    // A routine whose owner is already gone keeps being looked at.
    void OwnerStops(uint64_t id);
    void Stop(uint64_t id);
    void StopAllOf(const Component* owner);
    void StopAll();
    // Resumes, in start order, the routines whose wait is over. Only the
    // routines that may resume are visited; with World::checkFrames on, every
    // routine is, and one skipped that should not be is a check fault.
    void Step(Phase phase, int64_t frame, double time, double unscaledTime);
    size_t Count() const { return byId_.size(); }
    const std::string& name() const { return name_; }

    // The world these routines read time from.
    void SetClock(const struct TimeState* t) { time_ = t; }
    const TimeState* clock() const { return time_; }
    bool InEndOfFramePhase() const { return inEndOfFrame_; }

private:
    friend struct Routine::Awaiter;
    struct Entry {
        uint64_t id = 0;
        Routine::Handle handle;
        Ref<Component> owner;
        bool hasOwner = false;
        bool running = false;
        bool cancelled = false;
        bool done = false;
        // The walks look at the owner each time: nothing else is known to stop
        // this routine when its owner goes (see OwnerStops).
        bool watched = false;
        bool inPolled = false;
        bool inEndOfFrame = false;
        uint64_t parent = 0;
        uint64_t child = 0;
        uint64_t planned = 0;      // the walk that last listed it
        uint32_t waitSerial = 0;   // changes with every resume: older timed items are stale
        uint32_t queuedSerial = 0; // the wait a timed item is queued for
    };
    // A list item; the id tells a stale item from an entry that was reused.
    struct Item {
        Entry* e;
        uint64_t id;
    };
    struct Timed {
        double until;
        Item item;
        uint32_t serial;
    };

    Entry* Find(uint64_t id) const;
    Entry* Create(Routine::Handle h, Component* owner, uint64_t parent, bool hasOwner, bool watched);
    void Resume(Entry& e);
    void Finish(Entry& e);
    void Kill(Entry& e);
    void Ended(Entry& e);  // marks it done, before its frame goes
    bool Ready(const Entry& e, Phase phase, int64_t frame, double time, double unscaled) const;
    bool OwnerLive(const Entry& e) const;
    // Files a waiting entry where the walk of its phase will find it.
    void Queue(Entry& e);
    void Plan(Phase phase, double time, double unscaled);
    bool StaysFiled(Entry& e, Phase phase);
    static bool LiveItem(const Item& it);
    void Visit(Entry& e, Phase phase, int64_t frame, double time, double unscaled);
    void CheckSkipped(const Entry& e, Phase phase, int64_t frame, double time, double unscaled) const;
    void Compact();

    std::string name_;
    std::vector<std::unique_ptr<Entry>> store_;
    std::vector<Entry*> free_;
    std::vector<Entry*> entries_;  // start order, ended ones until compacted
    size_t ended_ = 0;             // ended entries still in entries_
    std::unordered_map<uint64_t, Entry*> byId_;
    // What a walk visits, in start order: the frame walk the polled waits
    // (next frame, a predicate, a handle), the timed waits that are due and
    // the watched; the end-of-frame walk its own waits and the watched.
    std::vector<Item> polled_;
    bool polledSorted_ = true;
    std::vector<Item> endOfFrame_;
    bool endOfFrameSorted_ = true;
    std::vector<Timed> scaled_, unscaled_;  // min-heaps by due time
    std::vector<Item> watched_;
    std::vector<Item> spare_;  // a walk's visits beside its list
    uint64_t stamp_ = 0;
    const TimeState* time_ = nullptr;
    bool inEndOfFrame_ = false;
    int stepping_ = 0;
};

// The second, global scheduler: routines that no object owns, stepped once
// per frame after the components' routines; all of them can be stopped at once.
class Scheduler {
public:
    static RoutineHandle Start(Routine routine);
    static void Stop(RoutineHandle h);
    static void StopAll();
    static size_t Count();
};

}  // namespace engine
