/*
 * Runs coroutines in frame steps: each suspension leaves a wait in the promise, and the runner
 * resumes the routine once that wait is over. Resume runs a routine to its next suspension and
 * then finishes, kills or files it; Queue files by kind of wait, into a polled list, an
 * end-of-frame list or one of two heaps ordered by deadline. Step merges the phase's list with due
 * timers and owner-watched routines and visits them in id order, which is start order. A nested
 * routine has an entry of its own, and its end resumes the parent directly instead of through a
 * list. Entries are recycled, so the lists pair a pointer with an id and drop pairs that no longer
 * match.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

namespace {
// Starts at 1 because 0 stands for no parent and no child. Ids grow across all runners, so sorting
// by id sorts by start.
uint64_t g_nextRoutineId = 1;

constexpr double kTimeEps = 1e-6;

// A routine without a runner, or whose runner has no clock, reads a default TimeState, so callers
// need no null test.
const TimeState& ClockOf(Routine::Handle h) {
    static const TimeState kNone{};
    RoutineRunner* r = h.promise().runner;
    return r && r->clock() ? *r->clock() : kNone;
}
}  // namespace

// Rethrows the exception in flight to get at its message. Where NDEBUG is defined the function
// returns and the routine then counts as finished, so a parent waiting on it goes on.
void Routine::promise_type::unhandled_exception() {
    std::string what;
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "an unknown exception";
    }
    std::string owner = runner ? runner->OwnerName(id) : std::string();
    std::string line = "Routine" + (owner.empty() ? std::string() : " of '" + owner + "'") +
                       " ended by an exception: " + what;
    Log::Error(line);
#ifndef NDEBUG
    // A routine that throws left its work half done (a counter raised, a piece
    // in flight): debug and test builds stop at the fault, naming it, instead
    // of playing on from a state nobody meant. Release builds keep the log line.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
#endif
}

// Turns the relative wait into an absolute one at the moment of suspension. WaitSeconds(2.5)
// reached at time 10 gives until = 12.5, and the frame number noted here keeps the wait from
// ending within the same frame.
void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    const TimeState& t = ClockOf(h);
    // Written field by field: most waits carry no predicate to move.
    WaitState& w = h.promise().wait;
    w.kind = state.kind;
    w.frame = t.frameCount;
    w.until = state.until;
    w.child = state.child;
    // An old predicate is overwritten even by an empty one; otherwise it would linger with
    // whatever it captured.
    if (state.predicate || w.predicate) w.predicate = std::move(state.predicate);
    switch (w.kind) {
        case WaitKind::Seconds: w.until = t.time + w.until; break;
        case WaitKind::UnscaledSeconds: w.until = t.unscaledTime + w.until; break;
        // Asked for during the frame phase of frame 5, the wait ends in that frame's end phase.
        // Asked for inside the end phase it must mean frame 6, or the routine could be resumed
        // again in the phase it is already in.
        case WaitKind::EndOfFrame: {
            RoutineRunner* r = h.promise().runner;
            if (r && r->InEndOfFramePhase()) w.frame += 1;
            break;
        }
        default: break;
    }
}

detail::WaitAwaiter NextFrame() { return {WaitState(WaitKind::NextFrame)}; }
detail::WaitAwaiter EndOfFrame() { return {WaitState(WaitKind::EndOfFrame)}; }
// Until the await suspends, `until` holds the duration, so time counts from the co_await and not
// from this call. Zero or negative seconds still wait for the next frame.
detail::WaitAwaiter WaitSeconds(float seconds) {
    WaitState w(WaitKind::Seconds);
    w.until = seconds;
    return {std::move(w)};
}
detail::WaitAwaiter WaitUnscaled(float seconds) {
    WaitState w(WaitKind::UnscaledSeconds);
    w.until = seconds;
    return {std::move(w)};
}
// The predicate is first asked in the frame after the await, even if it holds already; an empty
// one counts as true then.
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitState w(WaitKind::Predicate);
    w.predicate = std::move(predicate);
    return {std::move(w)};
}
// The predicate must not be empty: the wrapper calls it without the test that an empty WaitUntil
// predicate gets.
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    WaitState w(WaitKind::Predicate);
    w.predicate = [p = std::move(predicate)] { return !p(); };
    return {std::move(w)};
}

bool RoutineHandle::IsRunning() const { return runner && runner->IsRunning(id); }

// Waits by polling instead of as a parent, so several routines can wait for one target, and
// stopping a waiter leaves the target running. A stopped target ends the wait just as a finished
// one does.
void RoutineHandleAwaiter::await_suspend(Routine::Handle self) {
    RoutineHandle target = h;
    WaitState w(WaitKind::Predicate);
    w.predicate = [target] { return !target.IsRunning(); };
    w.frame = ClockOf(self).frameCount;
    self.promise().wait = std::move(w);
}

// Starts the nested routine inside the parent's own step. Returning false resumes the parent at
// once; true leaves it suspended until the child ends.
bool Routine::Awaiter::await_suspend(Handle parent) {
    auto& pp = parent.promise();
    RoutineRunner* r = pp.runner;
    if (!r) return false;
    RoutineRunner::Entry* pe = r->Find(pp.id);
    // Kept apart from the pointer, which is also null once an owner is gone: a routine that never
    // had an owner must not be taken for one that lost it.
    const bool hasOwner = pe && pe->hasOwner;
    Component* owner = hasOwner ? pe->owner.Get() : nullptr;
    Handle child = routine.Release();
    // A nested routine ends with its parent, whose owner is looked at where it
    // must be: the walks reach the parent first.
    RoutineRunner::Entry* ce = r->Create(child, owner, pp.id, hasOwner, false);
    // Copied before the child runs, since an entry that has ended can be recycled under a new id.
    uint64_t cid = ce->id;
    // The link to the child must stand before the child runs, so that ending or stopping it during
    // this first step finds the parent. The parent is still marked running then, so Finish leaves
    // it to the code below.
    pp.wait = WaitState(WaitKind::Child);
    pp.wait.child = cid;
    if (pe) pe->child = cid;
    r->Resume(*ce);
    if (!r->Find(cid)) {
        // Ended without waiting: carry on in the same step.
        pp.wait = WaitState{};
        if (pe) pe->child = 0;
        return false;
    }
    return true;
}

RoutineRunner::RoutineRunner(std::string name) : name_(std::move(name)) {}

// Destroys the frames directly and not through Kill, which would file parents again while the
// runner is going away.
RoutineRunner::~RoutineRunner() {
    for (Entry* e : entries_)
        if (e->handle) {
            e->handle.destroy();
            e->handle = nullptr;
        }
}

RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// Registers the routine without running it. The promise must know its runner and id before the
// first resume, because the awaiters reach the clock and the parent's entry through them.
RoutineRunner::Entry* RoutineRunner::Create(Routine::Handle h, Component* owner, uint64_t parent, bool hasOwner,
                                            bool watched) {
    Entry* e;
    // Entries live behind unique_ptr, so their addresses hold while store_ grows. A reused one
    // gets a fresh id, which makes old list items for it stale.
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
        *e = Entry{};
    } else {
        store_.push_back(std::make_unique<Entry>());
        e = store_.back().get();
    }
    e->id = g_nextRoutineId++;
    e->handle = h;
    e->owner = Ref<Component>(owner);
    e->hasOwner = hasOwner;
    e->watched = watched;
    e->parent = parent;
    h.promise().runner = this;
    h.promise().id = e->id;
    byId_[e->id] = e;
    entries_.push_back(e);
    if (watched) watched_.push_back({e, e->id});
    return e;
}

// Runs the routine up to its first wait before returning, so the handle may name one that has
// already ended. An empty routine gives an empty handle.
RoutineHandle RoutineRunner::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Entry* e = Create(h, owner, 0, owner != nullptr, owner != nullptr);
    uint64_t id = e->id;
    Resume(*e);
    // Never compacts during a walk, which indexes entries_. With 100 entries it takes more than 82
    // ended ones; the 32 keeps small runners from compacting again and again.
    if (stepping_ == 0 && ended_ > entries_.size() / 2 + 32) Compact();
    return {this, id};
}

// For an owner that will stop its routines itself: the walks then no longer look at it for this
// routine. Refused when the owner is already gone or inactive, as the walk still has to end the
// routine.
void RoutineRunner::OwnerStops(uint64_t id) {
    Entry* e = Find(id);
    if (e && e->hasOwner && !e->done && !e->cancelled && OwnerLive(*e)) e->watched = false;
}

std::string RoutineRunner::OwnerName(uint64_t id) const {
    Entry* e = Find(id);
    Component* owner = e && e->hasOwner ? e->owner.Get() : nullptr;
    return owner ? owner->gameObject().name() : std::string();
}

// A routine that stops itself counts as ended at once, though its current step still runs on.
bool RoutineRunner::IsRunning(uint64_t id) const {
    Entry* e = Find(id);
    return e && !e->done && !e->cancelled;
}

bool RoutineRunner::OwnerLive(const Entry& e) const {
    // The owner gone or its object inactive ends the routine; a disabled
    // component on an active object keeps its routines.
    Component* owner = e.owner.Get();
    // A null owner gives false, so callers test hasOwner first; otherwise every routine without an
    // owner would be killed.
    return owner && owner->gameObject().activeInHierarchy();
}

// The new serial makes timers of earlier waits stale. While `running` is set, Kill only marks the
// entry and Visit passes it by, because a coroutine frame must not be destroyed or resumed while
// it executes.
void RoutineRunner::Resume(Entry& e) {
    ++e.waitSerial;
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done())
        Finish(e);
    else if (e.cancelled)
        Kill(e);
    else
        Queue(e);
}

// May be called again for a wait that is already filed: the flags and the serial keep one item per
// wait.
void RoutineRunner::Queue(Entry& e) {
    const WaitState& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
        case WaitKind::Predicate:
            if (!e.inPolled) {
                // Appending keeps the order unless a later routine is already last: filing 4 after
                // 7 calls for a sort before the next walk.
                if (!polled_.empty() && polled_.back().id > e.id) polledSorted_ = false;
                polled_.push_back({&e, e.id});
                e.inPolled = true;
            }
            break;
        case WaitKind::EndOfFrame:
            if (!e.inEndOfFrame) {
                if (!endOfFrame_.empty() && endOfFrame_.back().id > e.id) endOfFrameSorted_ = false;
                endOfFrame_.push_back({&e, e.id});
                e.inEndOfFrame = true;
            }
            break;
        case WaitKind::Seconds:
        case WaitKind::UnscaledSeconds: {
            // A watched routine is visited on every walk while its timer runs; without this test
            // each visit would push another copy.
            if (e.queuedSerial == e.waitSerial) break;
            e.queuedSerial = e.waitSerial;
            auto& heap = w.kind == WaitKind::Seconds ? scaled_ : unscaled_;
            heap.push_back({w.until, {&e, e.id}, e.waitSerial});
            // The comparison is reversed because the standard heap puts the largest first, and the
            // earliest deadline is wanted in front.
            std::push_heap(heap.begin(), heap.end(), [](const Timed& a, const Timed& b) { return a.until > b.until; });
            break;
        }
        case WaitKind::Child: break;  // its child's end resumes it
    }
}

// The entry stays in entries_ until Compact, so a walk going on keeps its indexes; ended_ tells
// when compacting pays.
void RoutineRunner::Ended(Entry& e) {
    e.done = true;
    ++ended_;
}

void RoutineRunner::Finish(Entry& e) {
    uint64_t parentId = e.parent;
    uint64_t id = e.id;
    bool wasCancelled = e.cancelled;
    // Marked done before the frame is destroyed: destructors of the routine's locals may call back
    // into the runner, and a Kill from there then returns at once.
    Ended(e);
    e.handle.destroy();
    e.handle = nullptr;
    byId_.erase(id);
    if (!parentId || wasCancelled) return;
    Entry* p = Find(parentId);
    // The parent goes on in this same step. One that is still running is inside the await that
    // started this child and sees the end there.
    if (p && p->child == id && !p->running && !p->cancelled) {
        p->child = 0;
        p->handle.promise().wait = WaitState{};
        Resume(*p);
    }
}

// Ends a routine together with its nested ones. One that is executing is only marked, and Resume
// calls again when its step returns.
void RoutineRunner::Kill(Entry& e) {
    if (e.done) return;
    e.cancelled = true;
    if (e.running) return;  // stops after the step that runs now
    uint64_t child = e.child;
    uint64_t parentId = e.parent;
    uint64_t id = e.id;
    Ended(e);
    if (e.handle) {
        e.handle.destroy();
        e.handle = nullptr;
    }
    // Off the map before the child is killed, so the child's own Kill finds no parent to file
    // again.
    byId_.erase(id);
    if (Entry* c = child ? Find(child) : nullptr) Kill(*c);
    // A parent whose nested routine was stopped goes on from the next frame.
    if (Entry* p = parentId ? Find(parentId) : nullptr) {
        if (p->child == id && !p->cancelled) {
            p->child = 0;
            p->handle.promise().wait = WaitState(WaitKind::NextFrame);
            // Stamped with the current frame, since a NextFrame wait ends only in a later one.
            p->handle.promise().wait.frame = time_ ? time_->frameCount : 0;
            if (!p->running) Queue(*p);  // a running parent is filed when its step ends
        }
    }
}

void RoutineRunner::Stop(uint64_t id) {
    if (Entry* e = Find(id)) Kill(*e);
}

void RoutineRunner::StopAllOf(const Component* owner) {
    // Ids are gathered first because killing runs destructors that may start routines and grow
    // entries_. A nested routine listed here may already have gone with its parent; Stop then does
    // nothing.
    std::vector<uint64_t> ids;
    for (Entry* e : entries_)
        if (!e->done && e->hasOwner && e->owner.Get() == owner) ids.push_back(e->id);
    for (uint64_t id : ids) Stop(id);
}

void RoutineRunner::StopAll() {
    std::vector<uint64_t> ids;
    ids.reserve(byId_.size());
    for (Entry* e : entries_)
        if (!e->done) ids.push_back(e->id);
    for (uint64_t id : ids) Stop(id);
    // Compacts whatever the number of ended entries, but not inside a walk.
    if (stepping_ == 0) Compact();
}

// Frame waits need a later frame, so even a zero delay lasts one: 0.5 seconds from time 2.0 in
// frame 10 end in frame 11 or later, once time reaches 2.5 less the slack. End-of-frame waits
// accept their own frame.
bool RoutineRunner::Ready(const Entry& e, Phase phase, int64_t frame, double time, double unscaled) const {
    const WaitState& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return phase == Phase::Frame && frame > w.frame;
        case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame && frame >= w.frame;
        case WaitKind::Seconds: return phase == Phase::Frame && frame > w.frame && time + kTimeEps >= w.until;
        case WaitKind::UnscaledSeconds:
            return phase == Phase::Frame && frame > w.frame && unscaled + kTimeEps >= w.until;
        // The frame test comes first, so game code is not asked in the frame where the wait began.
        case WaitKind::Predicate: return phase == Phase::Frame && frame > w.frame && (!w.predicate || w.predicate());
        // Finish or Kill of the child moves the parent on, never a walk.
        case WaitKind::Child: return false;
    }
    return false;
}

// Gathers what a walk visits beside its phase's list: the timed waits now due
// and the routines whose owner is looked at, in start order.
void RoutineRunner::Plan(Phase phase, double time, double unscaled) {
    spare_.clear();
    if (phase == Phase::Frame) {
        auto later = [](const Timed& a, const Timed& b) { return a.until > b.until; };
        auto takeDue = [&](std::vector<Timed>& heap, double now) {
            while (!heap.empty() && now + kTimeEps >= heap.front().until) {
                std::pop_heap(heap.begin(), heap.end(), later);
                Timed t = heap.back();
                heap.pop_back();
                // Timers are not removed when a routine ends or is resumed early; they are
                // recognised as stale here, when due.
                if (!LiveItem(t.item) || t.item.e->waitSerial != t.serial) continue;
                // Lets Queue push the timer again if the visit finds the routine not ready, as
                // when the frame number has not advanced.
                t.item.e->queuedSerial = 0;
                spare_.push_back(t.item);
            }
        };
        takeDue(scaled_, time);
        takeDue(unscaled_, unscaled);
    }
    if (!watched_.empty()) {
        std::erase_if(watched_, [](const Item& it) { return !LiveItem(it) || !it.e->watched; });
        spare_.insert(spare_.end(), watched_.begin(), watched_.end());
    }
    // A routine both due and watched appears twice; the stamp in Step keeps it to one visit.
    if (spare_.size() > 1)
        std::sort(spare_.begin(), spare_.end(), [](const Item& a, const Item& b) { return a.id < b.id; });
}

// After a visit: whether the entry stays on the list of the phase.
bool RoutineRunner::StaysFiled(Entry& e, Phase phase) {
    bool& flag = phase == Phase::Frame ? e.inPolled : e.inEndOfFrame;
    if (e.done || !e.handle) return false;
    const WaitKind k = e.handle.promise().wait.kind;
    const bool stays = phase == Phase::Frame
                           ? k == WaitKind::None || k == WaitKind::NextFrame || k == WaitKind::Predicate
                           : k == WaitKind::EndOfFrame;
    // Cleared as the item leaves the list, or Queue would later take the routine for filed and it
    // would never be polled again.
    if (!stays) flag = false;
    return stays;
}

// An item {e, 5} is stale once e is done or has been reused under another id, such as 9.
bool RoutineRunner::LiveItem(const Item& it) { return it.e->id == it.id && !it.e->done; }

// The owner is looked at before the wait, so a routine whose owner is gone does not run another
// step. Queue puts back a timer that Plan took out too early and changes nothing for a wait
// already filed.
void RoutineRunner::Visit(Entry& e, Phase phase, int64_t frame, double time, double unscaled) {
    if (e.done || e.cancelled || e.running || !e.handle) return;
    if (e.hasOwner && e.watched && !OwnerLive(e)) {
        Kill(e);
        return;
    }
    if (Ready(e, phase, frame, time, unscaled))
        Resume(e);
    else
        Queue(e);
}

// What the walk over every entry would have done with one this walk left out.
void RoutineRunner::CheckSkipped(const Entry& e, Phase phase, int64_t frame, double time, double unscaled) const {
    if (e.done || e.cancelled || e.running || !e.handle) return;
    if (e.hasOwner && !OwnerLive(e)) {
        World::ReportCheckFault("routine runner '" + name_ + "' skipped routine " + std::to_string(e.id) +
                                " whose owner is gone");
        return;
    }
    const WaitState& w = e.handle.promise().wait;
    // A predicate is never asked here: a polled wait is never to be skipped.
    const bool due = w.kind == WaitKind::Predicate ? phase == Phase::Frame && frame > w.frame
                                                   : Ready(e, phase, frame, time, unscaled);
    if (due)
        World::ReportCheckFault("routine runner '" + name_ + "' skipped routine " + std::to_string(e.id) +
                                " whose wait may be over");
}

void RoutineRunner::Step(Phase phase, int64_t frame, double time, double unscaled) {
    // A walk with nothing filed for it has nothing to resume or stop.
    auto nothingToVisit = [&] {
        if (!watched_.empty()) return false;
        if (phase == Phase::EndOfFrame) return endOfFrame_.empty();
        auto due = [](const std::vector<Timed>& heap, double now) {
            return !heap.empty() && now + kTimeEps >= heap.front().until;
        };
        return polled_.empty() && !due(scaled_, time) && !due(unscaled_, unscaled);
    };
    // With checkFrames on, the walk runs even when idle, so that a routine missing from every list
    // is noticed.
    if (!World::checkFrames && stepping_ == 0 && nothingToVisit()) return;
    // The depth tells a nested step from the outer one and holds off compacting until the
    // outermost ends.
    ++stepping_;
    inEndOfFrame_ = phase == Phase::EndOfFrame;
    // A local copy, because a nested step raises stamp_ while this walk still compares against its
    // own.
    const uint64_t stamp = ++stamp_;
    Plan(phase, time, unscaled);
    if (stepping_ > 1) {
        // A step inside a step (a routine stepping its own world) walks every
        // entry and leaves the lists, which the outer walk is going through.
        const size_t all = entries_.size();
        // The count is fixed, so routines started during the walk are left for the next step, and
        // indexes are used because entries_ may reallocate.
        for (size_t i = 0; i < all; ++i) {
            Entry& e = *entries_[i];
            if (e.hasOwner && !e.done && !e.cancelled && !e.running && e.handle && !OwnerLive(e)) {
                Kill(e);
                continue;
            }
            Visit(e, phase, frame, time, unscaled);
        }
        inEndOfFrame_ = false;
        --stepping_;
        return;
    }
    std::vector<Item> extra;
    // Taken out of spare_, which a nested step's Plan would clear under this walk.
    extra.swap(spare_);
    std::vector<Item>& list = phase == Phase::Frame ? polled_ : endOfFrame_;
    bool& sorted = phase == Phase::Frame ? polledSorted_ : endOfFrameSorted_;
    if (!sorted) std::sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a.id < b.id; });
    sorted = true;
    // Entries filed while this walk runs go after the first n and wait for the next one.
    const size_t n = list.size();
    size_t kept = 0;
    if (World::checkFrames) {
        // The walk over every entry, in start order: the listed ones are
        // visited as below, every other one is checked to need nothing now.
        for (size_t i = 1; i < n; ++i)
            if (list[i - 1].id >= list[i].id) {
                World::ReportCheckFault("routine runner '" + name_ + "' keeps a list out of start order");
                break;
            }
        for (size_t i = 0; i < n; ++i)
            if (LiveItem(list[i])) list[i].e->planned = stamp;
        for (const Item& it : extra)
            if (LiveItem(it)) it.e->planned = stamp;
        const size_t all = entries_.size();
        for (size_t i = 0; i < all; ++i) {
            Entry& e = *entries_[i];
            if (e.planned != stamp) {
                CheckSkipped(e, phase, frame, time, unscaled);
                continue;
            }
            if (!e.done && !e.cancelled && !e.running && e.handle && e.hasOwner && !e.watched && !OwnerLive(e))
                World::ReportCheckFault("routine runner '" + name_ + "' kept routine " + std::to_string(e.id) +
                                        " of an owner that is gone");
            Visit(e, phase, frame, time, unscaled);
        }
        for (size_t i = 0; i < n; ++i) {
            const Item it = list[i];
            if (LiveItem(it) && StaysFiled(*it.e, phase)) list[kept++] = it;
        }
    } else {
        // The list and the extra visits merged by start order; the list is
        // compacted in place as it goes.
        size_t i = 0, j = 0;
        while (i < n || j < extra.size()) {
            // On equal ids the list goes first, so the item that may stay filed is the one
            // visited. List 3, 7 with extras 5, 7 visits 3, 5, 7 and skips the second 7.
            const bool fromList = j == extra.size() || (i < n && list[i].id <= extra[j].id);
            const Item it = fromList ? list[i++] : extra[j++];
            if (!LiveItem(it)) continue;
            if (it.e->planned != stamp) {
                it.e->planned = stamp;
                Visit(*it.e, phase, frame, time, unscaled);
            }
            // Checked again because the visit may have ended the routine. `kept` never passes the
            // read position, so compacting overwrites only items already read.
            if (fromList && LiveItem(it) && StaysFiled(*it.e, phase)) list[kept++] = it;
        }
    }
    // Removes just the gap: with n = 5, kept = 3 and two items filed during the walk, positions 3
    // and 4 go and the two new ones stay.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept), list.begin() + static_cast<std::ptrdiff_t>(n));
    extra.clear();
    spare_.swap(extra);  // keeps its room for the next walk
    inEndOfFrame_ = false;
    --stepping_;
    if (stepping_ == 0 && ended_ > entries_.size() / 2 + 32) Compact();
}

// Must not run during a walk. Hands ended entries to free_ for Create to reuse.
void RoutineRunner::Compact() {
    if (ended_ == 0) return;
    std::erase_if(entries_, [this](Entry* e) {
        if (!e->done) return false;
        free_.push_back(e);
        return true;
    });
    ended_ = 0;
    // Timed items of ended routines wait for their due time; drop them when they pile up.
    auto prune = [this](std::vector<Timed>& heap) {
        // With 10 live routines a heap may hold 84 items before it is cleaned.
        if (heap.size() <= 2 * byId_.size() + 64) return;
        std::erase_if(heap, [](const Timed& t) {
            return t.item.e->id != t.item.id || t.item.e->done || t.item.e->waitSerial != t.serial;
        });
        // Erasing from the middle breaks the heap order, which the due tests at the front rely on.
        std::make_heap(heap.begin(), heap.end(), [](const Timed& a, const Timed& b) { return a.until > b.until; });
    };
    prune(scaled_);
    prune(unscaled_);
}

// Starts a routine without an owner, so no object's end stops it. Without a current world the
// handle is empty.
RoutineHandle Scheduler::Start(Routine routine) {
    World* w = World::Current();
    if (!w) return {};
    return w->scheduler().Start(std::move(routine), nullptr);
}

// Goes through the handle's own runner, so it also works when another world is current.
void Scheduler::Stop(RoutineHandle h) {
    if (h.runner) h.runner->Stop(h.id);
}

void Scheduler::StopAll() {
    if (World* w = World::Current()) w->scheduler().StopAll();
}

size_t Scheduler::Count() {
    World* w = World::Current();
    return w ? w->scheduler().Count() : 0;
}

}  // namespace engine
