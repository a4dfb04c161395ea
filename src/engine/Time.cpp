/*
 * Forwards each query to the current world's TimeState. With no current world, readers return
 * neutral values (zero times, scale 1, 60 fps) and setters do nothing.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/World.h"

namespace engine {
namespace {
// Looked up on every call and not cached, so results follow a change of current world.
TimeState* state() {
    World* w = World::Current();
    return w ? &w->time() : nullptr;
}
}  // namespace

float Time::DeltaTime() { return state() ? state()->deltaTime : 0.f; }
float Time::UnscaledDeltaTime() { return state() ? state()->unscaledDeltaTime : 0.f; }
// Float loses precision as time grows: past 262144 s, about three days, its steps are 1/32 s,
// coarser than a 60 fps frame. NowPrecise keeps the double.
float Time::Now() { return state() ? static_cast<float>(state()->time) : 0.f; }
double Time::NowPrecise() { return state() ? state()->time : 0.0; }
float Time::UnscaledNow() { return state() ? static_cast<float>(state()->unscaledTime) : 0.f; }
double Time::UnscaledNowPrecise() { return state() ? state()->unscaledTime : 0.0; }
float Time::RealtimeSinceStartup() { return state() ? static_cast<float>(state()->realtime) : 0.f; }
float Time::TimeScale() { return state() ? state()->timeScale : 1.f; }
void Time::SetTimeScale(float scale) {
    // Negative scales and NaN both become 0.
    if (state()) state()->timeScale = std::max(0.f, scale);
}
int64_t Time::FrameCount() { return state() ? state()->frameCount : 0; }
int Time::TargetFrameRate() { return state() ? state()->targetFrameRate : 60; }
void Time::SetTargetFrameRate(int fps) {
    // Zero or less means "the platform's default", as engines treat it.
    if (state()) state()->targetFrameRate = fps > 0 ? std::min(fps, 1000) : 60;
}

}  // namespace engine
