// What every tween shares: where it is on its timeline, its loops, its
// callbacks, and how it completes, restarts and dies.
#include "engine/TweenCore.h"

#include "engine/GameObject.h"

namespace engine::detail {

void TweenCore::SetTarget(Object* obj) {
    target = Ref<Object>(obj);
    // Kept apart from the Ref so TargetAlive can tell a tween that never had a target, which may
    // run, from one whose target is gone.
    hasTarget = obj != nullptr;
    targetSerial = obj ? obj->serial() : 0;
    auto* c = dynamic_cast<Component*>(obj);
    ownerSerial = c ? c->gameObject().serial() : 0;
}

double TweenCore::EaseAtAny(double u) const {
    if (curve) {
        const auto& keys = curve->keys();
        float span = keys.empty() ? 1.f : keys.back().time;
        // Stretches u over the curve's own length: with the last key at 2, u = 0.5 samples time 1.
        // A last key at zero or below leaves u unscaled.
        return curve->Evaluate(static_cast<float>(span > 0 ? u * span : u));
    }
    return EvaluatePrecise(ease, u);
}

void TweenCore::LoopAtAnyCount(double local, int& loop, double& u) const {
    // Keeps zero out of the divisions below; such a tween sits at the end of its last loop.
    if (duration <= 0) {
        loop = Endless() ? 0 : loops - 1;
        u = 1;
        return;
    }
    double eps = BoundaryEps(duration);
    double q = std::floor(local / duration);
    double rem = local - q * duration;
    // With duration 2, local 4 gives q = 2 and rem = 0, which becomes loop 1 at u = 1. The q > 0
    // test keeps local 0 at the start of loop 0.
    if (rem < eps && q > 0) {
        q -= 1;
        rem = duration;
    } else if (duration - rem < eps) {
        rem = duration;
    }
    if (!Endless() && q >= loops) {
        q = loops - 1;
        rem = duration;
    }
    // The cap keeps the cast within int range on very long endless runs.
    loop = static_cast<int>(std::min(q, 2e9));
    u = rem >= duration ? 1.0 : rem / duration;
}

int TweenCore::CompletedLoopsAtAnyCount(double local) const {
    if (duration <= 0) return Endless() ? 0 : loops;
    // A boundary counts as a finished loop here: duration 2 and local 4 give 2, while LoopAt still
    // reports loop 1.
    int n = static_cast<int>(std::min(std::floor((local + BoundaryEps(duration)) / duration), 2e9));
    return Endless() ? n : std::min(n, loops);
}

bool TweenCore::GotoPosition(double pos, bool fire) {
    if (killed) return false;
    if (!TargetAlive()) {
        Die();
        return false;
    }
    touched = true;
    double full = FullDuration();
    // Written as a negation so NaN also becomes 0.
    if (!(pos > 0)) pos = 0;
    if (pos >= full - kTimeEps) pos = full;
    bool wasComplete = complete;
    position = pos;
    if (!started) {
        if (pos + kTimeEps < delay) return false;
        started = true;
        Startup();
        if (fire && onStart) {
            onStart();
            // The callback may have killed or moved this tween; carrying on would write values for
            // an outdated position. The same check follows each later callback.
            if (killed || position != pos) return false;
        }
    }
    double local = std::max(0.0, pos - delay);
    int loop;
    double u;
    LoopAt(local, loop, u);
    Render(loop, u, fire);
    if (killed || position != pos) return false;
    int done = CompletedLoopsAt(local);
    // One step across several loops fires onStepComplete once.
    bool stepDone = done > completedLoops;
    completedLoops = done;
    if (fire && stepDone && onStepComplete) {
        onStepComplete();
        if (killed || position != pos) return false;
    }
    if (fire && onUpdate) {
        onUpdate();
        if (killed || position != pos) return false;
    }
    complete = pos >= full;
    if (complete && !wasComplete) {
        if (fire && onComplete) onComplete();
        return true;
    }
    return false;
}

bool TweenCore::CompleteNow(bool withCallbacks) {
    if (killed || complete) return false;
    if (!TargetAlive()) {
        Die();
        return false;
    }
    if (Endless()) {
        int loop;
        double u;
        LoopAt(std::max(0.0, position - delay), loop, u);
        // Runs to the end of the current loop: delay 1, duration 2, position 4 is loop 1, so it
        // goes to 5. GotoPosition can't reach an infinite end, hence complete is set by hand
        // below.
        GotoPosition(delay + duration * (loop + 1.0), withCallbacks);
        if (killed) return false;
        complete = true;
        if (onComplete) onComplete();
        return true;
    }
    bool reached = GotoPosition(FullDuration(), withCallbacks);
    if (killed) return false;
    // With callbacks on, GotoPosition has already fired it.
    if (reached && !withCallbacks && onComplete) onComplete();
    return reached;
}

void TweenCore::RestartNow(bool includeDelay) {
    if (killed) return;
    double pos = includeDelay ? 0 : delay;
    // Before Startup nothing has been written to the target, so moving the position is enough.
    if (started) {
        GotoPosition(pos, false);
    } else {
        position = pos;
    }
    // Reset after GotoPosition, which marks a zero-length tween complete again even at its start.
    complete = false;
    completedLoops = 0;
    playing = true;
    Rewound();
}

void TweenCore::MarkKilled() {
    killed = true;
    playing = false;
    ++tweenLeaves;
}

void TweenCore::KillNow() {
    if (killed) return;
    // Marked first, so a kill from inside onKill returns at the check above.
    MarkKilled();
    if (onKill) onKill();
}

void TweenCore::Release() {
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
    curve.reset();
}

}  // namespace engine::detail
