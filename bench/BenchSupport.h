#pragma once
// What the benchmarks share: this thread's CPU clock and a log that stays quiet.
#include <ctime>
#include <string>

#include "engine/Log.h"

namespace bench {

// CPU time of this thread: a busy machine that preempts the run cannot stretch it.
inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Log::SetEcho(false) alone still prints every line while no sink is set;
// a sink that drops them keeps standard error quiet for real.
class QuietLog {
public:
    QuietLog() : previous_(engine::Log::SetSink([](engine::LogLevel, const std::string&) {})) {
        engine::Log::SetEcho(false);
    }
    ~QuietLog() {
        engine::Log::SetEcho(true);
        engine::Log::SetSink(std::move(previous_));
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

private:
    engine::Log::Sink previous_;
};

}  // namespace bench
