// The handles game code holds: control, queries, options, and awaiting a tween.
#include "engine/TweenCore.h"

namespace engine {

using detail::AfterCompletion;
using detail::TweenCore;

namespace {

// Control calls act on top-level tweens only.
TweenCore* Controllable(const std::shared_ptr<TweenCore>& c) {
    // An empty handle and a killed tween both give nullptr, which turns the control call into a
    // quiet no-op.
    if (!c || c->killed) return nullptr;
    // The target may have gone since the last step, so the tween is ended here and the call does
    // nothing more. A control call can therefore be what ends a tween.
    if (!c->TargetAlive()) {
        c->Die();
        return nullptr;
    }
    // A nested tween gets its time from its sequence, and the manager's step skips it, so its own
    // play state is left alone.
    if (c->parent) {
        Log::Warning("Tween: a tween inside a sequence is controlled through the sequence");
        return nullptr;
    }
    return c.get();
}

}  // namespace

// ---------------------------------------------------------------- awaiting

bool TweenAwaiter::await_ready() const { return !core || core->killed || core->complete; }

// The wait condition holds its own reference to the core, so the tween can be polled even after
// the last handle is gone. A kill ends the wait as well as a completion, so the routine is not
// left waiting on a dead tween.
void TweenAwaiter::await_suspend(Routine::Handle h) {
    std::shared_ptr<TweenCore> c = core;
    detail::WaitAwaiter w = WaitUntil([c] { return c->killed || c->complete; });
    w.await_suspend(h);
}

// ---------------------------------------------------------------- handles

void TweenHandle::Play() {
    if (TweenCore* c = Controllable(core_)) c->playing = true;
}

void TweenHandle::Pause() {
    if (TweenCore* c = Controllable(core_)) c->playing = false;
}

void TweenHandle::TogglePause() {
    if (TweenCore* c = Controllable(core_)) c->playing = !c->playing;
}

void TweenHandle::Restart(bool includeDelay) {
    if (TweenCore* c = Controllable(core_)) c->RestartNow(includeDelay);
}

void TweenHandle::Rewind() {
    // The pause comes after the restart, so the tween is left held at its start, before the delay.
    if (TweenCore* c = Controllable(core_)) {
        c->RestartNow(true);
        c->playing = false;
    }
}

void TweenHandle::Goto(float seconds, bool andPlay) {
    TweenCore* c = Controllable(core_);
    if (!c) return;
    auto keep = core_;  // a callback may drop the last other handle
    // Position counts from the start of the delay, so the delay is added: with a delay of 0.5,
    // going to 2 seconds means position 2.5. Negative seconds land on the end of the delay.
    bool reached = c->GotoPosition(c->delay + std::max(0.f, seconds), false);
    // If the jump killed the tween, its play state and its completion no longer matter.
    if (c->killed) return;
    c->playing = andPlay;
    // The jump ran with callbacks off, so onComplete is called by hand. AfterCompletion comes last
    // and looks at the state again, because that callback may have restarted the tween.
    if (reached) {
        if (c->onComplete) c->onComplete();
        AfterCompletion(*c);
    }
}

void TweenHandle::Complete(bool withCallbacks) {
    TweenCore* c = Controllable(core_);
    if (!c) return;
    // A callback may clear or reassign this very handle, so a local reference keeps c valid until
    // the call ends.
    auto keep = core_;
    if (c->CompleteNow(withCallbacks)) AfterCompletion(*c);
}

void TweenHandle::Kill(bool complete) {
    TweenCore* c = Controllable(core_);
    if (!c) return;
    auto keep = core_;
    // The tween first goes to its end without completion callbacks, then dies whatever CompleteNow
    // returned.
    if (complete) c->CompleteNow(false);
    c->KillNow();
}

// A tween whose target is gone is dead already, even before its next step notices.
bool TweenHandle::IsActive() const { return core_ && !core_->killed && core_->TargetAlive(); }
bool TweenHandle::IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
// This reads the flag alone and does not ask whether the tween is killed or its target alive,
// unlike IsPlaying.
bool TweenHandle::IsComplete() const { return core_ && core_->complete; }
bool TweenHandle::IsInSequence() const { return core_ && core_->parent; }

float TweenHandle::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    // Position includes the delay, so it is taken off, and a tween still waiting reports 0. With
    // delay 1 and position 6 the local time is 5. Without loops, LoopAt reduces that to a fraction
    // of one loop, which is scaled back to seconds.
    double local = std::max(0.0, core_->position - core_->delay);
    if (includeLoops) return static_cast<float>(local);
    int loop;
    double u;
    core_->LoopAt(local, loop, u);
    return static_cast<float>(u * core_->duration);
}

// The delay is not counted. A 2 second tween with 3 loops gives 2 without loops and 6 with them;
// an endless one gives infinity.
float TweenHandle::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return static_cast<float>(core_->duration);
    return core_->Endless() ? std::numeric_limits<float>::infinity()
                            : static_cast<float>(core_->duration * core_->loops);
}

float TweenHandle::Delay() const { return core_ ? static_cast<float>(core_->delay) : 0.f; }
int TweenHandle::Loops() const { return core_ ? core_->loops : 0; }
int TweenHandle::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

// The result is a reference, so an empty handle needs a string that outlives the call. Otherwise
// it refers into the core and follows later changes of the id.
const std::string& TweenHandle::Id() const {
    static const std::string kNone;
    return core_ ? core_->id : kNone;
}

void TweenHandle::SetEaseImpl(Ease ease) {
    if (!IsActive()) return;
    core_->ease = ease;
    // An earlier curve is dropped, so it does not stay beside the ease chosen last.
    core_->curve.reset();
}

void TweenHandle::SetCurveImpl(AnimationCurve curve) {
    if (IsActive()) core_->curve = std::make_shared<const AnimationCurve>(std::move(curve));
}

void TweenHandle::SetDelayImpl(float seconds) {
    if (!IsActive()) return;
    if (core_->started) {
        Log::Warning("Tween: the delay of a started tween cannot change");
        return;
    }
    core_->delay = std::max(0.f, seconds);
    // The sequence placed its items using this child's old length, so an untouched parent is laid
    // out again.
    if (core_->parent && !core_->parent->touched) core_->parent->Layout();
}

void TweenHandle::SetLoopsImpl(int loops, LoopType type) {
    if (!IsActive()) return;
    // Zero counts as one loop and anything below -1 becomes -1, so 3 stays 3 and -5 turns into -1.
    // Inside an untouched sequence, the layout below sets an endless child back to one loop.
    core_->loops = loops == 0 ? 1 : std::max(loops, -1);
    core_->loopType = type;
    if (core_->parent && !core_->parent->touched) core_->parent->Layout();
}

void TweenHandle::SetIdImpl(std::string id) {
    if (IsActive()) core_->id = std::move(id);
}

void TweenHandle::SetTargetImpl(Object* target) {
    if (IsActive()) core_->SetTarget(target);
}

void TweenHandle::SetRelativeImpl(bool relative) {
    if (!IsActive()) return;
    if (core_->started) Log::Warning("Tween: SetRelative after the start has no effect");
    core_->relative = relative;
}

void TweenHandle::SetUpdateImpl(bool unscaled) {
    if (IsActive()) core_->unscaled = unscaled;
}

void TweenHandle::SetAutoKillImpl(bool autoKill) {
    if (IsActive()) core_->autoKill = autoKill;
}

// Each event holds one callback: a new one replaces the old, and an empty function removes it.
void TweenHandle::SetCallbackImpl(Callback which, std::function<void()> fn) {
    if (!IsActive()) return;
    switch (which) {
        case Callback::Start: core_->onStart = std::move(fn); break;
        case Callback::Update: core_->onUpdate = std::move(fn); break;
        case Callback::StepComplete: core_->onStepComplete = std::move(fn); break;
        case Callback::Complete: core_->onComplete = std::move(fn); break;
        case Callback::Kill: core_->onKill = std::move(fn); break;
    }
}

// An inactive handle passes silently, while a refusal by ApplyFrom is logged. Either way the
// handle is returned, so a chain of options carries on.
Tween& Tween::From(bool relative) {
    if (IsActive() && !core_->ApplyFrom(relative))
        Log::Error("Tween: From works only on a value tween before it starts, with its target alive");
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (IsActive()) core_->snapping = snapping;
    return *this;
}

}  // namespace engine
