/*
 * Turns the command-line words into an Options value or an error text, and holds the help text.
 * ParseOptions walks the words once from left to right, lets an option take the word after it as
 * its value, and stops at the first error. Each result pairs options with a message: an empty
 * message means success, and a failure carries default options instead of those read so far. Rules
 * between options are checked after the walk, so their order does not matter.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdint>

namespace app {
namespace {
// True only when the whole text is one number that fits T. from_chars stops at the first character
// it cannot use, so "12x" reads 12 but leaves the end pointer at the x and is refused. Empty text,
// a leading space, a leading plus sign and a value out of range are refused as well. Out may
// already be written when the answer is false, as with "12x".
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
}  // namespace

// The list must not include the program name, since the first entry is already read as an option.
// A repeated option overwrites the earlier value. Help does not end the walk, so an error after it
// is still reported.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and moves i onto it, so the loop does not read it again as an
        // option. The word is taken as it stands, even with a leading dash: "--data-dir --verbose"
        // names a folder called "--verbose". At the end of the list it returns false and leaves i
        // unchanged.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--verbose" || a == "-v") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            // The order of the tests matters: a word must be there before it is parsed, and parsed
            // before its range means anything.
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) return {{}, "--frames needs a count of 0 or more"};
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed))
                return {{}, "--seed needs a whole number from 0 to " + std::to_string(UINT64_MAX)};
            // Kept apart from the number, so a given seed can be told from the default even when
            // the two are equal.
            o.seedGiven = true;
        } else if (a == "--level") {
            if (!value(v) || !ParseNumber(v, o.level) || o.level < 1) return {{}, "--level needs a level number of 1 or more"};
        } else if (a == "--games") {
            if (!value(v) || !ParseNumber(v, o.games) || o.games < 1) return {{}, "--games needs a count of 1 or more"};
        } else if (a == "--boosters") {
            if (!value(v) || !ParseNumber(v, o.boosters) || o.boosters < 0)
                return {{}, "--boosters needs a count of 0 or more"};
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--data-dir" || a == "--data") {
            // An empty word, such as a quoted empty argument, counts as a missing folder.
            if (!value(o.dataDir) || o.dataDir.empty()) return {{}, "--data-dir needs a folder"};
        } else if (a == "--assets-dir") {
            if (!value(o.assetsDir) || o.assetsDir.empty()) return {{}, "--assets-dir needs a folder"};
        } else {
            // Whole words are compared, so "--level=3" ends up here, as does a stray word without
            // dashes.
            return {{}, "unknown option '" + a + "' (see --help)"};
        }
    }
    // Values below 1 were refused above, so a number over zero here was accepted from the command
    // line. Both "--level 3 --games 2" and the reverse order are caught.
    if (o.games > 0 && o.level > 0) return {{}, "--games plays from the player's level: it takes no --level"};
    return {o, {}};
}

// The seed limit is built from the same constant as the --seed error, so both texts name the same
// range.
std::string UsageText() {
    return "Usage: match3 [options]\n"
           "\n"
           "  --headless         run without a window\n"
           "  --frames N         stop after N frames (also a --level run: its result says quit)\n"
           "  --level N          start level N (in the window: as soon as the lobby shows)\n"
           "  --autoplay         headless with --level: a bot plays; without it, swaps are read\n"
           "                     from standard input, one \"x y direction\" a line: the piece\n"
           "                     in column x, row y swaps with its neighbour in that direction\n"
           "                     (up, down, left, right or u, d, l, r). (0,0) is the\n"
           "                     bottom-left corner of the 9 by 9 grid, x runs to the right\n"
           "                     and y runs up; not every level has a cell there (level 1\n"
           "                     uses x and y 1 to 7). A line that cannot be read or a swap\n"
           "                     that cannot be made is skipped with a log line. Example, a\n"
           "                     match on level 1:\n"
           "                       echo \"4 4 right\" | match3 --headless --level 1\n"
           "                     A line \"booster kind [x y]\" uses a booster instead (kind\n"
           "                     hammer, candypack, hbomb or vbomb on the cell x y, or\n"
           "                     shuffle); it spends no move. The bot uses none.\n"
           "  --games K          headless: the bot plays K levels in a row from the lobby, as a\n"
           "                     player goes through the windows (the level-start window's\n"
           "                     Play, Next after a win, giving up after a loss), one result\n"
           "                     line a level. It starts at the player's level, and progress is\n"
           "                     saved, so the next run on the same data folder goes on from\n"
           "                     there. Example: match3 --headless --autoplay --games 3 --seed 7\n"
           "  --boosters N       set every booster count to N before the level (saved in\n"
           "                     the data folder)\n"
           "  --seed S           seed of the game's random draws, a whole number from 0 to\n"
           "                     " + std::to_string(UINT64_MAX) + " (same seed, same game);\n"
           "                     without it a seed is drawn and printed, to replay the game\n"
           "  --data-dir DIR     folder of the player's progress and settings (also --data DIR)\n"
           "                     (default: $MATCH3_DATA_DIR, else $XDG_DATA_HOME/match3)\n"
           "  --assets-dir DIR   folder of the shipped resources (default: found beside the program)\n"
           "  --verbose, -v      print the info log lines too (warnings and errors always print)\n"
           "  --help             show this text\n";
}

}  // namespace app
