// The bot playing shipped levels headless, each in a fresh world as a run of
// the program has it. Figures are CPU time of this thread, so a busy machine
// stretches none of them, and cover only the play itself: booting the world
// and reading the tables stay outside the clock.
//
// BM_BotPlaysEveryShippedLevel: every shipped level once (seed = level).
//   sim_s_per_s        simulated seconds per CPU second (times real time)
//   frame_us           mean CPU per frame of bot play (the bot's choices included)
//   bot_turn_us        mean CPU of one bot turn, from choosing the swap until
//                      the board is at rest (it last fell quiet before the
//                      next swap)
//   bot_turn_to_next_us  the same turns until the board took the next swap
//   bare_turn_us       one turn of the bare resolver (BareResolver.h), played
//                      between the levels
//   bot_over_bare      the ratio of the two
//   heaviest_level     the level of the most board work per frame (the CPU of
//   heaviest_frame_us  its play without the bot's choices, over its frames)
//                      and that work
// BM_HeaviestLevelFrames: full bot games of the heaviest level, seeds 1 to 3.
//   mean_frame_us      board work per frame, as heaviest_frame_us
//   worst_frame_us     the longest frame (World::Step), CPU and wall
//   worst_frame_wall_us
//   worst_frame_at     which frame of which game the longest was (by CPU)
//   worst_frame_seed
// Reading this thread's CPU clock is a system call that costs microseconds
// on some machines, so frames are timed one by one only for the worst, in
// a second play of the same deterministic game; the mean comes from a play
// without the per-frame clock.
//
// MATCH3_BENCH_SMOKE set (the smoke test): two levels and one seed, so the
// sanitizer build checks these paths without the full run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BareResolver.h"
#include "BenchSupport.h"
#include "app/Boot.h"
#include "data/ServerDataTable.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "level/MapData.h"
#include "play/GameMain.h"
#include "play/HeadlessRun.h"
#include "screens/SceneControlManager.h"

namespace {

using bench::QuietLog;
using bench::ThreadCpuSeconds;
using game::HeadlessRun;

// Chosen by data: every shipped level played with seeds 1 to 3, four times
// over, ranked by the mean CPU of World::Step; this level came first in
// three runs of four and on average. BM_BotPlaysEveryShippedLevel's
// heaviest_level shows when the ranking moves.
constexpr int kHeaviestLevel = 35;
constexpr int64_t kMaxFrames = 50LL * 60 * 60;
// Bare turns after each level: played between the levels, the two sides of
// the ratio see the same machine, however its load drifts.
constexpr int kBareTurnsPerLevel = 500;

bool Smoke() { return std::getenv("MATCH3_BENCH_SMOKE") != nullptr; }

// The player's files of these runs go to a temporary folder, removed after.
class TempDataDir {
public:
    TempDataDir() : dir_(std::filesystem::temp_directory_path() / "match3-level-bench") {
        std::filesystem::create_directories(dir_);
        engine::Paths::SetDataDir(dir_);
    }
    ~TempDataDir() {
        engine::Paths::SetDataDir({});
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

// The longest frame, from the frame's input hook (its first step after time
// advances) to its render hook (its last), in CPU and in wall time.
struct FrameTimes {
    double startCpu = 0, worstCpu = 0;
    int64_t worstAt = 0;  // which frame of the play, from 1
    std::chrono::steady_clock::time_point startWall;
    double worstWall = 0;
    int64_t count = 0;
};

struct LevelRun {
    HeadlessRun::Result result;
    double cpu = 0;      // the whole play of the level
    double botCpu = 0;   // the bot's choices in it
    int turns = 0;          // turns that the bot followed by another swap
    double turnCpu = 0;     // their CPU from the swap until the board came to rest
    double turnToNext = 0;  // and until the board took the next swap
    FrameTimes frames;
};

LevelRun PlayIn(engine::World& world, int level, uint64_t seed, bool timeFrames);

LevelRun PlayOnce(int level, uint64_t seed, bool timeFrames) {
    engine::Prefs::Reset();
    engine::World world;
    app::BootGame(world);
    return PlayIn(world, level, seed, timeFrames);
}

// Back in the lobby through the scene flow, as a player leaves a level (a
// change the level's end asked for itself runs to its end first).
bool BackToLobby(engine::World& world) {
    game::SceneControlManager* scenes = game::SceneControlManager::Instance();
    constexpr int kChangeFrames = 50 * 60;
    auto settled = [scenes] { return !scenes->IsLoadingScene; };
    if (!world.StepUntil(settled, kChangeFrames)) return false;
    if (scenes->CurrentSceneType != game::SceneType::Lobby &&
        !scenes->LoadScene(game::SceneType::Lobby, game::SceneChangeEffect::Color, engine::Color{0, 0, 0, 0}))
        return false;
    return world.StepUntil(
        [scenes] { return scenes->CurrentSceneType == game::SceneType::Lobby && !scenes->IsLoadingScene; },
        kChangeFrames);
}

// A level played in a booted world: the program's own way in (start-up to
// the lobby, the seed, the level asked for through the scene flow); only the
// level's frames are timed.
LevelRun PlayIn(engine::World& world, int level, uint64_t seed, bool timeFrames) {
    HeadlessRun::Options options;
    options.level = level;
    options.autoplay = true;
    options.seed = seed;
    LevelRun run;
    if (!HeadlessRun::StartLevel(world, options) || !game::GameMain::main.Get()) return run;
    // The hooks read this call's locals: the world may outlive it.
    std::vector<int> hooks;
    struct RemoveHooks {
        engine::World& world;
        std::vector<int>& ids;
        ~RemoveHooks() {
            for (int id : ids) world.RemoveHook(id);
        }
    } removeHooks{world, hooks};
    if (timeFrames) {
        hooks.push_back(world.AddHook(engine::FrameHook::Input, [&f = run.frames] {
            f.startWall = std::chrono::steady_clock::now();
            f.startCpu = ThreadCpuSeconds();
        }));
        hooks.push_back(world.AddHook(engine::FrameHook::Render, [&f = run.frames] {
            const double cpu = ThreadCpuSeconds() - f.startCpu;
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - f.startWall;
            ++f.count;
            if (cpu > f.worstCpu) {
                f.worstCpu = cpu;
                f.worstAt = f.count;
            }
            f.worstWall = std::max(f.worstWall, wall.count());
        }));
    }
    // A turn is at rest when the board last fell quiet before the next swap:
    // cascades that pause for a frame are still the turn, the turn's closing
    // waits on a quiet board are not.
    double turnStart = -1, lastQuiet = -1;
    bool busy = false;
    hooks.push_back(world.AddHook(engine::FrameHook::Render, [&] {
        const game::GameMain* gm = game::GameMain::main.Get();
        if (turnStart < 0 || !gm) return;
        if (!gm->CanIWait()) {
            busy = true;
        } else if (busy) {
            lastQuiet = ThreadCpuSeconds();
            busy = false;
        }
    }));
    // The bot's own choice, handed in as the input: the same swaps as the
    // bot mode (a swap without a side waits, as the bot does without a
    // move), with the CPU clock read as each turn starts and ends.
    const HeadlessRun::SwapSource bot = [&]() -> std::optional<HeadlessRun::Swap> {
        const double now = ThreadCpuSeconds();
        if (turnStart >= 0 && lastQuiet >= 0) {
            run.turnCpu += lastQuiet - turnStart;
            run.turnToNext += now - turnStart;
            ++run.turns;
        }
        turnStart = lastQuiet = -1;
        busy = false;
        game::GameMain* gm = game::GameMain::main.Get();
        std::optional<HeadlessRun::Swap> swap = gm ? HeadlessRun::BotSwap(*gm) : std::nullopt;
        run.botCpu += ThreadCpuSeconds() - now;
        if (!swap) return HeadlessRun::Swap{};
        turnStart = now;
        return swap;
    };
    const double c0 = ThreadCpuSeconds();
    run.result = HeadlessRun::PlayStartedLevel(world, bot, kMaxFrames);
    run.cpu = ThreadCpuSeconds() - c0;
    return run;
}

// The level table is read by a world's boot; the count of its levels.
int ShippedLevelCount() {
    if (game::MapData::LevelCount() == 0) {
        engine::Prefs::Reset();
        engine::World world;
        app::BootGame(world);
        world.Step();
    }
    return game::MapData::LevelCount();
}

// CPU of turns of the bare resolver, a fixed deterministic game.
double BareTurnsCpu(bench::BareResolver& board, int turns) {
    const double c0 = ThreadCpuSeconds();
    int64_t steps = 0;
    for (int i = 0; i < turns; ++i) steps += board.Turn();
    const double seconds = ThreadCpuSeconds() - c0;
    benchmark::DoNotOptimize(steps);
    benchmark::DoNotOptimize(board.Checksum());
    return seconds;
}

void BM_BotPlaysEveryShippedLevel(benchmark::State& state) {
    QuietLog quiet;
    TempDataDir data;
    double frames = 0, seconds = 0, cpu = 0, turnCpu = 0, turnToNext = 0, moves = 0;
    int turns = 0, levels = 0, heaviest = 0;
    double heaviestFrame = 0;
    bench::BareResolver bareBoard(20240601);
    double bareCpu = 0;
    int bareTurns = 0;
    for (auto _ : state) {
        const int count = Smoke() ? std::min(2, ShippedLevelCount()) : ShippedLevelCount();
        // One world for every level, as one run of the program: the tables
        // are read once, and each level is left for the lobby.
        engine::Prefs::Reset();
        engine::World world;
        app::BootGame(world);
        for (int level = 1; level <= count; ++level) {
            if (level > 1 && !BackToLobby(world)) {
                state.SkipWithError(("the lobby did not come back after level " + std::to_string(level - 1)).c_str());
                return;
            }
            const LevelRun r = PlayIn(world, level, static_cast<uint64_t>(level), false);
            if (r.result.frames == 0) {
                state.SkipWithError(("level " + std::to_string(level) + " did not play").c_str());
                return;
            }
            frames += static_cast<double>(r.result.frames);
            seconds += r.result.seconds;
            moves += r.result.movesUsed;
            cpu += r.cpu;
            turnCpu += r.turnCpu;
            turnToNext += r.turnToNext;
            turns += r.turns;
            ++levels;
            const double perFrame = (r.cpu - r.botCpu) / static_cast<double>(r.result.frames);
            if (perFrame > heaviestFrame) {
                heaviestFrame = perFrame;
                heaviest = level;
            }
            bareCpu += BareTurnsCpu(bareBoard, kBareTurnsPerLevel);
            bareTurns += kBareTurnsPerLevel;
        }
    }
    if (levels == 0 || turns == 0) {
        state.SkipWithError("no level was played to a turn's end");
        return;
    }
    if (!bareBoard.Stable()) {
        state.SkipWithError("a bare turn ended on a board with a match");
        return;
    }
    const double bare = bareCpu / bareTurns;
    const double botTurn = turnCpu / turns;
    state.counters["levels"] = levels;
    state.counters["sim_s_per_s"] = seconds / cpu;
    state.counters["sim_frames_per_s"] = frames / cpu;
    state.counters["turns_per_s"] = moves / cpu;
    state.counters["frame_us"] = cpu / frames * 1e6;
    state.counters["bot_turn_us"] = botTurn * 1e6;
    state.counters["bot_turn_to_next_us"] = turnToNext / turns * 1e6;
    state.counters["bare_turn_us"] = bare * 1e6;
    state.counters["bot_over_bare"] = botTurn / bare;
    state.counters["heaviest_level"] = heaviest;
    state.counters["heaviest_frame_us"] = heaviestFrame * 1e6;
}
BENCHMARK(BM_BotPlaysEveryShippedLevel)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HeaviestLevelFrames(benchmark::State& state) {
    QuietLog quiet;
    TempDataDir data;
    const int level = static_cast<int>(state.range(0));
    if (ShippedLevelCount() == 0 || !game::MapData::HasLevel(level)) {
        state.SkipWithError(("no level " + std::to_string(level) + " in the shipped tables").c_str());
        return;
    }
    double cpu = 0, worstCpu = 0, worstWall = 0;
    int64_t frames = 0, worstAt = 0, worstSeed = 0;
    for (auto _ : state) {
        for (uint64_t seed = 1; seed <= (Smoke() ? 1u : 3u); ++seed) {
            const LevelRun plain = PlayOnce(level, seed, false);
            const LevelRun timed = PlayOnce(level, seed, true);
            if (plain.result.frames == 0 || timed.result.frames != plain.result.frames ||
                timed.frames.count != timed.result.frames) {
                state.SkipWithError(("level " + std::to_string(level) + " did not play the same game twice").c_str());
                return;
            }
            cpu += plain.cpu - plain.botCpu;
            frames += plain.result.frames;
            if (timed.frames.worstCpu > worstCpu) {
                worstCpu = timed.frames.worstCpu;
                worstAt = timed.frames.worstAt;
                worstSeed = static_cast<int64_t>(seed);
            }
            worstWall = std::max(worstWall, timed.frames.worstWall);
        }
    }
    state.counters["level"] = level;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["mean_frame_us"] = cpu / static_cast<double>(frames) * 1e6;
    state.counters["worst_frame_us"] = worstCpu * 1e6;
    state.counters["worst_frame_wall_us"] = worstWall * 1e6;
    state.counters["worst_frame_at"] = static_cast<double>(worstAt);
    state.counters["worst_frame_seed"] = static_cast<double>(worstSeed);
}
BENCHMARK(BM_HeaviestLevelFrames)->Arg(kHeaviestLevel)->Unit(benchmark::kSecond)->Iterations(1);

// The yardstick alone, one turn per iteration.
void BM_BareTurn(benchmark::State& state) {
    bench::BareResolver board(20240601);
    int64_t steps = 0, turns = 0;
    for (auto _ : state) {
        steps += board.Turn();
        ++turns;
    }
    benchmark::DoNotOptimize(board.Checksum());
    if (!board.Stable()) state.SkipWithError("a turn ended on a board with a match");
    state.counters["cascade_steps"] =
        benchmark::Counter(static_cast<double>(steps) / static_cast<double>(std::max<int64_t>(1, turns)));
}
BENCHMARK(BM_BareTurn);

}  // namespace
