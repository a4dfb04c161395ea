#pragma once
// State-machine animation.
//
// An AnimatorController (shared by every object built from one template)
// declares parameters (triggers, bools, ints, floats) and layers; each layer
// has states (length in seconds, loop flag, speed, an optional pose
// callback) and transitions. An Animator component plays a controller:
//
//   auto ctrl = std::make_shared<AnimatorController>();
//   ctrl->AddTrigger("Open");
//   auto& base = ctrl->AddLayer("Base");
//   base.AddState("Idle", 1.f, /*loop=*/true);
//   base.AddState("Open", 0.4f).sample = [t](float s) { ... };   // pose at s seconds
//   base.AddTransition("Idle", "Open").Trigger("Open");
//   base.AddTransition("Open", "Idle").AtEnd();                  // exit at end of state
//   animator->SetController(ctrl);
//
// Each frame, in the tween slot (after updates and routines, before late
// updates), every enabled Animator advances each layer by scaled delta time
// (unscaled with useUnscaledTime) x speed x the state's speed / its length,
// then takes at most one transition per layer: the "any state" transitions
// first, then those of the current state, each in declaration order. A
// transition fires when all its conditions hold and, with an exit time, once
// the state's normalized time reached it (a looping state: when it passes it
// in any cycle). Firing consumes the triggers among its conditions (triggers
// stay set otherwise until reset), and enters the target at normalized time
// `offset`; switching is instant (no blending). Any-state transitions may
// re-enter the current state unless canTransitionToSelf is false.
// normalizedTime keeps counting past 1 (looping: 2.5 is halfway through the
// third cycle). A state's pose callback runs after each step and on Play.
//
// Unknown parameter or state names, and calls with the wrong parameter type,
// are ignored with one warning per name for the whole process (a board of
// pieces built from one template warns once). Declaration mistakes (a
// transition to an unknown state or on an unknown parameter) are logged as
// errors when the controller is first used, and that transition is left
// out.
//
// A disabled Animator is frozen; when its object goes inactive (a despawn
// among others) it returns to its defaults unless keepStateOnDisable.
//
// An animator at rest sleeps: the animation step passes over it, and its
// clocks are brought up to date from the system's record of each frame's
// time, with the same additions a step would have made, when anything reads
// or changes it, or when its speed or time source changes. The step visits
// only the animators awake; a write of a clock setting (speed,
// useUnscaledTime) is counted, and after one the step looks at every
// sleeper's clock again.
#include <bit>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // a state name, or AnimatorController::kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized
    float offset = 0;    // normalized start time in the target
    bool canTransitionToSelf = true;

    AnimatorTransition& Trigger(std::string name);
    AnimatorTransition& When(std::string boolName, bool value = true);
    AnimatorTransition& WhenInt(std::string name, AnimatorConditionMode mode, int value);
    AnimatorTransition& WhenFloat(std::string name, AnimatorConditionMode mode, float value);
    AnimatorTransition& AtEnd(float normalizedExitTime = 1);
    AnimatorTransition& StartAt(float normalizedOffset);
};

struct AnimatorStateDef {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::function<void(float seconds)> sample;  // applies the pose, seconds into the state
};

struct AnimatorLayerDef {
    std::string name;
    std::string defaultState;  // empty: the first state
    float weight = 1;
    std::deque<AnimatorStateDef> states;  // deques: references stay valid while adding
    std::deque<AnimatorTransition> transitions;

    AnimatorStateDef& AddState(std::string name, float length, bool loop = false);
    AnimatorTransition& AddTransition(std::string from, std::string to);
};

class AnimatorController {
public:
    static constexpr const char* kAnyState = "Any State";

    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Trigger;
        float defaultFloat = 0;
        int defaultInt = 0;
        bool defaultBool = false;
    };

    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddBool(std::string name, bool value = false);
    AnimatorController& AddInt(std::string name, int value = 0);
    AnimatorController& AddFloat(std::string name, float value = 0);
    AnimatorLayerDef& AddLayer(std::string name);

    std::deque<Parameter> parameters;
    std::deque<AnimatorLayerDef> layers;

    // The lookup tables animators run on, built on first use and shared.
    // Build a controller completely before that; after changing one in use,
    // call Invalidate() and the animators bound afterwards (SetController,
    // Rebind) see the change.
    struct Compiled;
    std::shared_ptr<const Compiled> Compile() const;
    void Invalidate() { compiled_.reset(); }

private:
    mutable std::shared_ptr<const Compiled> compiled_;
};

struct AnimatorStateInfo {
    std::string name;  // empty when the layer has no state
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    float speed = 1;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class AnimationSystem;

// A clock setting of an animated component, read and written like the plain
// value. A write that changes it, bit for bit (-0 is not +0), moves a
// process-wide count: sleepers are passed over unseen only while it stands.
template <class T>
class ClockSetting {
public:
    ClockSetting(T value = T{}) : value_(value) {}
    ClockSetting(const ClockSetting&) = default;
    ClockSetting& operator=(const ClockSetting& o) { return *this = o.value_; }
    ClockSetting& operator=(T value) {
        if (!SameBits(value, value_)) {
            value_ = value;
            ++changes_;
        }
        return *this;
    }
    operator T() const { return value_; }
    static uint64_t Changes() { return changes_; }

private:
    static bool SameBits(T a, T b) {
        if constexpr (std::is_same_v<T, float>)
            return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
        else
            return a == b;
    }
    T value_;
    static inline uint64_t changes_ = 0;
};

// Base of the components the animation step drives (Animator, ClipPlayer).
// Derived classes that override OnEnable/OnDisable/OnDestroy call these.
class AnimatedComponent : public Component {
public:
    ClockSetting<bool> useUnscaledTime = false;

protected:
    friend class AnimationSystem;
    virtual void AnimationStep(float dt) = 0;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class Animator;
    AnimationSystem* system_ = nullptr;  // while in its list
    size_t systemIndex_ = SIZE_MAX;
    bool sleeping_ = false;  // passed over by the step; only an Animator sleeps
    bool restful_ = false;   // its last step left it at rest: it may sleep
};

// Steps every enabled AnimatedComponent of a world once per frame, from the
// tween hook, in the order they were enabled.
class AnimationSystem : public WorldService {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    void Add(AnimatedComponent* c);
    void Remove(AnimatedComponent* c);
    void Step();

    // Frames recorded for sleeping animators, numbered from the first.
    struct FrameTime {
        float scaled, unscaled;
    };
    uint64_t FramesRecorded() const { return journalBase_ + journal_.size(); }
    // The frames a sleeper in the list at index has to count now: this
    // frame's is left out while the step has not reached it.
    uint64_t FramesDueFor(size_t index) const {
        return FramesRecorded() - (stepping_ && journal_.size() > 0 && index >= cursor_ ? 1 : 0);
    }
    const FrameTime& FrameAt(uint64_t frame) const { return journal_[frame - journalBase_]; }
    // Components the next step visits (awake, or asleep on a clock that changed).
    size_t VisitCount() const;

private:
    friend class Animator;
    void MarkVisit(size_t index, bool on) {
        uint64_t& word = visit_[index >> 6];
        const uint64_t bit = uint64_t{1} << (index & 63);
        word = on ? word | bit : word & ~bit;
    }
    bool Visits(size_t index) const { return (visit_[index >> 6] >> (index & 63)) & 1; }
    // The first index from i (below n) the step visits, else n.
    size_t NextVisit(size_t i, size_t n) const;
    // Marks the sleepers below n whose clock no longer is the one they slept on.
    void ScanClocks(size_t n);
    void StepOne(size_t i, const TimeState& t);
    void CheckSkipped(size_t i, const TimeState& t);
    void Compact();

    World& world_;
    int hook_ = 0;
    std::vector<AnimatedComponent*> list_;
    // One bit per entry of list_: set for those the step visits. A sleeper's
    // is clear while its clock stands; an empty entry's is clear.
    std::vector<uint64_t> visit_;
    uint64_t clockChangesSeen_ = 0;
    size_t firstHole_ = SIZE_MAX;  // the first emptied entry, if any
    std::vector<FrameTime> journal_;
    uint64_t journalBase_ = 0;
    bool stepping_ = false;
    size_t cursor_ = 0;
};

class Animator : public AnimatedComponent {
public:
    ClockSetting<float> speed = 1.f;
    bool keepStateOnDisable = false;

    // Binds and starts every layer in its default state with default parameters.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Back to the defaults of the bound controller.
    void Rebind();

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;

    int layerCount() const;
    int GetLayerIndex(std::string_view name) const;  // -1 when none
    std::string GetLayerName(int layer) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Enters the state from normalizedTime at once (its pose applies now).
    // layer -1: the first layer that has the state.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    bool HasState(int layer, std::string_view stateName) const;
    AnimatorStateInfo GetCurrentState(int layer = 0) const;

    // One step of dt seconds, as a frame gives it (before speed).
    void Advance(float dt) { AnimationStep(dt); }

    // For routines. Both end when the state is done (normalized time >= 1
    // on a non-looping state) or has been left; a routine resumes on the
    // frame after the animation step that did it (routines run earlier in
    // the frame than animation). They also end if the animator is destroyed.
    //  - the state current at the call (a trigger set just before counts as
    //    leaving it once the step takes the transition):
    detail::WaitAwaiter WaitForStateEnd(int layer = 0);
    //  - the named state: first waits for it to be entered (unless it is
    //    current at the call), even when it is entered and left in one step:
    detail::WaitAwaiter WaitForStateEnd(std::string stateName, int layer = 0);

protected:
    void AnimationStep(float dt) override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = -1;
        double normalized = 0;
        float weight = 1;
        uint64_t entry = 0;               // the entry number of the current state
        std::vector<uint64_t> lastEntry;  // per state: its latest entry number
        // While nothing stirs: a step fires no transition of this layer as
        // long as normalized + kEps stays below this (+inf: none can fire;
        // -inf: any step may, or the state has a pose).
        double quietUntil = 0;
    };
    int Param(std::string_view name, AnimatorParameterType type, const char* what) const;
    bool ValidLayer(int layer, const char* what) const;
    void Enter(int layer, int state, float normalizedTime);
    void SampleLayer(int layer);
    bool StateDone(int layer) const;
    bool ComputeAtRest() const;
    double ComputeQuietUntil(int layer) const;
    void LearnRest();        // after a full step: atRest_ and each layer's quietUntil
    bool QuietStep(double scaled, bool commit);  // the clocks alone, if no transition can fire
    void Warn(std::string_view key, const std::string& message) const;
    // Sleeping: see the top of this file.
    void Sleep(uint64_t fromFrame);
    bool SameClock() const;
    void CatchUp() const;  // counts the frames slept through; keeps sleeping
    void Wake();           // CatchUp, then stepped again
    void Stir() {          // something changed: steps are needed again
        Wake();
        atRest_ = false;
        restKnown_ = false;
    }
    void CheckSleeper(float dt);  // check mode: the step's own arithmetic beside the sleeper

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const AnimatorController::Compiled> compiled_;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    uint64_t entries_ = 0;  // state entries so far, all layers, across rebinds
    // Set by a step that found nothing left to do but count time; any change
    // of a parameter or state clears it.
    bool atRest_ = false;
    // atRest_ and the layers' quietUntil are as of the last full step:
    // nothing they read has changed since (every such change stirs).
    bool restKnown_ = false;
    bool quiet_ = false;  // every layer's quietUntil is above -inf
    mutable uint64_t sleepFrom_ = 0;  // the first frame not yet counted
    float sleepSpeed_ = 1;
    bool sleepUnscaled_ = false;
    std::vector<double> shadow_;  // check mode: each layer's clock stepped every frame
};

}  // namespace engine
