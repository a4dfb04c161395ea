#pragma once
// Frame time of the current world. Headless, one step advances exactly
// 1/targetFrameRate of unscaled time; tests may step with any delta.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0;           // scaled seconds since the world started
    double unscaledTime = 0;   // unscaled seconds since the world started
    double realtime = 0;       // wall seconds since start (headless: unscaled time)
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
    int targetFrameRate = 60;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float Now();  // scaled seconds since start
    static double NowPrecise();
    static float UnscaledNow();
    static double UnscaledNowPrecise();
    static float RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
