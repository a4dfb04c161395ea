/*
 * Sends each line to an optional sink and then, depending on the echo switches, to standard error.
 * The shared state sits in function-local statics, created on first use, so logging already works
 * while other static objects are being built. LogCapture swaps its own sink in and puts the old
 * one back.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
bool& echo() {
    static bool e = true;
    return e;
}
bool& echoInfo() {
    static bool e = true;
    return e;
}
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warn] ";
        case LogLevel::Error: return "[error] ";
        case LogLevel::Notice: return "";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
void Log::Notice(std::string_view m) { Write(LogLevel::Notice, m); }

void Log::Write(LogLevel level, std::string_view message) {
    std::string text(message);
    // Runs before the echo checks, so the sink receives lines that are not printed.
    if (sink()) sink()(level, text);
    if (level == LogLevel::Info && !echoInfo()) return;
    // Turning echo off has an effect only while a sink is set.
    if (!sink() || echo()) std::fprintf(stderr, "%s%s\n", prefix(level), text.c_str());
}

Log::Sink Log::SetSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void Log::SetEcho(bool e) { echo() = e; }
void Log::SetEchoInfo(bool e) { echoInfo() = e; }

LogCapture::LogCapture() {
    // The sink holds this, which is why copying is deleted. Nested captures must end in reverse
    // order.
    previous_ = Log::SetSink([this](LogLevel level, const std::string& text) {
        lines_.push_back({level, text});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace engine
