// Tween overhead of one frame: a board's worth of pieces bobbing and pulsing.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/World.h"

namespace {

// 1,000 objects, each with an endless yoyo: every second one moves, the others scale.
void BM_TweenFrameStep(benchmark::State& state) {
    engine::World world;
    world.time().targetFrameRate = 50;
    for (int i = 0; i < 1000; ++i) {
        engine::Transform& t = world.CreateObject("piece")->transform();
        engine::Vector3 at{static_cast<float>(i % 9) * 68, static_cast<float>(i / 9) * 68, 0};
        t.SetPosition(at);
        if (i % 2 == 0)
            engine::tween::Move(t, at + engine::Vector3{0, 12, 0}, 0.4f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
        else
            engine::tween::Scale(t, 1.2f, 0.3f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    world.Step();
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TweenFrameStep)->Unit(benchmark::kMicrosecond);

// Short tweens made and finished all the time (a cascade of falls): 100 new ones a frame, 0.1 s each.
void BM_TweenChurn(benchmark::State& state) {
    engine::World world;
    world.time().targetFrameRate = 50;
    std::vector<engine::Transform*> pieces;
    for (int i = 0; i < 100; ++i) pieces.push_back(&world.CreateObject("piece")->transform());
    int completed = 0;
    for (auto _ : state) {
        for (engine::Transform* t : pieces)
            engine::tween::MoveY(*t, t->position().y - 68, 0.1f).OnComplete([&completed] { ++completed; });
        world.Step();
    }
    benchmark::DoNotOptimize(completed);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
