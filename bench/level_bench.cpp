// The bot playing every shipped level headless, each in a fresh world as a
// run of the program has it. Reported: simulated frames and turns per second
// of CPU, and how many times faster than real time a level is simulated
// (simulated seconds over CPU seconds).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Boot.h"
#include "data/ServerDataTable.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "level/MapData.h"
#include "play/HeadlessRun.h"

namespace {

using game::HeadlessRun;

HeadlessRun::Result PlayOnce(int level) {
    engine::Prefs::Reset();
    engine::Random::Global().Seed(static_cast<uint64_t>(level));
    engine::World world;
    app::BootGame(world);
    world.Step();  // the progress manager's start step loads the tables
    if (game::MapData::LevelCount() == 0) game::ServerDataTable::Instance()->LoadTableFromLocalFile();
    HeadlessRun::BuildGameScene(world);
    world.Step();
    return HeadlessRun::PlayLevel(world, std::make_shared<game::MapData>(level), {}, 50LL * 60 * 60);
}

void BM_BotPlaysEveryShippedLevel(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "match3-level-bench";
    std::filesystem::create_directories(dir);
    engine::Paths::SetDataDir(dir);
    double frames = 0, turns = 0, seconds = 0;
    int levels = 0;
    for (auto _ : state) {
        const int count = game::MapData::LevelCount() > 0 ? game::MapData::LevelCount() : 45;
        for (int level = 1; level <= count; ++level) {
            const HeadlessRun::Result r = PlayOnce(level);
            frames += static_cast<double>(r.frames);
            turns += r.movesUsed;
            seconds += r.seconds;
            ++levels;
        }
    }
    state.counters["levels"] = benchmark::Counter(levels, benchmark::Counter::kAvgIterations);
    state.counters["sim_frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["turns_per_s"] = benchmark::Counter(turns, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
    engine::Paths::SetDataDir({});
    std::filesystem::remove_all(dir);
    engine::Log::SetEcho(true);
}

}  // namespace

BENCHMARK(BM_BotPlaysEveryShippedLevel)->Unit(benchmark::kSecond)->Iterations(1);
