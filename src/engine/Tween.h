#pragma once
// Tweens: a value moves from where it is to a target over time, stepped by
// the frame loop (the world's tween phase: after routines, before late updates).
//
//   tween::Move(piece, cellPos, 0.15f).SetEase(Ease::OutQuad).OnComplete([] { ... });
//   auto seq = tween::NewSequence();
//   seq.Append(tween::Scale(t, 1.3f, 0.3f)).Append(tween::Fade(*sprite, 0, 0.2f)).SetLoops(2, LoopType::Yoyo);
//   co_await seq;                                  // in a routine: resumes once it completed or was killed
//
// Timing rules game code can count on:
// - A tween advances in every tween phase after the moment it was made: made
//   during OnUpdate of frame F, it gets frame F's delta in F's tween phase;
//   made later in F (late update, a tween callback, drawing) it starts in F+1.
// - Time is the frame's scaled delta, or the unscaled one after SetUpdate(true).
//   Elapsed time accumulates the deltas in double precision; the value is
//   start + (end - start) * ease(elapsed / duration), and lands exactly on the
//   end value (or the start value) where the eased progress is 1 (or 0).
// - Start values are read when the tween starts (its first step past the
//   delay), so a tween appended to a sequence starts from wherever the
//   previous one left the target. From() is the exception: it applies the
//   given start value at once.
// - Duration 0 is allowed: the end value applies on the next tween step and
//   OnComplete fires once, then.
// - The ease defaults to OutQuad for tweens (SetDefaultEase changes it per
//   world), Linear for sequences, shakes and plain timers.
// - Loops: n = -1 is endless. Yoyo plays every second loop backwards (the
//   ease mirrored), so an even count ends on the start value, an odd count on
//   the end value. Restart jumps back; Incremental adds the change each loop
//   (a sequence treats Incremental as Restart).
// - A tween is killed when it completes, unless SetAutoKill(false) keeps it
//   (completed, idle) for Restart or Rewind.
// - Targets are held through Ref: when the target object is destroyed, or a
//   pooled target is despawned and reused, the tween is killed silently on
//   its next step: no OnComplete, no OnKill. A tween whose target is merely
//   inactive keeps running. Value tweens (To) have no target unless
//   SetTarget gives one; SetTarget links lifetime the same way.
// - A tween inside a sequence is driven only by the sequence; control calls
//   on it are ignored (with a warning): control the sequence instead. Its
//   callbacks still fire. An endless tween inside a sequence plays one loop.
//
// Handles (Tween, Sequence) share the tween's state, are cheap to copy and
// stay safe after the tween ended: calls on a dead tween do nothing.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {

class Transform;
class GameObject;
class SpriteRenderer;
class Graphic;
class CanvasGroup;
class RectTransform;

enum class LoopType { Restart, Yoyo, Incremental };

// Fast turns the shortest way (350 -> 10 goes +20); FastBeyond360 goes
// straight to the given angle (0 -> 720 turns twice). SetRelative turns by
// the given angle in either mode.
enum class RotateMode { Fast, FastBeyond360 };

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// What `co_await tween` waits on: resumes once the tween completed or was
// killed (on the first frame after, or at once if that already happened).
struct TweenAwaiter {
    std::shared_ptr<detail::TweenCore> core;
    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Control and queries shared by Tween and Sequence.
class TweenHandle {
public:
    void Play();
    void Pause();
    void TogglePause();
    // Back to the start values, playing; the delay runs again when includeDelay.
    void Restart(bool includeDelay = true);
    // Back to the start values, paused.
    void Rewind();
    // To this many seconds past the delay (loops included), without callbacks;
    // landing on the end completes it (OnComplete fires).
    void Goto(float seconds, bool andPlay = false);
    // Jumps to the end values and fires OnComplete. Sequence callbacks and the
    // callbacks of nested tweens on the way fire only withCallbacks. An endless
    // tween completes at the end of its current loop.
    void Complete(bool withCallbacks = false);
    // Stops it for good; OnKill fires. complete = true completes it first.
    void Kill(bool complete = false);

    bool IsActive() const;    // made and not killed
    bool IsPlaying() const;   // active, not paused, not completed
    bool IsComplete() const;
    bool IsInSequence() const;
    // Seconds past the delay, all loops (or the current loop only).
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all loops (infinity when endless); delay excluded.
    float Duration(bool includeLoops = true) const;
    float Delay() const;
    int Loops() const;
    int CompletedLoops() const;
    const std::string& Id() const;

    TweenAwaiter WaitForCompletion() const { return TweenAwaiter{core_}; }

    explicit operator bool() const { return core_ != nullptr; }
    // Same tween.
    bool operator==(const TweenHandle& o) const { return core_ == o.core_; }

    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

protected:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    void SetEaseImpl(Ease ease);
    void SetCurveImpl(AnimationCurve curve);
    void SetDelayImpl(float seconds);
    void SetLoopsImpl(int loops, LoopType type);
    void SetIdImpl(std::string id);
    void SetTargetImpl(Object* target);
    void SetRelativeImpl(bool relative);
    void SetUpdateImpl(bool unscaled);
    void SetAutoKillImpl(bool autoKill);
    enum class Callback { Start, Update, StepComplete, Complete, Kill };
    void SetCallbackImpl(Callback which, std::function<void()> fn);

    std::shared_ptr<detail::TweenCore> core_;
};

inline TweenAwaiter operator co_await(const TweenHandle& t) { return t.WaitForCompletion(); }

// The fluent options; every one returns the handle it was called on.
template <class Self>
class TweenOptions : public TweenHandle {
public:
    Self& SetEase(Ease ease) { SetEaseImpl(ease); return self(); }
    // The curve maps progress 0..1 onto its time span [0, last key].
    Self& SetEase(AnimationCurve curve) { SetCurveImpl(std::move(curve)); return self(); }
    Self& SetDelay(float seconds) { SetDelayImpl(seconds); return self(); }
    // loops = -1: endless; 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) { SetLoopsImpl(loops, type); return self(); }
    // An id for tween::Kill(id).
    Self& SetId(std::string id) { SetIdImpl(std::move(id)); return self(); }
    // The object KillTweensOf finds it by; the tween dies with it. Factories set their target themselves.
    Self& SetTarget(Object* target) { SetTargetImpl(target); return self(); }
    // The end value is an offset from the start value (the angle to turn by, for rotations).
    Self& SetRelative(bool relative = true) { SetRelativeImpl(relative); return self(); }
    // true: unscaled time (keeps running while the game is slowed or paused by the time scale).
    Self& SetUpdate(bool unscaled) { SetUpdateImpl(unscaled); return self(); }
    Self& SetAutoKill(bool autoKill) { SetAutoKillImpl(autoKill); return self(); }
    // When it first starts (its first step past the delay); a restart does not fire it again.
    Self& OnStart(std::function<void()> fn) { SetCallbackImpl(Callback::Start, std::move(fn)); return self(); }
    // After every step that moved it.
    Self& OnUpdate(std::function<void()> fn) { SetCallbackImpl(Callback::Update, std::move(fn)); return self(); }
    // At the end of every loop.
    Self& OnStepComplete(std::function<void()> fn) {
        SetCallbackImpl(Callback::StepComplete, std::move(fn));
        return self();
    }
    Self& OnComplete(std::function<void()> fn) { SetCallbackImpl(Callback::Complete, std::move(fn)); return self(); }
    Self& OnKill(std::function<void()> fn) { SetCallbackImpl(Callback::Kill, std::move(fn)); return self(); }

protected:
    using TweenHandle::TweenHandle;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Sequence;

// A single tween: one value of one target (or of a getter/setter pair).
class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;  // empty: every call does nothing
    Tween(const Sequence& s);
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenOptions(std::move(core)) {}

    // Plays from the given value to the current one: the given value applies
    // at once (relative: the current value plus the given one).
    Tween& From(bool relative = false);
    // Values rounded to whole units on every step.
    Tween& SetSnapping(bool snapping = true);
};

// Tweens and callbacks laid out on one timeline. Build it before it first
// plays (the frame it was made in); a tween added to it must be fresh (not
// yet stepped) and then belongs to it.
class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;  // empty: every call does nothing
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenOptions(std::move(core)) {}

    // At the current end of the sequence.
    Sequence& Append(const TweenHandle& t);
    // At the start of the previously appended (or inserted) tween.
    Sequence& Join(const TweenHandle& t);
    // At this time (seconds from the sequence's start).
    Sequence& Insert(float atSeconds, const TweenHandle& t);
    // At the start, moving everything else later by its duration.
    Sequence& Prepend(const TweenHandle& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // A callback fires once each time the sequence's playhead passes its time.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
};

inline Tween::Tween(const Sequence& s) : TweenOptions(s.core()) {}

// The per-world owner of the running tweens; steps them in the tween phase.
class TweenManager : public WorldService {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The ease new tweens get (sequences, shakes and timers start Linear).
    Ease defaultEase = Ease::OutQuad;

    void Add(std::shared_ptr<detail::TweenCore> core);
    // Every tween with this target (for a GameObject: also those of its
    // components). Returns how many were killed.
    int KillTweensOf(const Object& target, bool complete);
    int KillById(std::string_view id, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object& target) const;
    // Running top-level tweens and sequences (paused ones included, nested ones not).
    int ActiveCount() const;

    World& world() const { return world_; }

private:
    template <class Pred>
    int KillWhere(Pred pred, bool complete);
    void Step();
    void Compact();

    World& world_;
    int hook_ = 0;
    bool stepping_ = false;
    uint64_t leavesSeen_ = 0;  // the kill/adoption count at the last compaction
    std::vector<std::shared_ptr<detail::TweenCore>> cores_;
};

namespace tween {

// Accepts the target by reference or by pointer; a null pointer makes an empty handle (and a log line).
template <class T>
struct Arg {
    T* ptr;
    Arg(T& r) : ptr(&r) {}
    Arg(T* p) : ptr(p) {}
};

// World position (exact: SetPosition gets the computed value).
Tween Move(Arg<Transform> t, Vector3 to, float duration, bool snapping = false);
Tween MoveX(Arg<Transform> t, float to, float duration, bool snapping = false);
Tween MoveY(Arg<Transform> t, float to, float duration, bool snapping = false);
Tween MoveZ(Arg<Transform> t, float to, float duration, bool snapping = false);
Tween LocalMove(Arg<Transform> t, Vector3 to, float duration, bool snapping = false);
Tween LocalMoveX(Arg<Transform> t, float to, float duration, bool snapping = false);
Tween LocalMoveY(Arg<Transform> t, float to, float duration, bool snapping = false);
Tween LocalMoveZ(Arg<Transform> t, float to, float duration, bool snapping = false);

// Local scale.
Tween Scale(Arg<Transform> t, Vector3 to, float duration);
Tween Scale(Arg<Transform> t, float uniform, float duration);
Tween ScaleX(Arg<Transform> t, float to, float duration);
Tween ScaleY(Arg<Transform> t, float to, float duration);

// Euler angles in degrees: world rotation, or local.
Tween Rotate(Arg<Transform> t, float z, float duration, RotateMode mode = RotateMode::Fast);
Tween Rotate(Arg<Transform> t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Arg<Transform> t, float z, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Arg<Transform> t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);

// UI placement.
Tween AnchorPos(Arg<RectTransform> rt, Vector2 to, float duration, bool snapping = false);
Tween AnchorPosX(Arg<RectTransform> rt, float to, float duration, bool snapping = false);
Tween AnchorPosY(Arg<RectTransform> rt, float to, float duration, bool snapping = false);
Tween SizeDelta(Arg<RectTransform> rt, Vector2 to, float duration, bool snapping = false);

// Alpha and colour. A Graphic is any UI graphic: an Image, a Text, ...
Tween Fade(Arg<SpriteRenderer> s, float alpha, float duration);
Tween Fade(Arg<Graphic> g, float alpha, float duration);
Tween Fade(Arg<CanvasGroup> g, float alpha, float duration);
// Every SpriteRenderer under the object, inactive ones too (each from its own
// alpha, found when the tween starts); the target is the object.
Tween FadeTree(Arg<GameObject> root, float alpha, float duration);
Tween Tint(Arg<SpriteRenderer> s, Color to, float duration);
Tween Tint(Arg<Graphic> g, Color to, float duration);

// Shakes the world position around where it was when the shake started, and
// ends exactly there. vibrato: shakes per second; randomness: how far (0..180
// degrees) each direction may stray from the opposite of the previous one;
// fadeOut: the strength decays to 0 over the duration. Directions are drawn
// from Random::Looks() when the shake starts, so a shake never changes a
// seeded game. Each axis stays within its
// strength. The float form shakes x and y only.
Tween Shake(Arg<Transform> t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
            bool snapping = false, bool fadeOut = true);
Tween Shake(Arg<Transform> t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
            bool snapping = false, bool fadeOut = true);

namespace detail_values {
Tween Make(std::function<float()> get, std::function<void(float)> set, float end, float duration);
Tween Make(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
Tween Make(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
Tween Make(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
template <class T>
using ValueType = std::conditional_t<std::is_arithmetic_v<T>, float, T>;
}  // namespace detail_values

// Any float, Vector2, Vector3 or Color through a getter and a setter. No
// target: give one with SetTarget so it dies with it.
template <class Get, class Set, class T>
Tween To(Get&& get, Set&& set, T end, float duration) {
    using V = detail_values::ValueType<T>;
    static_assert(std::is_same_v<V, float> || std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> ||
                      std::is_same_v<V, Color>,
                  "To tweens float, Vector2, Vector3 or Color");
    return detail_values::Make(std::function<V()>(std::forward<Get>(get)),
                               std::function<void(V)>(std::forward<Set>(set)), static_cast<V>(end), duration);
}

// A float from one value to another, handed to fn on every step.
Tween Float(float from, float to, float duration, std::function<void(float)> fn);
// Calls fn once after delay seconds (scaled, or unscaled).
Tween DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);

Sequence NewSequence();

// Kills the current world's tweens with this target (for a GameObject: also
// those of its components; nested tweens are the sequence's). Returns the count.
int KillTweensOf(Arg<const Object> target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(Arg<const Object> target);
int ActiveCount();
void SetDefaultEase(Ease ease);

}  // namespace tween
}  // namespace engine
