// Component methods; the world drives the lifecycle calls (World.cpp).
#include "engine/Component.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// Lets a component switch on and off, run routines, answer named messages and schedule delayed
// calls. Routines and delayed calls live in lists the world owns; the component keeps its
// routines' ids so it can stop them, and each delayed call holds a Ref to its owner. Message
// handlers stay in the component's own map.
void Component::SetEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // The flag is kept even when no callback can run yet. Below, enableCalled_ keeps enable and
    // disable calls in pairs.
    if (!gameObject_->activeInHierarchy_ || !created_) return;
    if (on && !enableCalled_)
        world().EnableComponent(this);
    else if (!on && enableCalled_)
        world().DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_->activeInHierarchy_;
}

World& Component::world() const { return *gameObject_->world_; }

// Reached when no subclass overrides it: the first call marks the component and drops it from the
// late-update list.
void Component::OnLateUpdate() {
    noLateUpdate_ = true;
    world().DropLateUpdate(this);
}

// ---------------------------------------------------------------- routines

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy_ || destroyed_) {
        Log::Error("Routine not started: object '" + gameObject_->name() + "' is inactive");
        return {};
    }
    // Ids of ended routines are swept out only once more than 32 have gathered, which keeps most
    // starts cheap and the list short.
    if (routineIds_.size() > 32) {
        RoutineRunner& r = world().routines_;
        std::erase_if(routineIds_, [&r](uint64_t id) { return !r.IsRunning(id); });
    }
    RoutineHandle h = world().routines_.Start(std::move(routine), this);
    if (h.IsRunning()) {
        // Listed here, it is stopped by this component's deactivation or end.
        routineIds_.push_back(h.id);
        world().routines_.OwnerStops(h.id);
    }
    return h;
}

void Component::StopRoutine(RoutineHandle h) {
    if (h.runner) h.runner->Stop(h.id);
}

// The ids are swapped into a local list first, so the loop holds even if stopping a routine
// changes routineIds_.
void Component::StopAllRoutines() {
    if (routineIds_.empty()) return;
    std::vector<uint64_t> ids;
    ids.swap(routineIds_);
    for (uint64_t id : ids) world().routines_.Stop(id);
}

// ---------------------------------------------------------------- messages

void Component::RegisterMessage(std::string name, MessageHandler handler) {
    messages_[std::move(name)] = std::move(handler);
}

// Wraps the handler in one that ignores the argument, so both overloads share one map and a later
// registration replaces an earlier one of the same name.
void Component::RegisterMessage(std::string name, std::function<void()> handler) {
    messages_[std::move(name)] = [h = std::move(handler)](const std::any&) { h(); };
}

bool Component::HandleMessage(std::string_view name, const std::any& arg) {
    auto it = messages_.find(std::string(name));
    if (it == messages_.end()) return false;
    MessageHandler h = it->second;  // the handler may replace itself
    h(arg);
    return true;
}

bool Component::HasMessage(std::string_view name) const { return messages_.count(std::string(name)) > 0; }

// ---------------------------------------------------------------- delayed calls (the world runs them)

void Component::Invoke(std::string name, float delay) {
    World& w = world();
    // Due at the current scaled time plus the delay: at 10 with delay 2, that is 12. The -1 sits
    // where InvokeRepeating puts its interval.
    w.invokes_.push_back({Ref<Component>(this), std::move(name), w.time_.time + delay, -1, nullptr, true});
}

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    World& w = world();
    w.invokes_.push_back({Ref<Component>(this), std::move(name), w.time_.time + delay, -1, std::move(fn), false});
}

void Component::InvokeRepeating(std::string name, float delay, float rate) {
    World& w = world();
    // A zero or negative rate becomes 0.0001 seconds, so the interval stays positive and cannot
    // match the -1 of a single call.
    w.invokes_.push_back({Ref<Component>(this), std::move(name), w.time_.time + delay, std::max(rate, 1e-4f),
                          nullptr, true});
}

void Component::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn) {
    World& w = world();
    w.invokes_.push_back({Ref<Component>(this), std::move(name), w.time_.time + delay, std::max(rate, 1e-4f),
                          std::move(fn), false});
}

// Flags every matching entry instead of erasing it, so no element moves and iterators into the
// list stay valid.
void Component::CancelInvoke(std::string_view name) {
    for (auto& e : world().invokes_)
        if (e.owner.Get() == this && e.name == name) e.cancelled = true;
}

void Component::CancelInvoke() {
    for (auto& e : world().invokes_)
        if (e.owner.Get() == this) e.cancelled = true;
}

bool Component::IsInvoking(std::string_view name) const {
    for (const auto& e : gameObject_->world_->invokes_)
        if (!e.cancelled && e.owner.Get() == this && e.name == name) return true;
    return false;
}

}  // namespace engine
