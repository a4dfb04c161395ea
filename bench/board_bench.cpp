// Board work per frame: a full 9 by 9 board with a generator on every top
// cell; each iteration crushes an L of nine pieces (what a large match
// clears) and runs frames until the board is quiet again. Reported: frames
// until quiet and the time of one frame, which must stay far inside the
// 20 ms of a 50 fps frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "board/AnimationAssistant.h"
#include "board/BoardManager.h"
#include "board/BoardTemplates.h"
#include "board/ContentAssistant.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Pools.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "level/MapBoardData.h"
#include "level/MapData.h"
#include "level/PacketGameMapData.h"
#include "pieces/BombMixEffect.h"
#include "pieces/Chip.h"
#include "pieces/ObstacleTemplates.h"
#include "pieces/PieceTemplates.h"
#include "play/GameMain.h"

namespace {

using namespace game;

struct BoardScene {
    engine::World world;
    GameMain* gm = nullptr;
    BoardManager* board = nullptr;

    BoardScene() {
        world.time().targetFrameRate = 50;
        engine::Random::Global().Seed(2024);
        RegisterBoardTemplates();
        RegisterObstacleTemplates();
        RegisterPieceTemplates();
        for (const char* pool : {"Blocks", "GameEffect", "GamePlaying"}) world.pools().Create(pool);
        Slot::isFirstJellyComplete = true;
        engine::GameObject* scene = world.CreateObject("Game");
        scene->SetActive(false);
        gm = scene->AddComponent<GameMain>();
        board = scene->AddComponent<BoardManager>();
        scene->AddComponent<AnimationAssistant>();
        auto* content = scene->AddComponent<ContentAssistant>();
        for (const auto& name : BoardContentItemNames()) content->cItems.push_back({name, "board"});
        for (const auto& name : ObstacleContentItemNames()) content->cItems.push_back({name, "obstacle"});
        content->cItems.push_back({"Lightning", "effect"});
        scene->SetActive(true);

        PacketGameMapData record;
        for (int i = 0; i < 81; ++i) record.board_data += std::string(i ? "," : "") + (i >= 72 ? "R:G" : "R");
        record.drop_block_prob = "20,20,20,20,20,0";
        MapData::main = std::make_shared<MapData>();
        MapData::main->listBoardData = {std::make_shared<MapBoardData>(record)};
        board->StartBoard();
        BombMixEffect::Initialize();
        StepUntilQuiet();
    }
    ~BoardScene() { MapData::main.reset(); }

    // Frames until the board has been quiet for more than 0.1 s (a crush
    // ends a frame before the pieces above start to fall).
    int StepUntilQuiet() {
        int frames = 0, quiet = 0;
        while (quiet <= 5 && frames < 5000) {
            world.Step();
            ++frames;
            quiet = gm->CanIWait() ? quiet + 1 : 0;
        }
        return frames;
    }

    void CrushL() {
        for (int x = 2; x < 7; ++x) board->SlotCrush(x, 4, true, ScoreType::None, true, 0, -1, Side::Null, false, -1);
        for (int y = 0; y < 4; ++y) board->SlotCrush(2, y, true, ScoreType::None, true, 0, -1, Side::Null, false, -1);
    }
};

void BM_BoardCascadeToRest(benchmark::State& state) {
    bench::QuietLog quiet;
    BoardScene scene;
    int64_t frames = 0;
    for (auto _ : state) {
        scene.CrushL();
        frames += scene.StepUntilQuiet();
    }
    state.counters["frames_until_quiet"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // Seconds per frame: the CPU time of all iterations over the frames stepped.
    state.counters["time_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoardCascadeToRest)->Unit(benchmark::kMillisecond);

// A combination of two specials swapped in the middle of a full board, as
// the swap hands it over, then frames until the board is quiet. Reported:
// frames until quiet, the mean time of one frame and the worst frame, the
// worst both in wall time and in this thread's CPU time (which a busy machine
// cannot stretch by preempting the run).
void CombinationToRest(benchmark::State& state, Powerup first, Powerup second) {
    bench::QuietLog quiet;
    BoardScene scene;
    int64_t frames = 0;
    double worst = 0, worstCpu = 0;
    for (auto _ : state) {
        Chip* a = scene.board->AddPowerup(4, 4, first, -1);
        Chip* b = scene.board->AddPowerup(5, 4, second, -1);
        if (!a || !b) {
            state.SkipWithError("the specials could not be made");
            break;
        }
        const ChipType ta = a->chipType, tb = b->chipType;
        a->HideChip(true);
        b->HideChip(true);
        BombMixEffect::Mix(ta, tb, scene.board->GetSlot(5, 4)->slotForChip.Get(),
                           scene.board->GetSlot(4, 4)->slotForChip.Get(), -1, -1, Side::Right);
        int quiet = 0;
        for (int f = 0; quiet <= 5 && f < 5000; ++f, ++frames) {
            const auto t0 = std::chrono::steady_clock::now();
            const double c0 = bench::ThreadCpuSeconds();
            scene.world.Step();
            worstCpu = std::max(worstCpu, bench::ThreadCpuSeconds() - c0);
            worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            quiet = scene.gm->CanIWait() ? quiet + 1 : 0;
        }
    }
    state.counters["frames_until_quiet"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["time_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["worst_frame_ms"] = worst * 1000;
    state.counters["worst_frame_cpu_ms"] = worstCpu * 1000;
}

void BM_RainbowRainbowToRest(benchmark::State& state) {
    CombinationToRest(state, Powerup::RainbowBomb, Powerup::RainbowBomb);
}
BENCHMARK(BM_RainbowRainbowToRest)->Unit(benchmark::kMillisecond);

void BM_RainbowBombToRest(benchmark::State& state) {
    CombinationToRest(state, Powerup::RainbowBomb, Powerup::SimpleBomb);
}
BENCHMARK(BM_RainbowBombToRest)->Unit(benchmark::kMillisecond);

}  // namespace
