#pragma once
// A particle effect with a small, exact model: every particle lives exactly
// startLifetime seconds from its emission; emission gives burstCount at the
// start of each cycle plus emissionRate per second while the cycle lasts
// (fractions carry over between frames). Nothing here draws from a random
// source, so effects never disturb the game's seeded sequence; particles keep
// the world position they were emitted at, and the window animates their
// look from their age.
//
// Lifecycle:
//   Play      starts a cycle from its beginning (resumes when paused; does
//             nothing while a cycle is emitting; a finished one-shot whose
//             particles still fly starts over). A cycle waits startDelay, then
//             emits for `duration` seconds; with `loop` it repeats (the delay
//             only before the first), without it the system keeps playing
//             until its last particle dies, then is stopped.
//   Stop      ends emission; particles live on (or go at once with
//             StopEmittingAndClear). Stopped once none remain.
//   Pause     freezes emission and ageing; Play resumes.
//   Clear     removes the particles, nothing else.
// playOnAwake plays the system whenever its object becomes active while the
// system is stopped (first activation, and each spawn from a pool: going
// inactive stops and clears it). Disabling only the component freezes it.
// The *withChildren* calls act on this system and every active system below
// it in the hierarchy.
//
// The step runs in the system's own update, with scaled time (unscaled when
// useUnscaledTime) times simulationSpeed; Simulate advances by hand.
#include <vector>

#include "engine/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
public:
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    struct Particle {
        Vector3 position;
        double age = 0;
        float lifetime = 0;
        float size = 0;
        Color color{};
    };

    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;
    float startDelay = 0;
    float startLifetime = 5;
    Color startColor = Color::White();
    float startSize = 1;
    float emissionRate = 10;  // particles per second while a cycle emits
    int burstCount = 0;       // particles at the start of every cycle
    int maxParticles = 1000;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits at once, within maxParticles, whatever the state.
    void Emit(int count);
    // Advances this system (and its children) by seconds, as a frame would.
    void Simulate(float seconds, bool withChildren = true);

    bool isPlaying() const { return state_ == State::Playing && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const;
    // Playing, paused, or still holding particles.
    bool IsAlive(bool withChildren = true) const;

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle, the start delay included.
    float time() const { return static_cast<float>(elapsed_); }

protected:
    bool WantsUpdate() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    enum class State { Stopped, Playing, Stopping };
    std::vector<ParticleSystem*> Family(bool withChildren);
    void PlayOne();
    void StepOne(double dt);
    void StartCycle();
    void Accumulate(double seconds);
    void SettleIfEmpty();

    State state_ = State::Stopped;
    bool paused_ = false;
    bool burstPending_ = false;
    bool cycleOver_ = false;  // a one-shot run has emitted all it will
    double elapsed_ = 0;
    double emitCarry_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
