/*
 * Animates values over time: a tween reads a start value, eases towards an end and writes the
 * result through a setter. The factories in namespace tween build a core, and Register or
 * NewSequence puts it in the world's TweenManager. Step runs at the Tweens frame hook and advances
 * each running top-level core through GotoPosition, which hands Render a loop number and a
 * progress from 0 to 1. A sequence adopts other cores and drives them itself, so the manager drops
 * those from its list. Handles share ownership of a core; killing only marks it, and the list lets
 * go of it at the end of a Step.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace engine {
namespace detail {

namespace {
// Frame deltas are floats: a run of them may fall a hair short of a duration
// they add up to on paper. Anything this close to a boundary counts as on it
// (far below any frame length, so nothing ever ends a frame early).
constexpr double kTimeEps = 1e-5;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The tolerance shrinks with short loops, so it stays at most a thousandth of one: 1e-5 for a
// duration of 1 s, but 1e-6 for 0.001 s.
double BoundaryEps(double duration) { return std::min(kTimeEps, duration * 1e-3); }

float Snap(float v) { return std::round(v); }
Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
Color Snap(Color c) { return c; }

// The turn from a to b the short way, in (-180, 180].
float ShortTurn(float a, float b) {
    // fmod keeps the sign of b - a, hence the two corrections: from 350 to 10 the difference is
    // -340, which becomes a turn of +20.
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}
Vector3 ShortTurn(Vector3 a, Vector3 b) { return {ShortTurn(a.x, b.x), ShortTurn(a.y, b.y), ShortTurn(a.z, b.z)}; }
}  // namespace

// The clock and life cycle shared by the tween kinds; subclasses supply what happens at the start
// (Startup) and at a given progress (Render). A core stands still until something calls
// GotoPosition: the manager for top-level cores, the parent's MoveTo for those in a sequence.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Hot fields first: the step reads these for every running tween.
    // ---- configuration
    double delay = 0;
    double duration = 0;
    // Negative means endless.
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
    // Set on reaching the end, cleared by a restart or by moving back.
    bool complete = false;
    // Nothing sets this back to false, so a killed tween stays dead for every handle to it.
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
    // The delay is counted once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5.
    double FullDuration() const { return Endless() ? kInf : delay + duration * loops; }
    // A tween that never had a target counts as alive; hasTarget tells that apart from a target
    // since destroyed.
    bool TargetAlive() const { return !hasTarget || target.Get() != nullptr; }

    void SetTarget(Object* obj) {
        target = Ref<Object>(obj);
        hasTarget = obj != nullptr;
        // The serials are copied so that KillTweensOf can compare them without following the
        // reference.
        targetSerial = obj ? obj->serial() : 0;
        auto* c = dynamic_cast<Component*>(obj);
        ownerSerial = c ? c->gameObject().serial() : 0;
    }

    double EaseAt(double u) const {
        if (curve) {
            const auto& keys = curve->keys();
            // A curve wins over the ease, and progress is stretched to its last key: with that key
            // at time 2, u = 0.5 reads the curve at 1.
            float span = keys.empty() ? 1.f : keys.back().time;
            return curve->Evaluate(static_cast<float>(span > 0 ? u * span : u));
        }
        return EvaluatePrecise(ease, u);
    }
    // Progress through loop `loop` (u in [0, 1]) as eased value; Yoyo mirrors every second loop.
    double Eased(int loop, double u) const {
        // Loops count from 0, so the second one has index 1, and u = 0.25 there reads as 0.75.
        if (loopType == LoopType::Yoyo && (loop & 1)) u = 1 - u;
        return EaseAt(u);
    }

    // Which loop a time past the delay falls in, and how far through it.
    // Exactly on a boundary reads as the end of the earlier loop.
    void LoopAt(double local, int& loop, double& u) const {
        // There is no length to measure progress in, so the tween sits at the end of its last loop
        // and the division below is avoided.
        if (duration <= 0) {
            loop = Endless() ? 0 : loops - 1;
            u = 1;
            return;
        }
        double eps = BoundaryEps(duration);
        // With duration 2 and 3 loops, local 5 gives loop 2 at u = 0.5, while local 2 gives q = 1
        // with nothing left over and is turned back into loop 0 at u = 1.
        double q = std::floor(local / duration);
        double rem = local - q * duration;
        if (rem < eps && q > 0) {
            q -= 1;
            rem = duration;
        } else if (duration - rem < eps) {
            rem = duration;
        }
        // At or past the total, hold the end of the last loop instead of entering one that does
        // not exist.
        if (!Endless() && q >= loops) {
            q = loops - 1;
            rem = duration;
        }
        // An endless tween could run up a loop number too large for an int, so it is capped at
        // 2e9, which 32 bits hold.
        loop = static_cast<int>(std::min(q, 2e9));
        u = rem >= duration ? 1.0 : rem / duration;
    }
    // Here, unlike in LoopAt, a boundary counts as finished: with duration 2, local 2 is still
    // loop 0 there but gives 1 completed loop here.
    int CompletedLoopsAt(double local) const {
        if (duration <= 0) return Endless() ? 0 : loops;
        int n = static_cast<int>(std::min(std::floor((local + BoundaryEps(duration)) / duration), 2e9));
        return Endless() ? n : std::min(n, loops);
    }

    // Runs once, at the first position past the delay. A restart does not run it again, so the
    // start values stay as first read.
    virtual void Startup() = 0;
    virtual void Render(int loop, double u, bool fire) = 0;
    // Sequences recompute their layout; plain tweens have none.
    virtual void Layout() {}
    virtual bool ApplyFrom(bool /*relative*/) { return false; }
    // After Restart or Rewind put it back at its start.
    virtual void Rewound() {}

    // Moves to a position (seconds from the start, delay included) and applies
    // the values there. Returns true when this call completed the tween.
    bool GotoPosition(double pos, bool fire) {
        if (killed) return false;
        if (!TargetAlive()) {
            Die();
            return false;
        }
        touched = true;
        double full = FullDuration();
        // Written this way round so that a NaN also becomes 0.
        if (!(pos > 0)) pos = 0;
        // Snapped to the exact end, so that the tween completes even when summed frame times fall
        // just short of it.
        if (pos >= full - kTimeEps) pos = full;
        bool wasComplete = complete;
        position = pos;
        if (!started) {
            // Still waiting: touched is set, but no start value has been read, so a move of the
            // target during the delay is still taken into account.
            if (pos + kTimeEps < delay) return false;
            started = true;
            Startup();
            if (fire && onStart) {
                onStart();
                // Checked after each callback but the last: if it killed the tween or moved it
                // elsewhere, pos is out of date and must not be applied over the newer state.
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
        // One step across several boundaries reports a single onStepComplete. The count is updated
        // first, so the callback reads the new one.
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
        // Only the change to complete fires onComplete and returns true; staying at the end
        // returns false. The flag is set first, so the callback sees a completed tween and can
        // restart it.
        complete = pos >= full;
        if (complete && !wasComplete) {
            if (fire && onComplete) onComplete();
            return true;
        }
        return false;
    }

    // Ends at the end values; OnComplete fires. False when it could not (dead, already complete).
    bool CompleteNow(bool withCallbacks) {
        if (killed || complete) return false;
        if (!TargetAlive()) {
            Die();
            return false;
        }
        // An endless tween has no end to go to, so it finishes the loop it is in: with duration 2,
        // no delay and position 5 it goes to 6.
        if (Endless()) {
            int loop;
            double u;
            LoopAt(std::max(0.0, position - delay), loop, u);
            GotoPosition(delay + duration * (loop + 1.0), withCallbacks);
            if (killed) return false;
            // FullDuration is infinite here, so GotoPosition cannot set this.
            complete = true;
            if (onComplete) onComplete();
            return true;
        }
        bool reached = GotoPosition(FullDuration(), withCallbacks);
        if (killed) return false;
        // The move was silent, so onComplete is fired here; with callbacks on, GotoPosition has
        // fired it already and it must not run twice.
        if (reached && !withCallbacks && onComplete) onComplete();
        return reached;
    }

    void RestartNow(bool includeDelay) {
        if (killed) return;
        double pos = includeDelay ? 0 : delay;
        // A started tween is moved at once so that its start values show; one still in its delay
        // only has its clock reset.
        if (started) {
            GotoPosition(pos, false);
        } else {
            position = pos;
        }
        // Cleared after the move, because a tween of zero length completes again at its own start.
        complete = false;
        completedLoops = 0;
        playing = true;
        Rewound();
    }

    // Marks this tween (and what it drives) dead without a word.
    virtual void MarkKilled() {
        killed = true;
        playing = false;
    }
    // The silent death, used when the target is gone: unlike KillNow it skips onKill.
    void Die() { MarkKilled(); }
    void KillNow() {
        if (killed) return;
        MarkKilled();
        if (onKill) onKill();
    }
    // Drops what the tween holds (callbacks may hold handles to it); only when no callback of it runs.
    virtual void Release() {
        onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
        curve.reset();
    }
};

// ---------------------------------------------------------------- value tweens

template <class T>
class ValueCore : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(T)> set;
    // The value asked for; Startup or ApplyFrom settles whether it is an end, an offset or a
    // start.
    T given{};
    T start{}, end{}, change{};
    bool fromSet = false;
    bool fromRelative = false;
    bool rotation = false;  // with rotateMode
    RotateMode rotateMode = RotateMode::Fast;

    void Startup() override {
        // After From both ends are fixed and must not be read again. Otherwise, with start 3 and
        // given 5, end is 5, or 8 when relative.
        if (!fromSet) {
            start = get();
            end = relative ? start + given : given;
        }
        change = end - start;
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, Vector3>) {
            // Relative turns and FastBeyond360 go exactly as far as asked.
            bool rel = fromSet ? fromRelative : relative;
            // Only change is shortened, end stays as asked: from 350 to 10 the value climbs
            // towards 370, then Render writes exactly 10, the same angle.
            if (rotation && rotateMode == RotateMode::Fast && !rel) change = ShortTurn(start, end);
        }
    }

    bool ApplyFrom(bool rel) override {
        if (touched || !TargetAlive()) return false;
        // The current value becomes the end: at 3 with given 5, the tween plays from 5 to 3, or
        // from 8 to 3 when rel.
        end = get();
        start = rel ? end + given : given;
        // From here on Startup leaves start and end alone. The start value is also written at
        // once, so the object does not wait out the delay at its old value.
        fromSet = true;
        fromRelative = rel;
        set(snapping ? Snap(start) : start);
        return true;
    }

    // The value after k whole changes: the start, the end, or beyond (incremental loops).
    T Endpoint(int k) const {
        // Both ends are returned as stored, since start + change may miss end by a rounding step,
        // or by a full circle after a shortened turn.
        if (k == 0) return start;
        if (k == 1) return end;
        return start + change * static_cast<float>(k);
    }

    void Render(int loop, double u, bool) override {
        double e = Eased(loop, u);
        // In incremental loops each loop begins where the one before ended: start 0, end 10, loop
        // 2 at e = 0.5 gives 20 + 5 = 25.
        int k = loopType == LoopType::Incremental ? loop : 0;
        T v;
        // The exact ends take stored values. In between e is not clamped, so an ease that
        // overshoots carries the value past the end.
        if (e == 0)
            v = Endpoint(k);
        else if (e == 1)
            v = Endpoint(k + 1);
        else
            v = Endpoint(k) + change * static_cast<float>(e);
        set(snapping ? Snap(v) : v);
    }

    void Release() override {
        TweenCore::Release();
        // The getter and setter can capture handles too, so they go with the callbacks.
        get = nullptr;
        set = nullptr;
    }
};

// Every sprite under a root, each from its own alpha.
class FadeTreeCore : public TweenCore {
public:
    Ref<GameObject> root;
    float endAlpha = 0;
    struct Part {
        Ref<SpriteRenderer> sprite;
        float start;
    };
    std::vector<Part> parts;

    void Startup() override {
        // The list is taken once, at the start: sprites added under the root later do not fade,
        // and Render skips destroyed ones through their Ref.
        parts.clear();
        if (GameObject* g = root.Get())
            for (SpriteRenderer* s : g->GetComponentsInChildren<SpriteRenderer>(true))
                parts.push_back({Ref<SpriteRenderer>(s), s->color.a});
    }
    void Render(int loop, double u, bool) override {
        // Each sprite leaves from its own alpha: going from 0.8 to 0, it is at 0.4 when e is 0.5.
        // Incremental is not read here, so such loops repeat like Restart.
        double e = Eased(loop, u);
        for (const Part& p : parts)
            if (SpriteRenderer* s = p.sprite.Get())
                s->color.a = e == 0 ? p.start : e == 1 ? endAlpha : p.start + (endAlpha - p.start) * static_cast<float>(e);
    }
};

// Offsets through a row of random points, strongest first, back to zero.
class ShakeCore : public TweenCore {
public:
    Transform* transform = nullptr;  // alive whenever the target is
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    Vector3 origin;
    std::vector<Vector3> points;

    void Startup() override {
        // Render writes origin plus an offset, so moves made elsewhere during the shake are
        // overwritten.
        origin = transform->position();
        // 0.5 s at a vibrato of 10 gives 5 shakes, and with the zero point at each end, 7 points.
        int shakes = std::max(1, static_cast<int>(std::lround(duration * vibrato)));
        float spread = std::clamp(randomness, 0.f, 180.f);
        Random& rng = Random::Global();
        points.assign(1, Vector3{});
        // Angle a spreads the offset over x and y; b drives z independently.
        float a = rng.Range(0.f, 360.f);
        float b = rng.Range(0.f, 360.f);
        for (int i = 0; i < shakes; ++i) {
            if (i > 0) {
                // Roughly the opposite way each time, so it shakes instead of drifting.
                a += 180.f + rng.Range(-spread, spread);
                b += 180.f + rng.Range(-spread, spread);
            }
            // With 5 shakes the factors are 1, 0.8, 0.6, 0.4 and 0.2.
            float f = fadeOut ? static_cast<float>(shakes - i) / shakes : 1.f;
            points.push_back({std::cos(a * kDeg2Rad) * strength.x * f, std::sin(a * kDeg2Rad) * strength.y * f,
                              std::cos(b * kDeg2Rad) * strength.z * f});
        }
        points.push_back(Vector3{});
    }
    void Render(int loop, double u, bool) override {
        double e = Eased(loop, u);
        Vector3 p = origin;
        // At e = 0 and e = 1 the transform goes exactly on origin, so a finished shake leaves no
        // offset behind.
        if (e > 0 && e < 1) {
            // 7 points make 6 stretches: e = 0.25 gives x = 1.5, halfway between points 1 and 2.
            double x = e * static_cast<double>(points.size() - 1);
            size_t i = static_cast<size_t>(x);
            float f = static_cast<float>(x - static_cast<double>(i));
            p = origin + Vector3::Lerp(points[i], points[i + 1], f);
            if (snapping) p = Snap(p);
        }
        transform->SetPosition(p);
    }
};

// A timer: nothing to move, only its callbacks.
class EmptyCore : public TweenCore {
public:
    void Startup() override {}
    void Render(int, double, bool) override {}
};

// ---------------------------------------------------------------- sequences

class SequenceCore : public TweenCore {
public:
    enum class OpKind { Append, Join, Insert, Prepend, Interval, PrependInterval, Callback, InsertCallback, PrependCallback };
    // One building call as it was made. The list is kept so that Layout can work out all times
    // again when a child's delay or loops change.
    struct Op {
        OpKind kind;
        double time;
        std::shared_ptr<TweenCore> child;
        std::function<void()> fn;
    };
    // One op placed on the timeline, with either child or fn set. Intervals make no item; they
    // only move times.
    struct Item {
        double start;
        std::shared_ptr<TweenCore> child;  // or a callback
        std::function<void()> fn;
    };
    std::vector<Op> ops;
    std::vector<Item> items;
    double seqTime = 0;  // the playhead inside one loop, after the ease
    int lastLoop = 0;
    // False until the first pass after the start or a rewind, which has to include callbacks at
    // time 0.
    bool rendered = false;

    static double Length(TweenCore& c) {
        // A nested sequence is laid out first, so that its length is up to date before it is used.
        c.Layout();
        // An infinite length would put whatever follows out of reach, so the child itself is
        // changed to one loop.
        if (c.Endless()) {
            Log::Warning("Tween: an endless tween inside a sequence plays one loop");
            c.loops = 1;
        }
        return c.FullDuration();
    }

    void Layout() override {
        items.clear();
        // dur is the end so far, where an Append goes; lastStart is where a Join goes. Append 1 s,
        // Append 2 s, Join 3 s places them at 0, 1 and 1, with the end at 4.
        double dur = 0;
        double lastStart = 0;
        auto shift = [this, &dur, &lastStart](double by) {
            for (Item& it : items) it.start += by;
            dur += by;
            lastStart += by;
        };
        for (Op& op : ops) {
            switch (op.kind) {
                case OpKind::Append: {
                    double len = Length(*op.child);
                    items.push_back({dur, op.child, nullptr});
                    lastStart = dur;
                    dur += len;
                    break;
                }
                case OpKind::Join:
                    items.push_back({lastStart, op.child, nullptr});
                    dur = std::max(dur, lastStart + Length(*op.child));
                    break;
                case OpKind::Insert:
                    items.push_back({op.time, op.child, nullptr});
                    // A later Join starts together with the inserted tween.
                    lastStart = op.time;
                    dur = std::max(dur, op.time + Length(*op.child));
                    break;
                case OpKind::Prepend: {
                    // What is placed so far moves later by the child's whole length, its delay and
                    // loops included, which frees the front for it.
                    shift(Length(*op.child));
                    items.insert(items.begin(), Item{0, op.child, nullptr});
                    lastStart = 0;
                    break;
                }
                // lastStart stays, so a Join after an interval still starts with the tween before
                // the interval.
                case OpKind::Interval: dur += op.time; break;
                case OpKind::PrependInterval: shift(op.time); break;
                case OpKind::Callback: items.push_back({dur, nullptr, op.fn}); break;
                case OpKind::InsertCallback:
                    items.push_back({op.time, nullptr, op.fn});
                    dur = std::max(dur, op.time);
                    break;
                // Goes in front without shifting anything; the stable sort keeps it ahead of other
                // items at 0.
                case OpKind::PrependCallback: items.insert(items.begin(), Item{0, nullptr, op.fn}); break;
            }
        }
        // Time order, so one long step still fires callbacks in order; ties keep the build order.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
        duration = dur;
    }

    // A change of delay or loops inside a nested sequence lays out only its direct parent; the
    // outer levels catch up here.
    void Startup() override { Layout(); }
    void Rewound() override {
        // The children are back at their starts; the next pass begins afresh (callbacks at 0 fire again).
        rendered = false;
        seqTime = 0;
        lastLoop = 0;
    }

    // Moves the playhead from one in-loop time to another: children forward
    // in order, backward in reverse order, so the latest one wins on a shared target.
    // Times within kTimeEps of a callback or a start count as on it, as float frame deltas fall a hair short.
    void MoveTo(double from, double to, bool fire, bool inclusiveStart) {
        constexpr double eps = kTimeEps;
        bool forward = to >= from;
        size_t n = items.size();
        for (size_t k = 0; k < n; ++k) {
            Item& it = items[forward ? k : n - 1 - k];
            if (it.fn) {
                // Silent moves, such as the rewind between loops, run no callbacks.
                if (!fire) continue;
                double c = it.start;
                // The side moved from is left out: going 1.9 to 2 fires a callback at 2, and going
                // on from 2 to 2.1 does not repeat it. inclusiveStart is for the opening of a
                // pass, where a callback at 0 would otherwise be missed.
                bool hit = forward ? ((c > from + eps && c <= to + eps) || (inclusiveStart && std::fabs(c - from) <= eps))
                                   : (c >= to - eps && c < from - eps);
                if (hit) {
                    it.fn();
                    if (killed) return;
                }
                continue;
            }
            TweenCore* c = it.child.get();
            // A child that has died, say with its target, is passed over, and the rest of the
            // sequence plays on.
            if (c->killed) continue;
            // The child's own clock, its delay included, held at 0 before its start and at its
            // full length afterwards.
            double local = std::clamp(to - it.start, 0.0, c->FullDuration());
            if (!c->touched) {
                // An untouched child is left alone until the playhead reaches it, so it reads its
                // start value only after earlier children have moved the target.
                if (to + eps < it.start) continue;  // not reached yet
            } else if (c->position == local) {
                // Already there. This also keeps a finished child from writing over a later one on
                // the same target.
                continue;
            }
            // The result is not used: a completed child is not auto-killed, since a later loop
            // plays it again.
            c->GotoPosition(local, fire);
            if (killed) return;
        }
    }

    void Render(int loop, double u, bool fire) override {
        double d = duration;
        double to = 0;
        if (d > 0) {
            // An ease that overshoots must not take the playhead outside the timeline.
            double e = std::clamp(Eased(loop, u), 0.0, 1.0);
            to = e >= 1 ? d : e * d;
        }
        if (!rendered) {
            // There is no earlier playhead yet, so the pass runs from 0 and takes in what sits
            // exactly there.
            rendered = true;
            MoveTo(0, to, fire, true);
        } else if (loop == lastLoop) {
            MoveTo(seqTime, to, fire, false);
        } else if (loopType == LoopType::Yoyo) {
            // Through the turn between the two loops.
            bool odd = lastLoop & 1;
            // Even loops play forward and turn at d, odd ones backward and turn at 0; moving to an
            // earlier loop swaps the two. With d = 2 and a linear ease, a step from 1.5 in loop 0
            // to u = 0.25 in loop 1 goes 1.5, 2, 1.5.
            double turn = loop > lastLoop ? (odd ? 0 : d) : (odd ? d : 0);
            MoveTo(seqTime, turn, fire, false);
            if (!killed) MoveTo(turn, to, fire, false);
        } else if (loop > lastLoop) {
            // Finish the loop, rewind silently, play the new one from its start.
            MoveTo(seqTime, d, fire, false);
            // Going back takes the children in reverse, so on a shared target the earliest start
            // value is the one left. Incremental loops come this way too and do not add up for a
            // sequence.
            if (!killed) MoveTo(d, 0, false, false);
            if (!killed) MoveTo(0, to, fire, true);
        } else {
            // A jump back to an earlier loop goes straight to the new time, without passing
            // through the ends.
            MoveTo(seqTime, to, fire, false);
        }
        seqTime = to;
        lastLoop = loop;
    }

    void MarkKilled() override {
        // Adopted children die with their sequence, and their own onKill does not fire.
        TweenCore::MarkKilled();
        for (Op& op : ops)
            if (op.child) op.child->MarkKilled();
    }
    void Release() override {
        TweenCore::Release();
        for (Op& op : ops)
            if (op.child) {
                // The manager's list does not keep adopted children, so they are released from
                // here.
                op.child->MarkKilled();
                op.child->Release();
            }
        ops.clear();
        items.clear();
    }

    bool CanBuild() const {
        // touched is set by the first GotoPosition, even during the delay, so building ends with
        // the first step.
        if (touched || killed) {
            Log::Error("Sequence: add to a sequence only before it plays");
            return false;
        }
        return true;
    }
    bool Adopt(const std::shared_ptr<TweenCore>& c) {
        if (!c) return false;
        if (c.get() == this || c->parent || c->touched || c->killed) {
            Log::Error("Sequence: only a fresh tween of no other sequence can be added");
            return false;
        }
        // Adding an ancestor would close a ring that Layout and MarkKilled would follow without
        // end: with B inside A, adding A to B stops here.
        for (TweenCore* p = parent; p; p = p->parent)
            if (p == c.get()) {
                Log::Error("Sequence: a sequence cannot contain itself");
                return false;
            }
        c->parent = this;
        return true;
    }
    void AddOp(Op op) {
        ops.push_back(std::move(op));
        // Laid out after each op, so Duration can be asked while still building.
        Layout();
    }
};

}  // namespace detail

using detail::TweenCore;

namespace {

TweenManager* Manager() {
    World* w = World::Current();
    if (!w) {
        Log::Error("Tween: no world");
        return nullptr;
    }
    return &w->Service<TweenManager>();
}

// Control calls act on top-level tweens only.
TweenCore* Controllable(const std::shared_ptr<TweenCore>& c) {
    if (!c || c->killed) return nullptr;
    // A dead target is dealt with here rather than at the next step, so that no control call goes
    // on to run a setter on it.
    if (!c->TargetAlive()) {
        c->Die();
        return nullptr;
    }
    if (c->parent) {
        Log::Warning("Tween: a tween inside a sequence is controlled through the sequence");
        return nullptr;
    }
    return c.get();
}

// Puts autoKill into effect after a call that completed the tween. Children are left to their
// sequence.
void AfterCompletion(TweenCore& c) {
    // A callback may have restarted it; only a tween still at its end goes.
    if (c.complete && c.autoKill && !c.parent) c.KillNow();
}

template <class T>
Tween Register(std::shared_ptr<T> core, float duration, Object* target) {
    TweenManager* m = Manager();
    if (!m) return Tween{};
    // A negative duration becomes 0, and such a tween completes on the first step past its delay.
    core->duration = std::max(0.f, duration);
    // Overwrites any ease set earlier, so callers that need Linear set it after Register.
    core->ease = m->defaultEase;
    if (target) core->SetTarget(target);
    m->Add(core);
    return Tween(std::move(core));
}

template <class T>
Tween Value(Object* target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    auto c = std::make_shared<detail::ValueCore<T>>();
    c->get = std::move(get);
    c->set = std::move(set);
    // Kept as asked rather than stored as the end, because SetRelative and From can still change
    // its meaning.
    c->given = end;
    return Register(std::move(c), duration, target);
}

template <class T>
bool Missing(const tween::Arg<T>& a, const char* what) {
    if (a.ptr) return false;
    Log::Error(std::string("Tween: ") + what + " of a null target");
    return true;
}

Tween MoveAxis(Transform* t, int axis, bool local, float to, float duration, bool snapping) {
    Tween tw = Value<float>(
        t,
        [t, axis, local] {
            Vector3 p = local ? t->localPosition() : t->position();
            return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
        },
        [t, axis, local](float v) {
            // The whole vector is read again for each write, so tweens on different axes of one
            // transform can run together.
            Vector3 p = local ? t->localPosition() : t->position();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
            if (local)
                t->SetLocalPosition(p);
            else
                t->SetPosition(p);
        },
        to, duration);
    return tw.SetSnapping(snapping);
}

Tween ScaleAxis(Transform* t, int axis, float to, float duration) {
    return Value<float>(
        t, [t, axis] { return axis == 0 ? t->localScale().x : t->localScale().y; },
        [t, axis](float v) {
            Vector3 s = t->localScale();
            (axis == 0 ? s.x : s.y) = v;
            t->SetLocalScale(s);
        },
        to, duration);
}

template <class T>
Tween RotateImpl(Transform* t, T to, float duration, RotateMode mode, bool local) {
    auto c = std::make_shared<detail::ValueCore<T>>();
    // Lets Startup take the short way round in Fast mode.
    c->rotation = true;
    c->rotateMode = mode;
    c->given = to;
    if constexpr (std::is_same_v<T, float>) {
        c->get = [t, local] { return (local ? t->localEulerAngles() : t->eulerAngles()).z; };
        c->set = [t, local](float z) {
            // x and y are read afresh at each write; this tween drives only z.
            Vector3 e = local ? t->localEulerAngles() : t->eulerAngles();
            e.z = z;
            if (local)
                t->SetLocalEulerAngles(e);
            else
                t->SetEulerAngles(e);
        };
    } else {
        c->get = [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); };
        c->set = [t, local](Vector3 e) {
            if (local)
                t->SetLocalEulerAngles(e);
            else
                t->SetEulerAngles(e);
        };
    }
    return Register(std::move(c), duration, t);
}

Tween ShakeImpl(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                bool fadeOut) {
    auto c = std::make_shared<detail::ShakeCore>();
    c->transform = t;
    c->strength = strength;
    c->vibrato = std::max(1, vibrato);
    c->randomness = randomness;
    c->fadeOut = fadeOut;
    c->snapping = snapping;
    Tween tw = Register(std::move(c), duration, t);
    // Register has just set the default ease; linear progress spaces the shakes evenly in time. c
    // has been moved from, so the core is reached through the handle.
    if (tw) tw.core()->ease = Ease::Linear;
    return tw;
}

}  // namespace

// ---------------------------------------------------------------- awaiting

bool TweenAwaiter::await_ready() const { return !core || core->killed || core->complete; }

void TweenAwaiter::await_suspend(Routine::Handle h) {
    std::shared_ptr<TweenCore> c = core;
    // A kill ends the wait as completion does, so the routine is not left hanging; a paused tween
    // keeps it waiting. The captured pointer keeps the core alive for the test.
    detail::WaitAwaiter w = WaitUntil([c] { return c->killed || c->complete; });
    w.await_suspend(h);
}

// ---------------------------------------------------------------- handles

void TweenHandle::Play() {
    // Only lifts the pause: a completed tween stays at its end, because Step skips it.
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
    if (TweenCore* c = Controllable(core_)) {
        c->RestartNow(true);
        // RestartNow sets playing, so the pause has to come after it.
        c->playing = false;
    }
}

void TweenHandle::Goto(float seconds, bool andPlay) {
    TweenCore* c = Controllable(core_);
    if (!c) return;
    auto keep = core_;  // a callback may drop the last other handle
    // seconds counts from the end of the delay. The move is silent except for onComplete, which is
    // fired below.
    bool reached = c->GotoPosition(c->delay + std::max(0.f, seconds), false);
    if (c->killed) return;
    // Set before onComplete, so a callback that plays or pauses the tween has the last word.
    c->playing = andPlay;
    if (reached) {
        if (c->onComplete) c->onComplete();
        AfterCompletion(*c);
    }
}

void TweenHandle::Complete(bool withCallbacks) {
    TweenCore* c = Controllable(core_);
    if (!c) return;
    auto keep = core_;
    if (c->CompleteNow(withCallbacks)) AfterCompletion(*c);
}

void TweenHandle::Kill(bool complete) {
    TweenCore* c = Controllable(core_);
    if (!c) return;
    auto keep = core_;
    // This still fires onComplete. KillNow then fires onKill, or does nothing if that callback has
    // already killed the tween.
    if (complete) c->CompleteNow(false);
    c->KillNow();
}

// A tween whose target is gone is dead already, even before its next step notices.
bool TweenHandle::IsActive() const { return core_ && !core_->killed && core_->TargetAlive(); }
bool TweenHandle::IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
bool TweenHandle::IsComplete() const { return core_ && core_->complete; }
bool TweenHandle::IsInSequence() const { return core_ && core_->parent; }

float TweenHandle::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    double local = std::max(0.0, core_->position - core_->delay);
    if (includeLoops) return static_cast<float>(local);
    int loop;
    double u;
    // With duration 2 and 5 s past the delay, the answer is 5 with loops and 1 without, as the
    // third loop is half done.
    core_->LoopAt(local, loop, u);
    return static_cast<float>(u * core_->duration);
}

float TweenHandle::Duration(bool includeLoops) const {
    if (!core_) return 0;
    if (!includeLoops) return static_cast<float>(core_->duration);
    return core_->Endless() ? std::numeric_limits<float>::infinity()
                            : static_cast<float>(core_->duration * core_->loops);
}

float TweenHandle::Delay() const { return core_ ? static_cast<float>(core_->delay) : 0.f; }
int TweenHandle::Loops() const { return core_ ? core_->loops : 0; }
int TweenHandle::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }

const std::string& TweenHandle::Id() const {
    // The function returns a reference, so an empty handle needs a string that outlives the call.
    static const std::string kNone;
    return core_ ? core_->id : kNone;
}

void TweenHandle::SetEaseImpl(Ease ease) {
    if (!IsActive()) return;
    core_->ease = ease;
    // EaseAt prefers a curve, so one left in place would hide the new ease.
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
    // The child's length has changed, so the parent's timeline is laid out again, as long as the
    // parent has not been stepped.
    if (core_->parent && !core_->parent->touched) core_->parent->Layout();
}

void TweenHandle::SetLoopsImpl(int loops, LoopType type) {
    if (!IsActive()) return;
    // 0 becomes 1 and anything below -1 becomes -1, the endless mark; inside a sequence Length
    // cuts that to one loop.
    core_->loops = loops == 0 ? 1 : std::max(loops, -1);
    core_->loopType = type;
    if (core_->parent && !core_->parent->touched) core_->parent->Layout();
}

void TweenHandle::SetIdImpl(std::string id) {
    if (IsActive()) core_->id = std::move(id);
}

void TweenHandle::SetTargetImpl(Object* target) {
    // Changes whose death ends the tween and which object KillTweensOf matches; a value tween's
    // getter and setter keep the object they were made with.
    if (IsActive()) core_->SetTarget(target);
}

void TweenHandle::SetRelativeImpl(bool relative) {
    if (!IsActive()) return;
    if (core_->started) Log::Warning("Tween: SetRelative after the start has no effect");
    core_->relative = relative;
}

void TweenHandle::SetUpdateImpl(bool unscaled) {
    // Step reads this for top-level tweens only, so children follow the clock of their outermost
    // sequence.
    if (IsActive()) core_->unscaled = unscaled;
}

void TweenHandle::SetAutoKillImpl(bool autoKill) {
    if (IsActive()) core_->autoKill = autoKill;
}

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

Tween& Tween::From(bool relative) {
    if (IsActive() && !core_->ApplyFrom(relative))
        Log::Error("Tween: From works only on a value tween before it starts, with its target alive");
    return *this;
}

Tween& Tween::SetSnapping(bool snapping) {
    if (IsActive()) core_->snapping = snapping;
    return *this;
}

// ---------------------------------------------------------------- sequence building

namespace {
detail::SequenceCore* Buildable(const std::shared_ptr<TweenCore>& c) {
    if (!c) return nullptr;
    // Null for an empty handle, a plain tween or a sequence that can no longer be built; the
    // building calls then change nothing.
    auto* s = dynamic_cast<detail::SequenceCore*>(c.get());
    return s && s->CanBuild() ? s : nullptr;
}
using OpKind = detail::SequenceCore::OpKind;
}  // namespace

Sequence& Sequence::Append(const TweenHandle& t) {
    // Buildable comes first: Adopt marks the child as owned, which must not happen for a sequence
    // that then refuses it. The other calls that take a tween keep this order.
    if (auto* s = Buildable(core_); s && s->Adopt(t.core())) s->AddOp({OpKind::Append, 0, t.core(), nullptr});
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& t) {
    if (auto* s = Buildable(core_); s && s->Adopt(t.core())) s->AddOp({OpKind::Join, 0, t.core(), nullptr});
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const TweenHandle& t) {
    if (auto* s = Buildable(core_); s && s->Adopt(t.core()))
        s->AddOp({OpKind::Insert, std::max(0.f, atSeconds), t.core(), nullptr});
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& t) {
    if (auto* s = Buildable(core_); s && s->Adopt(t.core())) s->AddOp({OpKind::Prepend, 0, t.core(), nullptr});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Buildable(core_)) s->AddOp({OpKind::Interval, std::max(0.f, seconds), nullptr, nullptr});
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* s = Buildable(core_)) s->AddOp({OpKind::PrependInterval, std::max(0.f, seconds), nullptr, nullptr});
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // An empty function is dropped, because MoveTo tells callbacks from children by whether fn is
    // set and would go on to use a null child.
    if (auto* s = Buildable(core_); s && fn) s->AddOp({OpKind::Callback, 0, nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (auto* s = Buildable(core_); s && fn)
        s->AddOp({OpKind::InsertCallback, std::max(0.f, atSeconds), nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    if (auto* s = Buildable(core_); s && fn) s->AddOp({OpKind::PrependCallback, 0, nullptr, std::move(fn)});
    return *this;
}

// ---------------------------------------------------------------- the manager

TweenManager::TweenManager(World& world) : world_(world) {
    hook_ = world_.AddHook(FrameHook::Tweens, [this] { Step(); });
    cores_.reserve(256);
}

TweenManager::~TweenManager() {
    world_.RemoveHook(hook_);
    // The world is going: its objects are gone already, so nobody hears of this.
    for (auto& c : cores_) {
        // Handles can outlive the manager, so the cores are marked dead and not just dropped.
        c->MarkKilled();
        c->Release();
    }
}

void TweenManager::Add(std::shared_ptr<TweenCore> core) { cores_.push_back(std::move(core)); }

void TweenManager::Step() {
    // A callback that reaches Step again must not advance the tweens twice or erase from the list
    // being walked.
    if (stepping_) return;
    stepping_ = true;
    const TimeState& t = world_.time();
    const double scaled = t.deltaTime;
    const double unscaled = t.unscaledDeltaTime;
    // Tweens made by the callbacks below wait for the next frame.
    const size_t n = cores_.size();
    for (size_t i = 0; i < n; ++i) {
        // Callbacks may add tweens and make the vector reallocate, so the loop goes by index. The
        // core itself stays put, since the list is pruned only after the loop.
        TweenCore* c = cores_[i].get();
        if (c->killed || c->parent) continue;
        if (!c->playing || c->complete) {
            if (!c->TargetAlive()) c->Die();  // idle ones go with their target too
            continue;
        }
        if (c->GotoPosition(c->position + (c->unscaled ? unscaled : scaled), true)) AfterCompletion(*c);
    }
    // Dead and adopted tweens leave the list; callbacks of the dead ones are dropped now that none runs.
    std::erase_if(cores_, [](const std::shared_ptr<TweenCore>& c) {
        // An adopted core lives on in the ops of its sequence.
        if (c->parent) return true;
        if (!c->killed) return false;
        c->Release();
        return true;
    });
    stepping_ = false;
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
    // Tweens made by completion callbacks are not among those asked for.
    const size_t n = cores_.size();
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        // A copy rather than a reference, since callbacks can grow the vector.
        std::shared_ptr<TweenCore> c = cores_[i];
        // Tweens inside a sequence are passed over even when they match; they end with their
        // sequence.
        if (c->killed || c->parent || !pred(*c)) continue;
        if (!c->TargetAlive()) {
            // Gone with its target: neither completed nor counted.
            c->Die();
            continue;
        }
        if (complete) c->CompleteNow(false);
        c->KillNow();
        // The core stays in the list, marked, until a Step erases it.
        ++count;
    }
    return count;
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    uint64_t serial = target.serial();
    // A GameObject also matches the tweens on its components, through ownerSerial; a component
    // matches just its own.
    bool isObject = dynamic_cast<const GameObject*>(&target) != nullptr;
    return KillWhere(
        [serial, isObject](const TweenCore& c) {
            return c.hasTarget && (c.targetSerial == serial || (isObject && c.ownerSerial == serial));
        },
        complete);
}

int TweenManager::KillById(std::string_view id, bool complete) {
    return KillWhere([id](const TweenCore& c) { return c.id == id; }, complete);
}

int TweenManager::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(const Object& target) const {
    // Paused and completed tweens count as long as they are not killed; those inside a sequence do
    // not.
    uint64_t serial = target.serial();
    bool isObject = dynamic_cast<const GameObject*>(&target) != nullptr;
    for (const auto& c : cores_)
        if (!c->killed && !c->parent && c->hasTarget && c->TargetAlive() &&
            (c->targetSerial == serial || (isObject && c->ownerSerial == serial)))
            return true;
    return false;
}

int TweenManager::ActiveCount() const {
    // Targets are not checked here, unlike in IsTweening, so a tween whose target has just died
    // counts until something marks it.
    int n = 0;
    for (const auto& c : cores_)
        if (!c->killed && !c->parent) ++n;
    return n;
}

// ---------------------------------------------------------------- factories

namespace tween {

Tween Move(Arg<Transform> t, Vector3 to, float duration, bool snapping) {
    // A null target logs an error and gives an empty handle, as in the factories below. The getter
    // is not called here but in Startup, after the delay.
    if (Missing(t, "Move")) return {};
    Transform* tr = t.ptr;
    return Value<Vector3>(
               tr, [tr] { return tr->position(); }, [tr](Vector3 v) { tr->SetPosition(v); }, to, duration)
        .SetSnapping(snapping);
}

Tween MoveX(Arg<Transform> t, float to, float duration, bool snapping) {
    return Missing(t, "MoveX") ? Tween{} : MoveAxis(t.ptr, 0, false, to, duration, snapping);
}
Tween MoveY(Arg<Transform> t, float to, float duration, bool snapping) {
    return Missing(t, "MoveY") ? Tween{} : MoveAxis(t.ptr, 1, false, to, duration, snapping);
}
Tween MoveZ(Arg<Transform> t, float to, float duration, bool snapping) {
    return Missing(t, "MoveZ") ? Tween{} : MoveAxis(t.ptr, 2, false, to, duration, snapping);
}

Tween LocalMove(Arg<Transform> t, Vector3 to, float duration, bool snapping) {
    if (Missing(t, "LocalMove")) return {};
    Transform* tr = t.ptr;
    return Value<Vector3>(
               tr, [tr] { return tr->localPosition(); }, [tr](Vector3 v) { tr->SetLocalPosition(v); }, to, duration)
        .SetSnapping(snapping);
}

Tween LocalMoveX(Arg<Transform> t, float to, float duration, bool snapping) {
    return Missing(t, "LocalMoveX") ? Tween{} : MoveAxis(t.ptr, 0, true, to, duration, snapping);
}
Tween LocalMoveY(Arg<Transform> t, float to, float duration, bool snapping) {
    return Missing(t, "LocalMoveY") ? Tween{} : MoveAxis(t.ptr, 1, true, to, duration, snapping);
}
Tween LocalMoveZ(Arg<Transform> t, float to, float duration, bool snapping) {
    return Missing(t, "LocalMoveZ") ? Tween{} : MoveAxis(t.ptr, 2, true, to, duration, snapping);
}

Tween Scale(Arg<Transform> t, Vector3 to, float duration) {
    if (Missing(t, "Scale")) return {};
    Transform* tr = t.ptr;
    return Value<Vector3>(
        tr, [tr] { return tr->localScale(); }, [tr](Vector3 v) { tr->SetLocalScale(v); }, to, duration);
}

Tween Scale(Arg<Transform> t, float uniform, float duration) { return Scale(t, Vector3{uniform, uniform, uniform}, duration); }

Tween ScaleX(Arg<Transform> t, float to, float duration) {
    return Missing(t, "ScaleX") ? Tween{} : ScaleAxis(t.ptr, 0, to, duration);
}
Tween ScaleY(Arg<Transform> t, float to, float duration) {
    return Missing(t, "ScaleY") ? Tween{} : ScaleAxis(t.ptr, 1, to, duration);
}

Tween Rotate(Arg<Transform> t, float z, float duration, RotateMode mode) {
    return Missing(t, "Rotate") ? Tween{} : RotateImpl<float>(t.ptr, z, duration, mode, false);
}
Tween Rotate(Arg<Transform> t, Vector3 euler, float duration, RotateMode mode) {
    return Missing(t, "Rotate") ? Tween{} : RotateImpl<Vector3>(t.ptr, euler, duration, mode, false);
}
Tween LocalRotate(Arg<Transform> t, float z, float duration, RotateMode mode) {
    return Missing(t, "LocalRotate") ? Tween{} : RotateImpl<float>(t.ptr, z, duration, mode, true);
}
Tween LocalRotate(Arg<Transform> t, Vector3 euler, float duration, RotateMode mode) {
    return Missing(t, "LocalRotate") ? Tween{} : RotateImpl<Vector3>(t.ptr, euler, duration, mode, true);
}

Tween AnchorPos(Arg<RectTransform> rt, Vector2 to, float duration, bool snapping) {
    if (Missing(rt, "AnchorPos")) return {};
    RectTransform* r = rt.ptr;
    return Value<Vector2>(
               r, [r] { return r->anchoredPosition; }, [r](Vector2 v) { r->anchoredPosition = v; }, to, duration)
        .SetSnapping(snapping);
}

Tween AnchorPosX(Arg<RectTransform> rt, float to, float duration, bool snapping) {
    if (Missing(rt, "AnchorPosX")) return {};
    RectTransform* r = rt.ptr;
    return Value<float>(
               r, [r] { return r->anchoredPosition.x; }, [r](float v) { r->anchoredPosition.x = v; }, to, duration)
        .SetSnapping(snapping);
}

Tween AnchorPosY(Arg<RectTransform> rt, float to, float duration, bool snapping) {
    if (Missing(rt, "AnchorPosY")) return {};
    RectTransform* r = rt.ptr;
    return Value<float>(
               r, [r] { return r->anchoredPosition.y; }, [r](float v) { r->anchoredPosition.y = v; }, to, duration)
        .SetSnapping(snapping);
}

Tween SizeDelta(Arg<RectTransform> rt, Vector2 to, float duration, bool snapping) {
    if (Missing(rt, "SizeDelta")) return {};
    RectTransform* r = rt.ptr;
    return Value<Vector2>(
               r, [r] { return r->sizeDelta; }, [r](Vector2 v) { r->sizeDelta = v; }, to, duration)
        .SetSnapping(snapping);
}

Tween Fade(Arg<SpriteRenderer> s, float alpha, float duration) {
    if (Missing(s, "Fade")) return {};
    // Writes alpha alone, so the other channels can be changed meanwhile.
    SpriteRenderer* r = s.ptr;
    return Value<float>(
        r, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, alpha, duration);
}

Tween Fade(Arg<Graphic> g, float alpha, float duration) {
    if (Missing(g, "Fade")) return {};
    Graphic* i = g.ptr;
    return Value<float>(
        i, [i] { return i->color.a; }, [i](float a) { i->color.a = a; }, alpha, duration);
}

Tween Fade(Arg<CanvasGroup> g, float alpha, float duration) {
    if (Missing(g, "Fade")) return {};
    CanvasGroup* cg = g.ptr;
    return Value<float>(
        cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, alpha, duration);
}

Tween FadeTree(Arg<GameObject> root, float alpha, float duration) {
    if (Missing(root, "FadeTree")) return {};
    auto c = std::make_shared<detail::FadeTreeCore>();
    c->root = Ref<GameObject>(root.ptr);
    c->endAlpha = alpha;
    // With the root as target, the fade ends when the root is destroyed, and KillTweensOf finds it
    // by the root but not by one of the faded sprites.
    return Register(std::move(c), duration, root.ptr);
}

Tween Tint(Arg<SpriteRenderer> s, Color to, float duration) {
    if (Missing(s, "Tint")) return {};
    // Writes alpha as well, so a Fade on the same sprite overlaps with it; of two top-level tweens
    // the one added later writes last in a step.
    SpriteRenderer* r = s.ptr;
    return Value<Color>(
        r, [r] { return r->color; }, [r](Color c) { r->color = c; }, to, duration);
}

Tween Tint(Arg<Graphic> g, Color to, float duration) {
    if (Missing(g, "Tint")) return {};
    Graphic* i = g.ptr;
    return Value<Color>(
        i, [i] { return i->color; }, [i](Color c) { i->color = c; }, to, duration);
}

Tween Shake(Arg<Transform> t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
    if (Missing(t, "Shake")) return {};
    return ShakeImpl(t.ptr, duration, strength, vibrato, randomness, snapping, fadeOut);
}

Tween Shake(Arg<Transform> t, float duration, float strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
    if (Missing(t, "Shake")) return {};
    // A single strength shakes x and y and leaves z still.
    return ShakeImpl(t.ptr, duration, {strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}

namespace detail_values {
// Without a target no object's death ends the tween, and KillTweensOf does not find it unless
// SetTarget names one later. The other overloads behave the same.
Tween Make(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Value<float>(nullptr, std::move(get), std::move(set), end, duration);
}
Tween Make(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    return Value<Vector2>(nullptr, std::move(get), std::move(set), end, duration);
}
Tween Make(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    return Value<Vector3>(nullptr, std::move(get), std::move(set), end, duration);
}
Tween Make(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return Value<Color>(nullptr, std::move(get), std::move(set), end, duration);
}
}  // namespace detail_values

Tween Float(float from, float to, float duration, std::function<void(float)> fn) {
    auto c = std::make_shared<detail::ValueCore<float>>();
    c->set = std::move(fn);
    c->get = [] { return 0.f; };
    // Startup takes these as they are, so SetRelative changes nothing here.
    c->start = from;
    c->end = to;
    c->fromSet = true;  // both ends known; nothing to read
    Tween t = Register(std::move(c), duration, nullptr);
    if (t) t.core()->ease = Ease::Linear;
    return t;
}

Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
    // A tween of zero length whose delay is the wait: it completes when its position reaches the
    // delay. With delay 0, fn still waits for a step of the manager and is not called from here.
    Tween t = Register(std::make_shared<detail::EmptyCore>(), 0, nullptr);
    if (!t) return t;
    t.core()->ease = Ease::Linear;
    return t.SetDelay(delay).SetUpdate(unscaled).OnComplete(std::move(fn));
}

Sequence NewSequence() {
    TweenManager* m = Manager();
    if (!m) return {};
    auto c = std::make_shared<detail::SequenceCore>();
    // Any other ease would bend the playhead, and with it the timing of the children.
    c->ease = Ease::Linear;
    // Parts have to be added before the manager's next Step: that sets touched, and a sequence
    // still empty has length 0 and completes at once.
    m->Add(c);
    return Sequence(std::move(c));
}

int KillTweensOf(Arg<const Object> target, bool complete) {
    // A null target means nothing to kill and gives 0, without the error the factories log.
    TweenManager* m = target.ptr ? Manager() : nullptr;
    return m ? m->KillTweensOf(*target.ptr, complete) : 0;
}

int Kill(std::string_view id, bool complete) {
    TweenManager* m = Manager();
    return m ? m->KillById(id, complete) : 0;
}

int KillAll(bool complete) {
    TweenManager* m = Manager();
    return m ? m->KillAll(complete) : 0;
}

bool IsTweening(Arg<const Object> target) {
    TweenManager* m = target.ptr ? Manager() : nullptr;
    return m && m->IsTweening(*target.ptr);
}

int ActiveCount() {
    TweenManager* m = Manager();
    return m ? m->ActiveCount() : 0;
}

void SetDefaultEase(Ease ease) {
    // Read in Register, so tweens made earlier keep their ease, and the kinds that set Linear
    // themselves are not affected.
    if (TweenManager* m = Manager()) m->defaultEase = ease;
}

}  // namespace tween
}  // namespace engine
