// Cost of one engine frame with a battle-sized load: 1,000 active behaviours with an update,
// 150 running routines that wait and restart themselves, 150 repeating named calls.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/scene/World.h"

namespace {

struct Busy : engine::Behaviour {
    float acc = 0;
    void update() override { acc += world().time().deltaTime; }
};

struct Ticker : engine::Behaviour {
    int ticks = 0;
    Ticker() { bindMethod("Tick", [this] { ++ticks; }); }
    engine::Routine loop() {
        co_await engine::wait::seconds(0.05);
        ++ticks;
        startRoutine(loop());
    }
};

void BM_EngineFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "game-bench-frame";
    engine::World world(engine::WorldConfig{dir.string()});
    for (int i = 0; i < 1000; ++i) world.createObject("Busy")->addComponent<Busy>();
    for (int i = 0; i < 150; ++i) {
        auto* t = world.createObject("Ticker")->addComponent<Ticker>();
        t->startRoutine(t->loop());
        t->invokeRepeating("Tick", 0.01f * (i % 10), 0.1f);
    }
    world.step(1.0 / 60.0);
    for (auto _ : state) world.step(1.0 / 60.0);
    state.SetLabel("target: under 100 us per frame");
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
