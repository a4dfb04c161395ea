#pragma once
// Plays levels without a window: a game scene reduced to what level play
// needs, driven frame by frame. With the bot each turn swaps the move
// finder's best move, closes the start message and declines continues;
// otherwise swaps come from an input stream, one "x y direction" a line
// (direction up, down, left or right). A run ends with one line per level.
// The same seed and the same input give the same line.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "data/BoosterType.h"
#include "foundation/Side.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class GameMain;
class MapData;

class HeadlessRun {
public:
    struct Options {
        int level = 1;
        bool autoplay = false;
        // Frames one level may take before the run gives up on it.
        int64_t maxFrames = 50LL * 60 * 60;
        // At 0 or more, every booster count is set to this before the level.
        int boosters = -1;
        // Set: the random source is seeded with it as the level is asked
        // for, so the level plays the same whatever the start-up drew.
        std::optional<uint64_t> seed;
        // Above 0: RunGames plays this many levels in a row from the lobby.
        int games = 0;
    };
    struct Swap {
        int x = 0;
        int y = 0;
        Side side = Side::Null;
        // Set: the line uses this booster on (x, y) instead of swapping.
        std::optional<BoosterType> booster = std::nullopt;
    };
    enum class Outcome { Win, Lose, Quit };  // Quit: input or frames ran out
    struct Result {
        int level = 0;
        Outcome outcome = Outcome::Quit;
        int score = 0;
        int stars = 0;
        int movesUsed = 0;
        int64_t frames = 0;
        double seconds = 0;
    };
    // Next swap of the player; none once the input has ended. A swap whose
    // side is Side::Null is no swap: the source has nothing to play yet and
    // is asked again on a later frame.
    using SwapSource = std::function<std::optional<Swap>()>;

    // "x y direction"; none for anything else.
    static std::optional<Swap> ParseSwap(const std::string& line);
    // "booster hammer 3 4", "booster shuffle"; none for anything else.
    static std::optional<Swap> ParseBooster(const std::string& line);
    // "level 3 win score 12345 stars 2 moves 17 frames 2210 seconds 58.40"
    static std::string FormatResult(const Result& result);

    // The bot's swap: the move finder's move of the highest weight
    // (GameMain::MoveWeight), the first of equal weights; none without moves.
    static std::optional<Swap> BotSwap(GameMain& gm);
    // The controller, board, animator, content registry, panel, pools and
    // templates of the game scene, in the world given; returns its root. A
    // scene built outside the scene flow (tests, benchmarks) is made the
    // current one.
    static engine::GameObject* BuildGameScene(engine::World& world);
    // The board's templates and the pools of the game scene (each once).
    static void RegisterGameTemplatesAndPools(engine::World& world);
    // Plain objects under every effect name that has no template: those
    // effects have no looks of their own, and the run needs only their
    // objects.
    static void RegisterEffectStandIns();
    // Starts the level record and runs frames until the level ends; the
    // bot plays when input is empty.
    static Result PlayLevel(engine::World& world, std::shared_ptr<MapData> level, const SwapSource& input,
                            int64_t maxFrames);
    // The same for the level `MapData::main` that the game scene has just
    // started (between two frames); frames are counted from here.
    static Result PlayStartedLevel(engine::World& world, const SwapSource& input, int64_t maxFrames);
    // The way in of a run on a booted world (its first scene is built when it
    // has none): the start-up reaches the lobby, the seed is set and the level
    // `options.level` is asked for through the scene flow and started. False,
    // with a log line, when the level is not in the tables or did not start.
    static bool StartLevel(engine::World& world, const Options& options);
    // Answers the open windows as the bot does (the start message ends at
    // once, every other window is declined with its close button), until
    // none is left or the level's result window is up: true then.
    static bool AnswerWindows();
    // The whole run: StartLevel, then the level is played and its line goes
    // to out. Without a seed the level's random draws start from the
    // source's state at the call. Returns the exit code.
    static int Run(engine::World& world, const Options& options, std::istream& in, std::ostream& out);

    // The bot plays `options.games` levels in a row the way a player goes
    // through the windows: in the lobby it opens the current level's start
    // window and presses Play; after a win it presses Next on the result
    // window once it can be pressed (and Play on the next level's start
    // window, when one opens); after a loss it gives up on the game-over
    // window and starts again from the lobby. One result line a level, as
    // Run prints it. With a seed every level's draws start from it as the
    // press that starts the level goes in, so the same seed on the same
    // progress gives the same lines (a level reached from the lobby plays as
    // Run plays it; one that follows a win in the same game scene finds the
    // pools as the level before left them). Progress is saved as in play, so
    // a later run on the same data folder goes on from there. Returns the
    // exit code: 0 when every level was played to its end, 2 when a level
    // could not start or ran out of frames.
    static int RunGames(engine::World& world, const Options& options, std::ostream& out);
};

}  // namespace game
