#pragma once
// Inside the tweens: the state every tween shares (TweenCore), the value
// tween, and what the factories use to make and register them. Only the
// Tween*.cpp files include this; game code sees engine/Tween.h.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Tween.h"

namespace engine::detail {

// Frame deltas are floats: a run of them may fall a hair short of a duration
// they add up to on paper. Anything this close to a boundary counts as on it
// (far below any frame length, so nothing ever ends a frame early).
inline constexpr double kTimeEps = 1e-5;
inline constexpr double kInf = std::numeric_limits<double>::infinity();

inline double BoundaryEps(double duration) { return std::min(kTimeEps, duration * 1e-3); }

inline float Snap(float v) { return std::round(v); }
inline Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Color Snap(Color c) { return c; }

// The turn from a to b the short way, in (-180, 180].
inline float ShortTurn(float a, float b) {
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}
inline Vector3 ShortTurn(Vector3 a, Vector3 b) { return {ShortTurn(a.x, b.x), ShortTurn(a.y, b.y), ShortTurn(a.z, b.z)}; }

// Bumped whenever a tween is killed or adopted by a sequence: the managers
// compact their lists only when it moved since they last did.
inline uint64_t tweenLeaves = 0;

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Hot fields first: the step reads these for every running tween.
    // ---- configuration
    double delay = 0;
    double duration = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool snapping = false;
    bool hasTarget = false;

    // ---- state
    bool touched = false;  // stepped (or moved) at least once
    bool started = false;  // past the delay, start values read
    bool playing = true;
    bool complete = false;
    bool killed = false;
    int completedLoops = 0;
    double position = 0;          // seconds since the start, delay included
    TweenCore* parent = nullptr;  // the sequence driving it
    Ref<Object> target;
    std::shared_ptr<const AnimationCurve> curve;

    // ---- rarely read
    uint64_t targetSerial = 0;
    uint64_t ownerSerial = 0;  // the GameObject of a component target
    std::string id;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    bool Endless() const { return loops < 0; }
    double FullDuration() const { return Endless() ? kInf : delay + duration * loops; }
    bool TargetAlive() const { return !hasTarget || target.Get() != nullptr; }

    void SetTarget(Object* obj);

    double EaseAt(double u) const {
        // The two eases most tweens use, inline: the same arithmetic as EvaluatePrecise.
        if (!curve && (ease == Ease::OutQuad || ease == Ease::Linear)) {
            if (!(u > 0)) return 0;
            if (u >= 1) return 1;
            if (ease == Ease::Linear) return u;
            double v = 1 - u;
            return 1 - v * v;
        }
        return EaseAtAny(u);
    }
    double EaseAtAny(double u) const;
    // Progress through loop `loop` (u in [0, 1]) as eased value; Yoyo mirrors every second loop.
    double Eased(int loop, double u) const {
        if (loopType == LoopType::Yoyo && (loop & 1)) u = 1 - u;
        return EaseAt(u);
    }

    // Which loop a time past the delay falls in, and how far through it.
    // Exactly on a boundary reads as the end of the earlier loop.
    // Most tweens play one loop: the general path's result for it, inline.
    void LoopAt(double local, int& loop, double& u) const {
        if (loops == 1 && duration > 0 && duration < kInf) {
            // Past the end, or within eps of it, is the end; anything else is plain progress.
            double r = local / duration;
            loop = 0;
            u = r >= 1 || duration - local < BoundaryEps(duration) ? 1.0 : r;
            return;
        }
        LoopAtAnyCount(local, loop, u);
    }
    int CompletedLoopsAt(double local) const {
        if (loops == 1 && duration > 0) return (local + BoundaryEps(duration)) / duration >= 1 ? 1 : 0;
        return CompletedLoopsAtAnyCount(local);
    }
    void LoopAtAnyCount(double local, int& loop, double& u) const;
    int CompletedLoopsAtAnyCount(double local) const;

    virtual void Startup() = 0;
    virtual void Render(int loop, double u, bool fire) = 0;
    // Sequences recompute their layout; plain tweens have none.
    virtual void Layout() {}
    virtual bool ApplyFrom(bool /*relative*/) { return false; }
    // After Restart or Rewind put it back at its start.
    virtual void Rewound() {}

    // Moves to a position (seconds from the start, delay included) and applies
    // the values there. Returns true when this call completed the tween.
    bool GotoPosition(double pos, bool fire);

    // Ends at the end values; OnComplete fires. False when it could not (dead, already complete).
    bool CompleteNow(bool withCallbacks);

    void RestartNow(bool includeDelay);

    // Marks this tween (and what it drives) dead without a word.
    virtual void MarkKilled();
    void Die() { MarkKilled(); }
    void KillNow();
    // Drops what the tween holds (callbacks may hold handles to it); only when no callback of it runs.
    virtual void Release();
};

// ---------------------------------------------------------------- value tweens

template <class T>
class ValueCore : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(T)> set;
    T given{};
    T start{}, end{}, change{};
    bool fromSet = false;
    bool fromRelative = false;
    bool rotation = false;  // with rotateMode
    RotateMode rotateMode = RotateMode::Fast;

    void Startup() override {
        if (!fromSet) {
            start = get();
            end = relative ? start + given : given;
        }
        change = end - start;
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Vector3>) {
            // Relative turns and FastBeyond360 go exactly as far as asked.
            bool rel = fromSet ? fromRelative : relative;
            if (rotation && rotateMode == RotateMode::Fast && !rel) change = ShortTurn(start, end);
        }
    }

    bool ApplyFrom(bool rel) override {
        if (touched || !TargetAlive()) return false;
        end = get();
        start = rel ? end + given : given;
        fromSet = true;
        fromRelative = rel;
        set(snapping ? Snap(start) : start);
        return true;
    }

    // The value after k whole changes: the start, the end, or beyond (incremental loops).
    T Endpoint(int k) const {
        if (k == 0) return start;
        if (k == 1) return end;
        return start + change * static_cast<float>(k);
    }

    // The value a step writes at this point of the timeline.
    T ValueAt(int loop, double u) const {
        double e = Eased(loop, u);
        int k = loopType == LoopType::Incremental ? loop : 0;
        T v;
        if (e == 0)
            v = Endpoint(k);
        else if (e == 1)
            v = Endpoint(k + 1);
        else
            v = Endpoint(k) + change * static_cast<float>(e);
        return snapping ? Snap(v) : v;
    }

    // Typed cores (a transform's position or scale) override this to write
    // without going through the setter; both write the same value.
    void Render(int loop, double u, bool) override { set(ValueAt(loop, u)); }

    void Release() override {
        TweenCore::Release();
        get = nullptr;
        set = nullptr;
    }
};

// A timer: nothing to move, only its callbacks.
class EmptyCore : public TweenCore {
public:
    void Startup() override {}
    void Render(int, double, bool) override {}
};

// ---------------------------------------------------------------- making tweens

// The current world's tween manager; null (with a log line) without a world.
TweenManager* CurrentTweenManager();

// After a completion: a tween still at its end goes, unless kept (SetAutoKill) or nested.
void AfterCompletion(TweenCore& c);

template <class T>
Tween RegisterTween(std::shared_ptr<T> core, float duration, Object* target) {
    TweenManager* m = CurrentTweenManager();
    if (!m) return Tween{};
    core->duration = std::max(0.f, duration);
    core->ease = m->defaultEase;
    if (target) core->SetTarget(target);
    m->Add(core);
    return Tween(std::move(core));
}

template <class T>
Tween ValueTween(Object* target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    auto c = std::make_shared<ValueCore<T>>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->given = end;
    return RegisterTween(std::move(c), duration, target);
}

template <class T>
bool MissingTarget(const tween::Arg<T>& a, const char* what) {
    if (a.ptr) return false;
    Log::Error(std::string("Tween: ") + what + " of a null target");
    return true;
}

}  // namespace engine::detail
