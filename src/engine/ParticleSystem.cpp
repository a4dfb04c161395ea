/*
 * Runs a particle effect as a small state machine driven by time. The public calls fan out over
 * Family, and the private helpers then act on one system each. Frame updates and Simulate both end
 * in StepOne, which ages and removes particles first, then walks the step through delay, emission
 * and repeated cycles. SettleIfEmpty comes last, turning a stopping system or a finished one-shot
 * into a stopped one once no particles are left.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Tolerance on time comparisons, so a lifetime of 1 s ends on the 60th
// step of 1/60 s despite rounding.
constexpr double kEps = 1e-6;
// A looping cycle shorter than this would spin; it is treated as this long.
constexpr double kMinLoopDuration = 1e-3;
}  // namespace

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    std::vector<ParticleSystem*> all = gameObject().GetComponentsInChildren<ParticleSystem>();
    // An inactive object's own system still answers a direct call.
    if (all.empty() || all.front() != this) all.insert(all.begin(), this);
    return all;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->PlayOne();
}

void ParticleSystem::PlayOne() {
    // Resuming returns before the reset below, so the elapsed time, the emission carry and a
    // pending burst go on from where they froze.
    if (paused_) {
        paused_ = false;
        if (state_ != State::Stopped) return;
    }
    // A stopping system, or a one-shot past its emission, falls through and starts over while its
    // old particles keep flying.
    if (state_ == State::Playing && !cycleOver_) return;  // emitting already
    state_ = State::Playing;
    elapsed_ = 0;
    emitCarry_ = 0;
    cycleOver_ = false;
    StartCycle();
}

void ParticleSystem::StartCycle() {
    // Without a delay the burst appears at once, before any step. With one, the flag stays set
    // until StepOne has passed the delay.
    burstPending_ = true;
    if (startDelay <= 0) {
        burstPending_ = false;
        Emit(burstCount);
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) {
        // A paused system does not step, so the pause must end here or the remaining particles
        // would never age out.
        ps->paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps->particles_.clear();
        if (ps->state_ == State::Playing) ps->state_ = State::Stopping;
        ps->SettleIfEmpty();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    // Stopped systems are skipped, so paused_ is only ever set on one that Play can resume.
    for (ParticleSystem* ps : Family(withChildren))
        if (ps->state_ != State::Stopped) ps->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->particles_.clear();
        if (ps->state_ == State::Stopping) ps->SettleIfEmpty();
    }
}

void ParticleSystem::SettleIfEmpty() {
    if (!particles_.empty()) return;
    // A one-shot stays in Playing after its emission ends, until its last particle is gone.
    if (state_ == State::Stopping || (state_ == State::Playing && cycleOver_)) {
        state_ = State::Stopped;
        paused_ = false;
    }
}

void ParticleSystem::Emit(int count) {
    // The lower bound covers maxParticles being reduced below the number alive. With a limit of
    // 1000 and 990 alive, a request for 25 adds 10 and the rest are dropped, not kept for later.
    int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    if (count <= 0) return;
    Vector3 at = transform().position();
    for (int i = 0; i < count; ++i) particles_.push_back({at, 0.0, startLifetime, startSize, startColor});
}

bool ParticleSystem::isEmitting() const {
    return state_ == State::Playing && !paused_ && !cycleOver_;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (state_ != State::Stopped) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>())
        if (ps != this && ps->state_ != State::Stopped) return true;
    return false;
}

void ParticleSystem::Simulate(float seconds, bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->StepOne(seconds * ps->simulationSpeed);
}

void ParticleSystem::OnUpdate() {
    const TimeState& t = world().time();
    StepOne(static_cast<double>(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * simulationSpeed);
}

void ParticleSystem::OnEnable() {
    // A component that was only switched off keeps its state, so it carries on here instead of
    // restarting.
    if (playOnAwake && state_ == State::Stopped) PlayOne();
}

void ParticleSystem::OnDisable() {
    // Going inactive (a despawn among others) ends the effect; the component
    // switched off alone only freezes it.
    if (!gameObject().activeInHierarchy()) {
        particles_.clear();
        state_ = State::Stopped;
        paused_ = false;
    }
}

void ParticleSystem::Accumulate(double seconds) {
    if (emissionRate <= 0 || seconds <= 0) return;
    // At 10 per second a step of 1/60 s adds about 0.167, so the sixth step emits one particle.
    // kEps lets a sum just under 1 count as 1; the carry is then held at 0 or above. The cap keeps
    // the conversion to int in range.
    emitCarry_ += emissionRate * seconds;
    double whole = std::floor(emitCarry_ + kEps);
    if (whole >= 1) {
        emitCarry_ = std::max(0.0, emitCarry_ - whole);
        Emit(static_cast<int>(std::min(whole, 1e6)));
    }
}

void ParticleSystem::StepOne(double dt) {
    if (state_ == State::Stopped || paused_ || !(dt > 0)) return;
    // Ageing runs before emission, so expired particles free room under maxParticles and new ones
    // start the next step at age 0.
    for (Particle& p : particles_) p.age += dt;
    std::erase_if(particles_, [](const Particle& p) { return p.age + kEps >= p.lifetime; });

    if (state_ == State::Playing && !cycleOver_) {
        const double delay = std::max(0.f, startDelay);
        const double length = loop ? std::max<double>(duration, kMinLoopDuration) : std::max(0.f, duration);
        double remaining = dt;
        // Walk the step through the delay, the emitting part and (looping) the next cycles.
        for (int guard = 0; remaining > 0 && guard < 10000; ++guard) {
            if (elapsed_ < delay) {
                double s = std::min(remaining, delay - elapsed_);
                elapsed_ += s;
                remaining -= s;
                if (elapsed_ + kEps < delay) break;
                // Within kEps the delay counts as over; snapping to its end keeps the next pass
                // from waiting again.
                elapsed_ = std::max(elapsed_, delay);
            }
            if (burstPending_) {
                burstPending_ = false;
                Emit(burstCount);
            }
            const double end = delay + length;
            // Tested after the burst, so a one-shot with duration 0 still emits its burst before
            // it ends.
            if (elapsed_ + kEps >= end) {
                if (!loop) {
                    cycleOver_ = true;
                    elapsed_ += remaining;
                    break;
                }
                // Rewinds to the end of the delay, not to 0, so later cycles do not wait again.
                // With no delay, duration 1, elapsed 0.9 and a step of 0.3, the passes emit for
                // 0.1 s, wrap to 0 with a new burst, then emit for 0.2 s.
                elapsed_ = delay + std::max(0.0, elapsed_ - end);
                StartCycle();
                continue;
            }
            double s = std::min(remaining, end - elapsed_);
            Accumulate(s);
            elapsed_ += s;
            remaining -= s;
        }
        // When the step runs out exactly at the end of the cycle, the loop exits before its own
        // test, so the end is noted here and the system can settle in this same step.
        if (!loop && elapsed_ + kEps >= delay + length) cycleOver_ = true;
    }
    SettleIfEmpty();
}

}  // namespace engine
