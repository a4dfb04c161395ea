#pragma once
// Log lines to standard error, with a hook through which tests capture them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Notice: a line meant for the player (the seed of a game, say), printed
// without a level tag even when info lines are not.
enum class LogLevel { Info, Warning, Error, Notice };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Notice(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces the sink (empty restores standard error); returns the old one.
    static Sink SetSink(Sink sink);
    // When false, lines go only to the sink (tests keep their output quiet).
    static void SetEcho(bool echo);
    // When false, info lines are not printed to standard error; the sink
    // still receives them. Warnings, errors and notices always print.
    static void SetEchoInfo(bool echo);
};

// Collects every line while alive; restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Log::Sink previous_;
};

}  // namespace engine
