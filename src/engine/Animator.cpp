/*
 * Compiles a controller's named states, transitions and parameters into an indexed form and runs
 * it for animators once per frame. Authoring calls fill plain lists; Compile resolves the names
 * and caches the result, which animators of one controller share. AnimationSystem records the
 * frame's delta times and visits the marked entries; a visited animator advances its layer clocks,
 * takes at most one transition per layer and applies the pose. An animator on which nothing can
 * fire sleeps and is passed over, and its clocks are made up later from the recorded times. Code
 * that reads a clock must therefore call CatchUp first, and code that changes a parameter or a
 * state must call Stir. Check mode does the full work beside these shortcuts and reports any
 * difference.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

// ---------------------------------------------------------------- authoring

AnimatorTransition& AnimatorTransition::Trigger(std::string name) {
    conditions.push_back({std::move(name), AnimatorConditionMode::If, 0});
    return *this;
}

// The wanted value is folded into the mode: When("Open", false) stores IfNot, and the threshold of
// 0 plays no part for a bool.
AnimatorTransition& AnimatorTransition::When(std::string boolName, bool value) {
    conditions.push_back({std::move(boolName), value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, 0});
    return *this;
}

// The threshold is kept as a float, which holds whole numbers exactly up to 16777216.
AnimatorTransition& AnimatorTransition::WhenInt(std::string name, AnimatorConditionMode mode, int value) {
    conditions.push_back({std::move(name), mode, static_cast<float>(value)});
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenFloat(std::string name, AnimatorConditionMode mode, float value) {
    conditions.push_back({std::move(name), mode, value});
    return *this;
}

// The time is in state lengths, so 0.5 on a 2 second state means 1 second in. A non-looping state
// may leave at any step from there on, a looping one in the step that passes the point.
AnimatorTransition& AnimatorTransition::AtEnd(float normalizedExitTime) {
    hasExitTime = true;
    exitTime = normalizedExitTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::StartAt(float normalizedOffset) {
    offset = normalizedOffset;
    return *this;
}

// Adding states or transitions does not reset the controller's compiled form, so a layer has to be
// filled before the first Compile to take effect.
AnimatorStateDef& AnimatorLayerDef::AddState(std::string stateName, float length, bool loop) {
    states.push_back({std::move(stateName), length, loop, 1, nullptr});
    return states.back();
}

AnimatorTransition& AnimatorLayerDef::AddTransition(std::string from, std::string to) {
    transitions.push_back({});
    transitions.back().from = std::move(from);
    transitions.back().to = std::move(to);
    return transitions.back();
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    parameters.push_back({std::move(name), AnimatorParameterType::Trigger});
    // Drops the cached form so the next Compile sees the new parameter. Animators already bound
    // hold their own pointer to the old form and keep running it until they rebind.
    compiled_.reset();
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool value) {
    parameters.push_back({std::move(name), AnimatorParameterType::Bool, 0, 0, value});
    compiled_.reset();
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string name, int value) {
    parameters.push_back({std::move(name), AnimatorParameterType::Int, 0, value, false});
    compiled_.reset();
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float value) {
    parameters.push_back({std::move(name), AnimatorParameterType::Float, value, 0, false});
    compiled_.reset();
    return *this;
}

AnimatorLayerDef& AnimatorController::AddLayer(std::string name) {
    layers.push_back({});
    layers.back().name = std::move(name);
    compiled_.reset();
    return layers.back();
}

// ---------------------------------------------------------------- compiled form

namespace {
// Together with std::equal_to<>, is_transparent lets the map be searched with a string_view
// without building a std::string for the lookup.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};
using NameMap = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

// Gives -1 for an unknown name, which callers test before they use the result as an index.
int Lookup(const NameMap& m, std::string_view name) {
    auto it = m.find(name);
    return it == m.end() ? -1 : it->second;
}

// Process-wide, so a few hundred pieces built from one template warn once.
bool FirstWarning(std::string_view key) {
    static std::unordered_set<std::string, NameHash, std::equal_to<>> warned;
    if (warned.find(key) != warned.end()) return false;
    warned.emplace(key);
    return true;
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Trigger: return "trigger";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Float: return "float";
    }
    return "?";
}

// Slack for clocks that are sums of many small steps: ten additions of 0.1 give a double just
// below 1, and with the slack that still counts as having reached 1.
constexpr double kEps = 1e-6;
}  // namespace

// The form the step works on: names are replaced by indices, so stepping does no string lookups.
// It is handed out as const and shared, so whatever differs between animators lives in Animator's
// values_ and layers_.
struct AnimatorController::Compiled {
    struct Condition {
        // Index into params, and equally into an Animator's values_, which Rebind fills in the
        // same order.
        int param;
        AnimatorParameterType type;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float offset;
        // When false, the transition is ignored while its target is already the layer's state.
        // Without that check an any-state transition whose condition stays true would restart its
        // target on each step.
        bool toSelf;
    };
    struct State {
        std::string name;
        float length;
        bool loop;
        float speed;
        std::function<void(float)> sample;
    };
    struct Layer {
        std::string name;
        float weight;
        // Stays -1 for a layer without states; such a layer is then skipped by the step.
        int defaultState = -1;
        std::vector<State> states;
        NameMap stateIndex;
        std::vector<Transition> fromAny;
        // The outer index is the source state. The inner lists keep the order of declaration,
        // which decides between transitions that could fire in the same step.
        std::vector<std::vector<Transition>> fromState;
    };
    std::vector<Parameter> params;
    NameMap paramIndex;
    std::vector<Layer> layers;
    NameMap layerIndex;
};

// Returns the cached form if there is one. Otherwise parameters go first, then each layer's
// states, then its transitions, because each stage looks up indices made by the one before. Faulty
// entries are logged and left out, and the rest still compiles.
std::shared_ptr<const AnimatorController::Compiled> AnimatorController::Compile() const {
    if (compiled_) return compiled_;
    auto c = std::make_shared<Compiled>();
    for (const Parameter& p : parameters) {
        if (c->paramIndex.count(p.name)) {
            Log::Error("Animator: parameter '" + p.name + "' declared twice; the first one counts");
            continue;
        }
        // The size before the push is the index the parameter is about to get, so this line has to
        // come before push_back.
        c->paramIndex.emplace(p.name, static_cast<int>(c->params.size()));
        c->params.push_back(p);
    }
    for (const AnimatorLayerDef& def : layers) {
        Compiled::Layer L;
        L.name = def.name;
        L.weight = def.weight;
        for (const AnimatorStateDef& s : def.states) {
            if (L.stateIndex.count(s.name)) {
                Log::Error("Animator: state '" + s.name + "' declared twice in layer '" + def.name + "'");
                continue;
            }
            L.stateIndex.emplace(s.name, static_cast<int>(L.states.size()));
            L.states.push_back({s.name, s.length, s.loop, s.speed, s.sample});
        }
        L.fromState.resize(L.states.size());
        // The first state is the default unless the layer names another one that exists; an
        // unknown name is logged and leaves the first state in place.
        L.defaultState = L.states.empty() ? -1 : 0;
        if (!def.defaultState.empty()) {
            int d = Lookup(L.stateIndex, def.defaultState);
            if (d < 0)
                Log::Error("Animator: default state '" + def.defaultState + "' is not in layer '" + def.name + "'");
            else
                L.defaultState = d;
        }
        for (const AnimatorTransition& t : def.transitions) {
            // An any-state transition has no source to look up, so only its target has to exist.
            const bool any = t.from == kAnyState;
            int from = any ? -1 : Lookup(L.stateIndex, t.from);
            int to = Lookup(L.stateIndex, t.to);
            if ((!any && from < 0) || to < 0) {
                Log::Error("Animator: transition '" + t.from + "' -> '" + t.to + "' in layer '" + def.name +
                           "' names an unknown state; left out");
                continue;
            }
            Compiled::Transition ct{to, {}, t.hasExitTime, t.exitTime, t.offset, t.canTransitionToSelf};
            bool ok = true;
            for (const AnimatorCondition& cond : t.conditions) {
                int p = Lookup(c->paramIndex, cond.parameter);
                if (p < 0) {
                    Log::Error("Animator: transition '" + t.from + "' -> '" + t.to + "' needs unknown parameter '" +
                               cond.parameter + "'; left out");
                    // One unknown parameter drops the whole transition. Leaving out just the
                    // condition would let the transition fire more readily than it was written to.
                    ok = false;
                    break;
                }
                ct.conditions.push_back({p, c->params[p].type, cond.mode, cond.threshold});
            }
            if (!ok) continue;
            if (any)
                L.fromAny.push_back(std::move(ct));
            else
                L.fromState[from].push_back(std::move(ct));
        }
        // emplace keeps an existing entry, so when two layers share a name the name finds the
        // first one, while both are still compiled and run by index.
        c->layerIndex.emplace(L.name, static_cast<int>(c->layers.size()));
        c->layers.push_back(std::move(L));
    }
    compiled_ = c;
    return compiled_;
}

// ---------------------------------------------------------------- the step

void AnimatedComponent::OnEnable() { world().Service<AnimationSystem>().Add(this); }

void AnimatedComponent::OnDisable() {
    if (auto* s = world().FindService<AnimationSystem>()) s->Remove(this);
}

// Removal after OnDisable already did it is harmless: Remove sets systemIndex_ to SIZE_MAX, which
// matches no place in the list.
void AnimatedComponent::OnDestroy() {
    if (auto* s = world().FindService<AnimationSystem>()) s->Remove(this);
}

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    // The hook captures this, so it must not outlive the system; the destructor removes it.
    hook_ = world_.AddHook(FrameHook::Tweens, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() { world_.RemoveHook(hook_); }

// Adding an entry that already holds its place changes nothing. A new one goes to the end of the
// list, marked for a visit, and a word of 64 marks is added when needed: the 65th entry finds 1 *
// 64 < 65 and brings the second word.
void AnimationSystem::Add(AnimatedComponent* c) {
    if (c->systemIndex_ < list_.size() && list_[c->systemIndex_] == c) return;
    c->systemIndex_ = list_.size();
    c->system_ = this;
    list_.push_back(c);
    if (visit_.size() * 64 < list_.size()) visit_.push_back(0);
    MarkVisit(c->systemIndex_, true);
}

// Leaves a null hole instead of erasing, because a step may be walking the list by index and the
// other entries' systemIndex_ must stay right. firstHole_ keeps the lowest hole, where Compact
// starts.
void AnimationSystem::Remove(AnimatedComponent* c) {
    if (c->systemIndex_ < list_.size() && list_[c->systemIndex_] == c) {
        list_[c->systemIndex_] = nullptr;
        MarkVisit(c->systemIndex_, false);
        firstHole_ = std::min(firstHole_, c->systemIndex_);
    }
    c->systemIndex_ = SIZE_MAX;
    c->system_ = nullptr;
    c->sleeping_ = false;
}

size_t AnimationSystem::VisitCount() const {
    size_t count = 0;
    for (uint64_t word : visit_) count += static_cast<size_t>(std::popcount(word));
    return count;
}

// Finds the first marked index at or after i, or n if there is none. For i = 70 the search starts
// in word 1 with its low six bits masked off, so 64 to 69 are skipped; if bit 10 is the lowest one
// left, the answer is 74.
size_t AnimationSystem::NextVisit(size_t i, size_t n) const {
    if (i >= n) return n;
    size_t w = i >> 6;
    uint64_t bits = visit_[w] & (~uint64_t{0} << (i & 63));
    while (!bits) {
        if (++w * 64 >= n) return n;
        bits = visit_[w];
    }
    // Entries added during a step are marked too but lie at n or beyond, possibly in the same
    // word, so the result is capped at n.
    return std::min(n, w * 64 + static_cast<size_t>(std::countr_zero(bits)));
}

// The change counters tell that some clock setting changed, not whose, so every sleeper below n is
// compared with the clock it fell asleep on. Those that differ are marked and get woken by
// StepOne.
void AnimationSystem::ScanClocks(size_t n) {
    clockChangesSeen_ = ClockSetting<float>::Changes() + ClockSetting<bool>::Changes();
    for (size_t i = 0; i < n; ++i) {
        AnimatedComponent* c = list_[i];
        if (c && c->sleeping_ && !static_cast<Animator*>(c)->SameClock()) MarkVisit(i, true);
    }
}

// One visit, as every entry had it before sleepers were passed over.
void AnimationSystem::StepOne(size_t i, const TimeState& t) {
    AnimatedComponent* c = list_[i];
    if (!c) return;
    // A marked sleeper whose clock is back to what it slept on, say because a callback changed the
    // speed and restored it before this visit, loses its mark and sleeps on.
    if (c->sleeping_ && static_cast<Animator*>(c)->SameClock()) {
        MarkVisit(i, false);
        if (World::checkFrames)
            static_cast<Animator*>(c)->CheckSleeper(c->useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
        return;
    }
    cursor_ = i;
    // A sleeper here has a new speed or time source: this step takes it.
    if (c->sleeping_) static_cast<Animator*>(c)->Wake();
    const float dt = c->useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    c->AnimationStep(dt);
    // The step may have removed or even destroyed c. Remove empties the slot, so the slot is
    // compared first and c is touched only if it still stands there.
    if (list_[i] == c && c->restful_) {
        // This frame was recorded before the walk and has just been stepped, so the sleep must
        // begin with the frame after it, or the frame would be counted twice.
        static_cast<Animator*>(c)->Sleep(FramesRecorded());
        MarkVisit(i, false);
    }
}

// Check mode: an entry passed over must be a sleeper on the clock it slept on.
void AnimationSystem::CheckSkipped(size_t i, const TimeState& t) {
    // A hole has nothing to check. A proper sleeper gets this frame added to its shadow clocks,
    // which CatchUp later compares with its own count.
    AnimatedComponent* c = list_[i];
    if (!c) return;
    if (!c->sleeping_) {
        World::ReportCheckFault("'" + c->gameObject().name() + "' is awake but the animation step passed over it");
        return;
    }
    auto* a = static_cast<Animator*>(c);
    if (!a->SameClock())
        World::ReportCheckFault("animator '" + c->gameObject().name() +
                                "' sleeps on a clock that changed unseen");
    a->CheckSleeper(c->useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

// Records the frame, walks the marked entries and then closes the holes. The frame is recorded
// before the first visit because an animator that wakes or falls asleep during the walk counts its
// frames by this record.
void AnimationSystem::Step() {
    const TimeState& t = world_.time();
    // The record of frame times only reaches back to the oldest sleeper:
    // now and then every sleeper counts its frames and the record starts anew.
    constexpr size_t kJournalFrames = 1024;
    if (journal_.size() >= kJournalFrames) {
        for (AnimatedComponent* c : list_)
            if (c && c->sleeping_) static_cast<Animator*>(c)->CatchUp();
        // Frame numbers go on growing over the clearing: after the first 1024 frames the base is
        // 1024, so the next frame stored at place 0 is still number 1024 to a sleeper.
        journalBase_ += journal_.size();
        journal_.clear();
    }
    journal_.push_back({t.deltaTime, t.unscaledDeltaTime});
    // Pose callbacks may enable, disable or destroy animated objects, or
    // change clocks: walk by index, read the marks afresh after every visit,
    // leave the newly added for the next frame, compact afterwards.
    stepping_ = true;
    const size_t n = list_.size();
    auto clockChanges = [] { return ClockSetting<float>::Changes() + ClockSetting<bool>::Changes(); };
    // Settings changed since the last step are picked up here, and those changed by a visit are
    // picked up after that visit. A sleeper further on is then visited in this same step, one
    // already passed in the next.
    if (clockChanges() != clockChangesSeen_) ScanClocks(n);
    for (size_t i = 0; i < n; ++i) {
        // Normally the walk jumps from mark to mark; check mode goes through every index so that
        // the entries passed over are examined as well.
        if (!World::checkFrames) {
            i = NextVisit(i, n);
            if (i >= n) break;
        } else if (!Visits(i)) {
            CheckSkipped(i, t);
            continue;
        }
        StepOne(i, t);
        if (clockChanges() != clockChangesSeen_) ScanClocks(n);
    }
    stepping_ = false;
    // firstHole_ is SIZE_MAX while there are no holes, so the usual step skips the compaction.
    if (firstHole_ < list_.size()) Compact();
}

// Closes the holes from the first one on; each mark moves with its entry
// (a mark is read before any entry moves onto its place).
void AnimationSystem::Compact() {
    size_t j = firstHole_;
    for (size_t i = firstHole_; i < list_.size(); ++i)
        if (AnimatedComponent* c = list_[i]) {
            const bool visit = Visits(i);
            c->systemIndex_ = j;
            list_[j] = c;
            MarkVisit(j++, visit);
        }
    list_.resize(j);
    visit_.resize((j + 63) / 64);
    // Clears the marks beyond the new end, which VisitCount would otherwise count. With j = 70
    // there are two words and the last keeps its low 6 bits. When j is a multiple of 64 the last
    // word is full, or with j = 0 there is no word, and nothing needs clearing.
    if (j & 63) visit_.back() &= (uint64_t{1} << (j & 63)) - 1;
    firstHole_ = SIZE_MAX;
}

// ---------------------------------------------------------------- Animator

void Animator::Warn(std::string_view key, const std::string& message) const {
    // The key, not the message, decides what was already reported. SetBool and GetFloat on the
    // same unknown parameter share a key, so the two warn once between them, on whichever object
    // comes first.
    if (FirstWarning(key)) Log::Warning(message);
}

// Setting a controller starts the animator over with default parameters and states, even if it is
// the same controller as before.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

// Binds to the controller's compiled form and puts every parameter and layer back to its default.
// entries_ is not reset: the same compiled form may come back, and a wait begun earlier then still
// sees that its state was entered anew.
void Animator::Rebind() {
    // Comes while compiled_ and layers_ still belong together, since counting a sleeper's frames
    // reads both.
    Stir();
    compiled_ = controller_ ? controller_->Compile() : nullptr;
    values_.clear();
    layers_.clear();
    if (!compiled_) return;
    for (const auto& p : compiled_->params) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.resize(compiled_->layers.size());
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& L = compiled_->layers[i];
        layers_[i].weight = L.weight;
        // 0 stands for a state not entered since this binding.
        layers_[i].lastEntry.assign(L.states.size(), 0);
        // Enters the default state without sampling, so its first pose is applied by the next
        // step.
        if (L.defaultState >= 0) Enter(static_cast<int>(i), L.defaultState, 0);
    }
}

// Starts over only if the object itself is inactive and keepStateOnDisable is off; disabling just
// the component freezes the clocks where they are.
void Animator::OnDisable() {
    const bool reset = !keepStateOnDisable && !gameObject().activeInHierarchy();
    if (reset) {
        sleeping_ = false;  // its clocks start anew: the frames slept need no counting
        shadow_.clear();
    } else {
        Wake();  // frozen from here on: the frames slept so far count
    }
    // Leaving the system clears systemIndex_ and sleeping_, so the sleep has to be settled above,
    // while the frames due can still be worked out.
    AnimatedComponent::OnDisable();
    if (reset) Rebind();
}

// Finds the index for a parameter of exactly this type, or warns and gives -1. Nothing is
// converted: SetFloat on an int parameter is ignored, not rounded.
int Animator::Param(std::string_view name, AnimatorParameterType type, const char* what) const {
    int p = compiled_ ? Lookup(compiled_->paramIndex, name) : -1;
    if (p < 0) {
        Warn(std::string("param:") + std::string(name),
             "Animator: " + std::string(what) + " of unknown parameter '" + std::string(name) + "' on '" +
                 gameObject().name() + "' ignored");
        return -1;
    }
    AnimatorParameterType actual = compiled_->params[p].type;
    if (actual != type) {
        Warn(std::string("type:") + std::string(name),
             "Animator: " + std::string(what) + " on parameter '" + std::string(name) + "', which is a " +
                 TypeName(actual) + ", ignored");
        return -1;
    }
    return p;
}

// The trigger stays set until a transition that names it is taken or ResetTrigger clears it.
// Setting it again before that changes nothing, so the animator is not stirred.
void Animator::SetTrigger(std::string_view name) {
    if (int p = Param(name, AnimatorParameterType::Trigger, "SetTrigger"); p >= 0 && !values_[p].b) {
        values_[p].b = true;
        Stir();
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (int p = Param(name, AnimatorParameterType::Trigger, "ResetTrigger"); p >= 0 && values_[p].b) {
        values_[p].b = false;
        Stir();
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int p = Param(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return p >= 0 && values_[p].b;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int p = Param(name, AnimatorParameterType::Bool, "SetBool"); p >= 0 && values_[p].b != value) {
        values_[p].b = value;
        Stir();
    }
}

bool Animator::GetBool(std::string_view name) const {
    int p = Param(name, AnimatorParameterType::Bool, "GetBool");
    return p >= 0 && values_[p].b;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int p = Param(name, AnimatorParameterType::Int, "SetInteger"); p >= 0 && values_[p].i != value) {
        values_[p].i = value;
        Stir();
    }
}

int Animator::GetInteger(std::string_view name) const {
    int p = Param(name, AnimatorParameterType::Int, "GetInteger");
    return p >= 0 ? values_[p].i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int p = Param(name, AnimatorParameterType::Float, "SetFloat"); p >= 0) {
        // There is no comparison with the old value here, so a call with the same number stirs the
        // animator too, and a sleeping one has to find its rest again.
        values_[p].f = value;
        Stir();
    }
}

float Animator::GetFloat(std::string_view name) const {
    int p = Param(name, AnimatorParameterType::Float, "GetFloat");
    return p >= 0 ? values_[p].f : 0.f;
}

bool Animator::HasParameter(std::string_view name) const {
    return compiled_ && Lookup(compiled_->paramIndex, name) >= 0;
}

bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    int p = compiled_ ? Lookup(compiled_->paramIndex, name) : -1;
    return p >= 0 && compiled_->params[p].type == type;
}

int Animator::layerCount() const { return static_cast<int>(layers_.size()); }

int Animator::GetLayerIndex(std::string_view name) const {
    return compiled_ ? Lookup(compiled_->layerIndex, name) : -1;
}

// Logs an error on every bad call, unlike Warn, which reports a key once.
bool Animator::ValidLayer(int layer, const char* what) const {
    if (layer >= 0 && layer < layerCount()) return true;
    Log::Error("Animator: " + std::string(what) + " on layer " + std::to_string(layer) + ", which '" +
               gameObject().name() + "' does not have");
    return false;
}

std::string Animator::GetLayerName(int layer) const {
    return ValidLayer(layer, "GetLayerName") ? compiled_->layers[layer].name : std::string();
}

float Animator::GetLayerWeight(int layer) const {
    return ValidLayer(layer, "GetLayerWeight") ? layers_[layer].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // The answers about rest do not depend on the weight, so a sleeper need not be stirred.
    if (ValidLayer(layer, "SetLayerWeight")) layers_[layer].weight = Clamp01(weight);
}

// Accepts any layer number without logging; Play relies on that when its search leaves the layer
// negative.
bool Animator::HasState(int layer, std::string_view stateName) const {
    return layer >= 0 && layer < layerCount() && Lookup(compiled_->layers[layer].stateIndex, stateName) >= 0;
}

// A negative layer means the first one that has the state. The state starts anew even if it is
// already playing, and its pose is applied at once: normalizedTime 0.5 on a 2 second state samples
// second 1.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer < 0) {
        for (int i = 0; i < layerCount() && layer < 0; ++i)
            if (HasState(i, stateName)) layer = i;
    }
    int state = HasState(layer, stateName) ? Lookup(compiled_->layers[layer].stateIndex, stateName) : -1;
    if (state < 0) {
        Warn(std::string("state:") + std::string(stateName),
             "Animator: Play of unknown state '" + std::string(stateName) + "' on '" + gameObject().name() +
                 "' ignored");
        return;
    }
    Enter(layer, state, normalizedTime);
    SampleLayer(layer);
}

// Layer and state must be valid indices; they are not checked here. Stir comes first because
// frames slept so far belong to the old state and clock, which the next lines overwrite.
void Animator::Enter(int layer, int state, float normalizedTime) {
    Stir();
    LayerRun& run = layers_[layer];
    run.state = state;
    run.normalized = normalizedTime;
    // One counter serves all layers, so an entry number names a single stay in a state. The waits
    // compare these numbers to notice a state that was left or restarted.
    run.entry = ++entries_;
    run.lastEntry[state] = run.entry;
}

AnimatorStateInfo Animator::GetCurrentState(int layer) const {
    if (!ValidLayer(layer, "GetCurrentState")) return {};
    // A sleeper's stored clock lags behind, so it is brought up to date before it is read. The
    // time returned is not wrapped: a loop played two and a half times gives 2.5.
    CatchUp();
    const LayerRun& run = layers_[layer];
    if (run.state < 0) return {};
    const auto& s = compiled_->layers[layer].states[run.state];
    return {s.name, static_cast<float>(run.normalized), s.length, s.loop, s.speed};
}

// A layer without a state counts as done and a looping state does not. The layer index is not
// checked, so callers validate it first.
bool Animator::StateDone(int layer) const {
    CatchUp();
    const LayerRun& run = layers_[layer];
    if (run.state < 0) return true;
    return !compiled_->layers[layer].states[run.state].loop && run.normalized + kEps >= 1;
}

void Animator::SampleLayer(int layer) {
    const LayerRun& run = layers_[layer];
    if (run.state < 0) return;
    const auto& s = compiled_->layers[layer].states[run.state];
    if (!s.sample) return;
    double n = run.normalized;
    // With a length of 2 seconds, a looping clock of 2.25 wraps to 0.25 and samples second 0.5,
    // while a non-looping clock of 1.3 is held at 1 and samples second 2. The stored clock is left
    // unwrapped.
    n = s.loop ? n - std::floor(n) : std::clamp(n, 0.0, 1.0);
    auto fn = s.sample;  // the pose may rebind this animator
    fn(static_cast<float>(n * s.length));
}

namespace {

// For triggers and bools any mode other than IfNot reads as If. Ints and floats are compared as
// doubles, and for them If and IfNot mean nonzero and zero.
template <class Values>
bool ConditionHolds(const AnimatorController::Compiled::Condition& c, const Values& values) {
    const auto& v = values[c.param];
    switch (c.type) {
        case AnimatorParameterType::Trigger:
        case AnimatorParameterType::Bool: return c.mode == AnimatorConditionMode::IfNot ? !v.b : v.b;
        case AnimatorParameterType::Int:
        case AnimatorParameterType::Float: {
            double x = c.type == AnimatorParameterType::Int ? v.i : v.f;
            switch (c.mode) {
                case AnimatorConditionMode::Greater: return x > c.threshold;
                case AnimatorConditionMode::Less: return x < c.threshold;
                case AnimatorConditionMode::Equals: return x == c.threshold;
                case AnimatorConditionMode::NotEqual: return x != c.threshold;
                case AnimatorConditionMode::If: return x != 0;
                case AnimatorConditionMode::IfNot: return x == 0;
            }
            return false;
        }
    }
    return false;
}

}  // namespace

// At rest: no layer has a pose to apply and every transition that could
// leave its state waits on a condition that is false now. Until a parameter
// changes or a state is entered, a step then only moves the clocks on.
bool Animator::ComputeAtRest() const {
    // Exit times are ignored on purpose of the definition of rest: a transition whose conditions
    // hold will fire once its time comes, so it keeps the animator awake. Without a controller the
    // answer is false.
    if (!compiled_) return false;
    for (int li = 0; li < layerCount(); ++li) {
        const LayerRun& run = layers_[li];
        if (run.state < 0) continue;
        const auto& L = compiled_->layers[li];
        if (L.states[run.state].sample) return false;
        auto blocked = [&](const AnimatorController::Compiled::Transition& t) {
            if (t.to == run.state && !t.toSelf) return true;
            for (const auto& c : t.conditions)
                if (!ConditionHolds(c, values_)) return true;
            return false;
        };
        for (const auto& t : L.fromAny)
            if (!blocked(t)) return false;
        for (const auto& t : L.fromState[run.state])
            if (!blocked(t)) return false;
    }
    return true;
}

// Takes the cheapest way that gives the same result: clocks alone when at rest, clocks alone while
// no exit time is reached, else the full step. restful_ tells StepOne whether the animator may go
// to sleep.
void Animator::AnimationStep(float dt) {
    if (sleeping_) Wake();  // a step by hand
    restful_ = false;
    if (!compiled_) return;
    const double scaled = static_cast<double>(dt) * speed;
    if (atRest_) {
        QuietStep(scaled, true);
        restful_ = true;
        return;
    }
    // Waiting for an exit time, with no pose to apply: only the clocks move.
    // Check mode takes the full step and holds it to what the quick one skipped.
    const bool quiet = restKnown_ && quiet_ && QuietStep(scaled, !World::checkFrames);
    if (quiet && !World::checkFrames) return;
    const uint64_t entriesBefore = entries_;
    for (int li = 0; li < layerCount(); ++li) {
        LayerRun& run = layers_[li];
        if (run.state < 0) continue;
        const auto& L = compiled_->layers[li];
        const auto& s = L.states[run.state];
        const double prev = run.normalized;
        // The clock counts in state lengths: 0.1 s at state speed 2 and length 0.5 adds 0.4. The
        // floor on the length avoids dividing by zero. QuietStep, CatchUp and CheckSleeper repeat
        // this arithmetic in the same order, and check mode compares results bit for bit, so
        // change them together.
        run.normalized += scaled * s.speed / std::max(s.length, 1e-4f);

        auto holds = [&](const AnimatorController::Compiled::Transition& t) {
            if (t.to == run.state && !t.toSelf) return false;
            if (t.hasExitTime) {
                const double e = t.exitTime;
                // With e = 0.9, a step from 0.85 to 0.95 takes the floor from -1 to 0 and passes.
                // The next step to 1.05 leaves it at 0 and does not, so the exit opens once per
                // cycle. A transition whose conditions fail in that step waits for the next cycle.
                if (s.loop) {
                    // Passed e in some cycle during this step.
                    if (!(std::floor(run.normalized - e + kEps) > std::floor(prev - e + kEps))) return false;
                } else if (run.normalized + kEps < e) {
                    return false;
                }
            }
            for (const auto& c : t.conditions)
                if (!ConditionHolds(c, values_)) return false;
            return true;
        };

        // The first transition that holds wins, and those from any state are tried before the
        // state's own.
        const AnimatorController::Compiled::Transition* fire = nullptr;
        for (const auto& t : L.fromAny)
            if (holds(t)) {
                fire = &t;
                break;
            }
        if (!fire)
            for (const auto& t : L.fromState[run.state])
                if (holds(t)) {
                    fire = &t;
                    break;
                }
        if (fire) {
            // Only the transition taken uses up its triggers, so one that did not fire leaves them
            // set. Layers are stepped in order, so a trigger used here is already gone for the
            // layers after it.
            for (const auto& c : fire->conditions)
                if (c.type == AnimatorParameterType::Trigger) values_[c.param].b = false;
            // The new state begins at the offset; time the old state ran beyond its exit point is
            // not carried over.
            Enter(li, fire->to, fire->offset);
        }
        // Samples after the transition, so a state just entered shows its pose in the same step.
        // The callback may replace the compiled form, so L, s and fire must not be used after this
        // call.
        SampleLayer(li);
        if (!compiled_ || li >= layerCount()) return;  // a pose callback unbound us
    }
    if (quiet && entries_ != entriesBefore)
        World::ReportCheckFault("animator '" + gameObject().name() + "' took a transition its quick step would skip");
    // Known answers are reused until something stirs the animator. Check mode works them out on
    // each full step to catch a change that came without a Stir.
    if (!restKnown_ || World::checkFrames) LearnRest();
    restful_ = atRest_;
}

// The clock arithmetic of a full step, so times stay exact. Unless every
// layer stays below its quietUntil nothing moves and the answer is false.
bool Animator::QuietStep(double scaled, bool commit) {
    constexpr int kKept = 4;  // layers whose new clocks are kept between the two passes
    double next[kKept];
    const int n = layerCount();
    for (int li = 0; li < n; ++li) {
        // The first pass only computes, so a refusal by a later layer leaves the earlier layers'
        // clocks untouched for the full step that follows.
        const LayerRun& run = layers_[li];
        if (run.state < 0) continue;
        const auto& s = compiled_->layers[li].states[run.state];
        const double clock = run.normalized + scaled * s.speed / std::max(s.length, 1e-4f);
        // Uses the same slack as the exit test in the full step, so both agree on when the time is
        // reached. The negated form also refuses a clock that is not a number. At rest there is no
        // limit to keep to.
        if (!atRest_ && !(clock + kEps < run.quietUntil)) return false;
        if (li < kKept) next[li] = clock;
    }
    // Check mode asks without committing, because the full step then moves the clocks itself.
    if (!commit) return true;
    for (int li = 0; li < n; ++li) {
        LayerRun& run = layers_[li];
        if (run.state < 0) continue;
        if (li < kKept) {
            run.normalized = next[li];
            continue;
        }
        // Layers beyond the kept ones are computed a second time from the same inputs, which gives
        // the same clocks as the first pass.
        const auto& s = compiled_->layers[li].states[run.state];
        run.normalized += scaled * s.speed / std::max(s.length, 1e-4f);
    }
    return true;
}

// The least exit time among the transitions whose conditions hold now: a
// non-looping state can take none of them before it. A transition without
// an exit time, or one from a looping state, may fire on any step.
double Animator::ComputeQuietUntil(int layer) const {
    // Plus infinity means nothing can fire until something changes; minus infinity means the layer
    // needs the full step each time.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const LayerRun& run = layers_[layer];
    if (run.state < 0) return kInf;
    const auto& L = compiled_->layers[layer];
    const auto& s = L.states[run.state];
    if (s.sample) return -kInf;
    double until = kInf;
    auto consider = [&](const AnimatorController::Compiled::Transition& t) {
        if (t.to == run.state && !t.toSelf) return;
        for (const auto& c : t.conditions)
            if (!ConditionHolds(c, values_)) return;
        // Exit times of 0.9 and 0.6 give 0.6. Once the value is minus infinity, std::min keeps it
        // there, so the order of the transitions does not matter.
        until = t.hasExitTime && !s.loop ? std::min(until, static_cast<double>(t.exitTime)) : -kInf;
    };
    for (const auto& t : L.fromAny) consider(t);
    for (const auto& t : L.fromState[run.state]) consider(t);
    return until;
}

// At rest exactly when no layer has anything that may fire: ComputeAtRest's
// answer, which check mode works out beside it.
void Animator::LearnRest() {
    // Combines the layers: limits of infinity and 0.8 make the animator quiet but not at rest, two
    // infinities make it both, and a single minus infinity makes it neither.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    bool rest = true, quiet = true;
    bool stale = false;
    for (int li = 0; li < layerCount(); ++li) {
        const double until = ComputeQuietUntil(li);
        // restKnown_ is still true here only in check mode. The answer should then come out the
        // same as before; a difference means something it depends on changed without a Stir.
        stale = stale || (restKnown_ && std::bit_cast<uint64_t>(until) != std::bit_cast<uint64_t>(layers_[li].quietUntil));
        layers_[li].quietUntil = until;
        rest = rest && until == kInf;
        quiet = quiet && until > -kInf;
    }
    // Without a controller the loop runs over no layers and leaves rest true, so that case is
    // ruled out here.
    rest = rest && compiled_;
    stale = stale || (restKnown_ && rest != atRest_);
    if (World::checkFrames && rest != ComputeAtRest())
        World::ReportCheckFault("animator '" + gameObject().name() + "' finds it rests where the full answer differs");
    if (stale) World::ReportCheckFault("animator '" + gameObject().name() + "' kept a stale answer to what may fire");
    atRest_ = rest;
    quiet_ = quiet;
    restKnown_ = true;
}

// ---------------------------------------------------------------- sleep

void Animator::Sleep(uint64_t fromFrame) {
    // fromFrame is the first frame the sleeper still owes. Speed and time source are copied so
    // those frames count at the old values even if the settings change before it wakes.
    sleeping_ = true;
    sleepFrom_ = fromFrame;
    sleepSpeed_ = speed;
    sleepUnscaled_ = useUnscaledTime;
    shadow_.clear();
    // Check mode keeps a second set of clocks that CheckSleeper moves frame by frame, to compare
    // with what CatchUp works out from the record.
    if (World::checkFrames)
        for (const LayerRun& run : layers_) shadow_.push_back(run.normalized);
}

// Bit for bit: a speed of -0 steps differently from one of +0.
bool Animator::SameClock() const {
    return std::bit_cast<uint32_t>(static_cast<float>(speed)) == std::bit_cast<uint32_t>(sleepSpeed_) &&
           useUnscaledTime == sleepUnscaled_;
}

// Replays the recorded frames so the clocks read as if each step had been taken. It is const
// because getters call it, and the animator stays asleep.
void Animator::CatchUp() const {
    if (!sleeping_) return;
    const AnimationSystem* system = world().FindService<AnimationSystem>();
    if (!system) return;
    const uint64_t due = system->FramesDueFor(systemIndex_);
    auto* self = const_cast<Animator*>(this);
    // Layer by layer: each clock gets the additions of its steps in their order.
    for (int li = 0; li < layerCount(); ++li) {
        LayerRun& run = self->layers_[li];
        if (run.state < 0) continue;
        const auto& s = compiled_->layers[li].states[run.state];
        const double stateSpeed = s.speed;
        const double length = std::max(s.length, 1e-4f);
        double clock = run.normalized;
        for (uint64_t f = sleepFrom_; f < due; ++f) {
            const AnimationSystem::FrameTime& ft = system->FrameAt(f);
            const double scaled = static_cast<double>(sleepUnscaled_ ? ft.unscaled : ft.scaled) * sleepSpeed_;
            // Adds frame by frame instead of multiplying a total, since rounding would make the
            // two differ in the last bits.
            clock += scaled * stateSpeed / length;
        }
        run.normalized = clock;
    }
    // The frames just counted are no longer owed, so a second call in the same frame adds nothing.
    if (due > sleepFrom_) sleepFrom_ = due;
    if (!shadow_.empty()) {
        for (int li = 0; li < layerCount() && li < static_cast<int>(shadow_.size()); ++li)
            if (std::bit_cast<uint64_t>(shadow_[li]) != std::bit_cast<uint64_t>(layers_[li].normalized)) {
                World::ReportCheckFault("animator '" + gameObject().name() +
                                        "' counted its sleep differently from its steps");
                break;
            }
    }
}

void Animator::Wake() {
    if (!sleeping_) return;
    // Must come before sleeping_ is cleared, since CatchUp returns at once for an animator that is
    // awake.
    CatchUp();
    sleeping_ = false;
    shadow_.clear();
    // Without the mark, the step would go on passing over an animator that is now awake.
    if (system_) system_->MarkVisit(systemIndex_, true);
}

void Animator::CheckSleeper(float dt) {
    // A sleeper has to be at rest and bound; anything else means it was changed without being
    // woken.
    if (!atRest_ || !compiled_) World::ReportCheckFault("animator '" + gameObject().name() + "' sleeps with work to do");
    // The sizes differ when check mode was off as the sleep began, and then there are no shadow
    // clocks to move on.
    if (shadow_.size() != layers_.size()) return;
    const double scaled = static_cast<double>(dt) * speed;
    for (int li = 0; li < layerCount(); ++li) {
        const LayerRun& run = layers_[li];
        if (run.state < 0) continue;
        const auto& s = compiled_->layers[li].states[run.state];
        shadow_[li] += scaled * s.speed / std::max(s.length, 1e-4f);
    }
}

// ---------------------------------------------------------------- waits

detail::WaitAwaiter Animator::WaitForStateEnd(int layer) {
    // The wait may outlast the animator, so it holds a Ref, which gives null once the object is
    // gone, instead of this.
    Ref<Animator> self(this);
    if (!ValidLayer(layer, "WaitForStateEnd")) return WaitUntil([] { return true; });
    const uint64_t entry = layers_[layer].entry;
    const auto compiled = compiled_;
    return WaitUntil([self, layer, entry, compiled] {
        const Animator* a = self.Get();
        // Tested before layers_ is indexed: with the same compiled form the layer number is still
        // valid. The captured pointer also keeps the old form alive, so a new one cannot turn up
        // at its address.
        if (!a || a->compiled_ != compiled) return true;
        // Restarting the same state gives a new entry number and ends this wait as well. A looping
        // state ends it only by being left or restarted.
        return a->layers_[layer].entry != entry || a->StateDone(layer);
    });
}

detail::WaitAwaiter Animator::WaitForStateEnd(std::string stateName, int layer) {
    Ref<Animator> self(this);
    if (!ValidLayer(layer, "WaitForStateEnd")) return WaitUntil([] { return true; });
    const int state = Lookup(compiled_->layers[layer].stateIndex, stateName);
    if (state < 0) {
        Warn("state:" + stateName, "Animator: wait for unknown state '" + stateName + "' on '" +
                                       gameObject().name() + "' ends at once");
        return WaitUntil([] { return true; });
    }
    const LayerRun& run = layers_[layer];
    // The entry that counts: the current one when the state plays now, else the next one.
    const uint64_t from = run.state == state ? run.entry : entries_ + 1;
    const auto compiled = compiled_;
    return WaitUntil([self, layer, state, from, compiled] {
        const Animator* a = self.Get();
        if (!a || a->compiled_ != compiled) return true;
        const LayerRun& r = a->layers_[layer];
        const uint64_t entered = r.lastEntry[state];
        // If entries_ is 7 and the state is not playing, from is 8, so an earlier stay numbered 5
        // does not count and the wait holds until the state is entered again.
        if (entered < from) return false;
        // lastEntry remembers the stay even if the state was entered and left between two checks,
        // so such a short stay still ends the wait. If the state restarts while playing, both
        // numbers move together and the wait follows the new run.
        return r.entry != entered || a->StateDone(layer);
    });
}

}  // namespace engine
