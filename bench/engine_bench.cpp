// Engine overhead of one frame: 1,000 objects with per-frame calls, 1,000 routines,
// 1,000 pooled despawns and spawns and 1,000 running tweens.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace {

struct Ticker : engine::Component {
    int ticks = 0;
    void OnUpdate() override { ++ticks; }
};

// Counts before it suspends, so each resume adds exactly one. The counter is held by pointer and
// must outlive every step that resumes the routine.
engine::Routine Loop(int* counter) {
    for (;;) {
        ++*counter;
        co_await engine::NextFrame();
    }
}

void BM_FrameStep(benchmark::State& state) {
    // The name must be registered before the first Spawn below asks for it.
    engine::Templates::Register("bench-piece", [](engine::GameObject& root) { root.AddComponent<Ticker>(); });
    engine::World world;
    world.time().targetFrameRate = 50;
    int counter = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* t = world.CreateObject("obj")->AddComponent<Ticker>();
        t->StartRoutine(Loop(&counter));
        // The loops are endless, so the tweens keep running however many iterations are measured;
        // one leg of 0.4 s is 20 frames at 50 fps.
        engine::tween::Move(t->transform(), {0, 12, 0}, 0.4f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Pool& pool = world.pools().Create("Blocks");
    std::vector<engine::GameObject*> live;
    for (int i = 0; i < 1000; ++i) live.push_back(pool.Spawn("bench-piece", {float(i), 0, 0}));
    // One step before the clock starts keeps the first frame of the new objects out of the
    // measurement.
    world.Step();
    for (auto _ : state) {
        // Every frame each pooled piece goes back and comes out again.
        for (auto*& obj : live) {
            pool.Despawn(obj);
            // The loop variable refers to the vector's own entry, so the next iteration despawns
            // the piece spawned here.
            obj = pool.Spawn("bench-piece", {1, 2, 0});
        }
        world.Step();
    }
    benchmark::DoNotOptimize(counter);
    // One item is one whole frame, not one object.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

}  // namespace
