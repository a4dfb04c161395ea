#pragma once
// Command-line options of the match3 program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    int frames = -1;     // headless: frames to run; < 0 runs until the game quits
    uint64_t seed = 1;
    bool seedGiven = false;  // without --seed the program draws one from the clock
    bool verbose = false;    // print info lines too
    std::string dataDir;
    std::string assetsDir;
    int level = 0;       // > 0: start this level directly
    bool autoplay = false;
    int boosters = -1;   // >= 0: every booster count is set to this before the level
    int games = 0;       // > 0: the bot plays this many levels in a row from the lobby, headless
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // set when options is empty
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace app
