#include "app/Options.h"

#include <charconv>

namespace app {
namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) return {{}, "--frames needs a count of 0 or more"};
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) return {{}, "--seed needs a whole number"};
            o.seedGiven = true;
        } else if (a == "--level") {
            if (!value(v) || !ParseNumber(v, o.level) || o.level < 1) return {{}, "--level needs a level number of 1 or more"};
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return {{}, "--data-dir needs a folder"};
        } else if (a == "--assets-dir") {
            if (!value(o.assetsDir) || o.assetsDir.empty()) return {{}, "--assets-dir needs a folder"};
        } else {
            return {{}, "unknown option '" + a + "' (see --help)"};
        }
    }
    return {o, {}};
}

std::string UsageText() {
    return "Usage: match3 [options]\n"
           "\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames\n"
           "  --level N          start level N directly\n"
           "  --autoplay         headless with --level: a bot plays; without it, swaps are read\n"
           "                     from standard input, one \"x y direction\" a line\n"
           "  --seed S           seed of the game's random draws (same seed, same game)\n"
           "  --data-dir DIR     folder of the player's progress and settings\n"
           "                     (default: $MATCH3_DATA_DIR, else $XDG_DATA_HOME/match3)\n"
           "  --assets-dir DIR   folder of the shipped resources (default: found beside the program)\n"
           "  --help             show this text\n";
}

}  // namespace app
