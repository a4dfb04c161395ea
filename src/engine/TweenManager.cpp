// The per-world owner of the running tweens, and the calls that find and kill them.
#include "engine/TweenCore.h"

#include "engine/GameObject.h"

namespace engine {

using detail::TweenCore;

namespace detail {

TweenManager* CurrentTweenManager() {
    World* w = World::Current();
    if (!w) {
        Log::Error("Tween: no world");
        return nullptr;
    }
    return &w->Service<TweenManager>();
}

void AfterCompletion(TweenCore& c) {
    // A callback may have restarted it; only a tween still at its end goes.
    if (c.complete && c.autoKill && !c.parent) c.KillNow();
}

}  // namespace detail

TweenManager::TweenManager(World& world) : world_(world) {
    hook_ = world_.AddHook(FrameHook::Tweens, [this] { Step(); });
    cores_.reserve(256);
}

TweenManager::~TweenManager() {
    world_.RemoveHook(hook_);
    // The world is going: its objects are gone already, so nobody hears of this.
    for (auto& c : cores_) {
        c->MarkKilled();
        c->Release();
    }
}

void TweenManager::Add(std::shared_ptr<TweenCore> core) { cores_.push_back(std::move(core)); }

void TweenManager::Step() {
    if (stepping_) return;
    stepping_ = true;
    const TimeState& t = world_.time();
    const double scaled = t.deltaTime;
    const double unscaled = t.unscaledDeltaTime;
    // Tweens made by the callbacks below wait for the next frame.
    const size_t n = cores_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenCore* c = cores_[i].get();
        if (c->killed || c->parent) continue;
        if (!c->playing || c->complete) {
            if (!c->TargetAlive()) c->Die();  // idle ones go with their target too
            continue;
        }
        if (c->GotoPosition(c->position + (c->unscaled ? unscaled : scaled), true)) AfterCompletion(*c);
    }
    Compact();
    stepping_ = false;
}

void TweenManager::Compact() {
    // Nothing was killed or adopted since the last pass: the list holds none to drop.
    if (detail::tweenLeaves == leavesSeen_) {
        if (!World::checkFrames) return;
        for (const auto& c : cores_)
            if (c->killed || c->parent) {
                World::ReportCheckFault("a dead or nested tween was kept in the tween list");
                break;
            }
    }
    // Read first: a kill while dropping (a released callback's captures) makes the next pass look again.
    const uint64_t leaves = detail::tweenLeaves;
    // Dead and adopted tweens leave the list; callbacks of the dead ones are dropped now that none runs.
    std::erase_if(cores_, [](const std::shared_ptr<TweenCore>& c) {
        if (c->parent) return true;
        if (!c->killed) return false;
        c->Release();
        return true;
    });
    leavesSeen_ = leaves;
}

template <class Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
    // Tweens made by completion callbacks are not among those asked for.
    const size_t n = cores_.size();
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenCore> c = cores_[i];
        if (c->killed || c->parent || !pred(*c)) continue;
        if (!c->TargetAlive()) {
            c->Die();
            continue;
        }
        if (complete) c->CompleteNow(false);
        c->KillNow();
        ++count;
    }
    return count;
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    uint64_t serial = target.serial();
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
    uint64_t serial = target.serial();
    bool isObject = dynamic_cast<const GameObject*>(&target) != nullptr;
    for (const auto& c : cores_)
        if (!c->killed && !c->parent && c->hasTarget && c->TargetAlive() &&
            (c->targetSerial == serial || (isObject && c->ownerSerial == serial)))
            return true;
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto& c : cores_)
        if (!c->killed && !c->parent) ++n;
    return n;
}

namespace tween {

using namespace detail;

int KillTweensOf(Arg<const Object> target, bool complete) {
    TweenManager* m = target.ptr ? CurrentTweenManager() : nullptr;
    return m ? m->KillTweensOf(*target.ptr, complete) : 0;
}

int Kill(std::string_view id, bool complete) {
    TweenManager* m = CurrentTweenManager();
    return m ? m->KillById(id, complete) : 0;
}

int KillAll(bool complete) {
    TweenManager* m = CurrentTweenManager();
    return m ? m->KillAll(complete) : 0;
}

bool IsTweening(Arg<const Object> target) {
    TweenManager* m = target.ptr ? CurrentTweenManager() : nullptr;
    return m && m->IsTweening(*target.ptr);
}

int ActiveCount() {
    TweenManager* m = CurrentTweenManager();
    return m ? m->ActiveCount() : 0;
}

void SetDefaultEase(Ease ease) {
    if (TweenManager* m = CurrentTweenManager()) m->defaultEase = ease;
}

}  // namespace tween
}  // namespace engine
