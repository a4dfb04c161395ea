#include "engine/Routine.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

namespace {
uint64_t g_nextRoutineId = 1;

constexpr double kTimeEps = 1e-6;

const TimeState& ClockOf(Routine::Handle h) {
    static const TimeState kNone{};
    RoutineRunner* r = h.promise().runner;
    return r && r->clock() ? *r->clock() : kNone;
}
}  // namespace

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

void detail::WaitAwaiter::await_suspend(Routine::Handle h) {
    const TimeState& t = ClockOf(h);
    WaitState w = state;
    w.frame = t.frameCount;
    switch (w.kind) {
        case WaitKind::Seconds: w.until = t.time + w.until; break;
        case WaitKind::UnscaledSeconds: w.until = t.unscaledTime + w.until; break;
        case WaitKind::EndOfFrame: {
            RoutineRunner* r = h.promise().runner;
            if (r && r->InEndOfFramePhase()) w.frame += 1;
            break;
        }
        default: break;
    }
    h.promise().wait = std::move(w);
}

detail::WaitAwaiter NextFrame() { return {WaitState(WaitKind::NextFrame)}; }
detail::WaitAwaiter EndOfFrame() { return {WaitState(WaitKind::EndOfFrame)}; }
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
detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitState w(WaitKind::Predicate);
    w.predicate = std::move(predicate);
    return {std::move(w)};
}
detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    WaitState w(WaitKind::Predicate);
    w.predicate = [p = std::move(predicate)] { return !p(); };
    return {std::move(w)};
}

bool RoutineHandle::IsRunning() const { return runner && runner->IsRunning(id); }

void RoutineHandleAwaiter::await_suspend(Routine::Handle self) {
    RoutineHandle target = h;
    WaitState w(WaitKind::Predicate);
    w.predicate = [target] { return !target.IsRunning(); };
    w.frame = ClockOf(self).frameCount;
    self.promise().wait = std::move(w);
}

bool Routine::Awaiter::await_suspend(Handle parent) {
    auto& pp = parent.promise();
    RoutineRunner* r = pp.runner;
    if (!r) return false;
    RoutineRunner::Entry* pe = r->Find(pp.id);
    Component* owner = pe && pe->hasOwner ? pe->owner.Get() : nullptr;
    Handle child = routine.Release();
    RoutineRunner::Entry* ce = r->Create(child, owner, pp.id);
    if (pe && pe->hasOwner) ce->hasOwner = true;
    uint64_t cid = ce->id;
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

RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e->handle) {
            e->handle.destroy();
            e->handle = nullptr;
        }
}

RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

RoutineRunner::Entry* RoutineRunner::Create(Routine::Handle h, Component* owner, uint64_t parent) {
    auto e = std::make_unique<Entry>();
    e->id = g_nextRoutineId++;
    e->handle = h;
    e->owner = Ref<Component>(owner);
    e->hasOwner = owner != nullptr;
    e->parent = parent;
    h.promise().runner = this;
    h.promise().id = e->id;
    Entry* raw = e.get();
    byId_[raw->id] = raw;
    entries_.push_back(std::move(e));
    return raw;
}

RoutineHandle RoutineRunner::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Entry* e = Create(h, owner, 0);
    uint64_t id = e->id;
    Resume(*e);
    if (stepping_ == 0 && entries_.size() > 2 * byId_.size() + 64) Compact();
    return {this, id};
}

std::string RoutineRunner::OwnerName(uint64_t id) const {
    Entry* e = Find(id);
    Component* owner = e && e->hasOwner ? e->owner.Get() : nullptr;
    return owner ? owner->gameObject().name() : std::string();
}

bool RoutineRunner::IsRunning(uint64_t id) const {
    Entry* e = Find(id);
    return e && !e->done && !e->cancelled;
}

void RoutineRunner::Resume(Entry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.handle.done())
        Finish(e);
    else if (e.cancelled)
        Kill(e);
}

void RoutineRunner::Finish(Entry& e) {
    uint64_t parentId = e.parent;
    uint64_t id = e.id;
    bool wasCancelled = e.cancelled;
    e.done = true;
    e.handle.destroy();
    e.handle = nullptr;
    byId_.erase(id);
    if (!parentId || wasCancelled) return;
    Entry* p = Find(parentId);
    if (p && p->child == id && !p->running && !p->cancelled) {
        p->child = 0;
        p->handle.promise().wait = WaitState{};
        Resume(*p);
    }
}

void RoutineRunner::Kill(Entry& e) {
    if (e.done) return;
    e.cancelled = true;
    if (e.running) return;  // stops after the step that runs now
    e.done = true;
    uint64_t child = e.child;
    uint64_t parentId = e.parent;
    uint64_t id = e.id;
    if (e.handle) {
        e.handle.destroy();
        e.handle = nullptr;
    }
    byId_.erase(id);
    if (Entry* c = child ? Find(child) : nullptr) Kill(*c);
    // A parent whose nested routine was stopped goes on from the next frame.
    if (Entry* p = parentId ? Find(parentId) : nullptr) {
        if (p->child == id && !p->cancelled) {
            p->child = 0;
            p->handle.promise().wait = WaitState(WaitKind::NextFrame);
            p->handle.promise().wait.frame = time_ ? time_->frameCount : 0;
        }
    }
}

void RoutineRunner::Stop(uint64_t id) {
    if (Entry* e = Find(id)) Kill(*e);
}

void RoutineRunner::StopAllOf(const Component* owner) {
    std::vector<uint64_t> ids;
    for (auto& e : entries_)
        if (!e->done && e->hasOwner && e->owner.Get() == owner) ids.push_back(e->id);
    for (uint64_t id : ids) Stop(id);
}

void RoutineRunner::StopAll() {
    std::vector<uint64_t> ids;
    ids.reserve(byId_.size());
    for (auto& e : entries_)
        if (!e->done) ids.push_back(e->id);
    for (uint64_t id : ids) Stop(id);
    if (stepping_ == 0) Compact();
}

bool RoutineRunner::Ready(const Entry& e, Phase phase, int64_t frame, double time, double unscaled) const {
    const WaitState& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return phase == Phase::Frame && frame > w.frame;
        case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame && frame >= w.frame;
        case WaitKind::Seconds: return phase == Phase::Frame && frame > w.frame && time + kTimeEps >= w.until;
        case WaitKind::UnscaledSeconds:
            return phase == Phase::Frame && frame > w.frame && unscaled + kTimeEps >= w.until;
        case WaitKind::Predicate: return phase == Phase::Frame && frame > w.frame && (!w.predicate || w.predicate());
        case WaitKind::Child: return false;
    }
    return false;
}

void RoutineRunner::Step(Phase phase, int64_t frame, double time, double unscaled) {
    ++stepping_;
    inEndOfFrame_ = phase == Phase::EndOfFrame;
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.done || e.cancelled || e.running || !e.handle) continue;
        if (e.hasOwner) {
            // The owner gone or its object inactive ends the routine; a disabled
            // component on an active object keeps its routines.
            Component* owner = e.owner.Get();
            if (!owner || !owner->gameObject().activeInHierarchy()) {
                Kill(e);
                continue;
            }
        }
        if (Ready(e, phase, frame, time, unscaled)) Resume(e);
    }
    inEndOfFrame_ = false;
    --stepping_;
    if (stepping_ == 0) Compact();
}

void RoutineRunner::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->done; });
}

RoutineHandle Scheduler::Start(Routine routine) {
    World* w = World::Current();
    if (!w) return {};
    return w->scheduler().Start(std::move(routine), nullptr);
}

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
