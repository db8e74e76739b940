// The level's start-up with 150 gifts, headless on the built-in gift content with physics running:
// the frames it spans, its worst frame and the time until the level reports Ready (the director's
// 6 ms budget per frame keeps the frames short), against the phone's 16.7 ms frame.
#include "tests/support/level/LevelHarness.h"

#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

class StartupRun : public testing_support::LevelTest {
  public:
    void TestBody() override {}
    void Begin() {
        SetUp();
        testing_support::LevelOptions options;
        options.totalModels = 150;
        for (int id = 1001; id <= 1008; ++id) options.gifts.emplace_back(id, id <= 1006 ? 19 : 18);
        options.physics = true;
        StartLevel(options);
    }
    void End() { TearDown(); }
};

void BM_LevelStartup150(benchmark::State& state) {
    double frames = 0, worst = 0, ready = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StartupRun run;
        run.Begin();
        state.ResumeTiming();
        const auto start = Clock::now();
        int n = 0;
        double longest = 0;
        while (game::EventManager::CurrentInitialGameLoadState() == game::InitialGameLoadState::Loading &&
               n < 2000) {
            const auto t0 = Clock::now();
            engine::Runtime::Step(1.0f / 60.0f);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            ++n;
        }
        const double total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.PauseTiming();
        if (game::EventManager::CurrentInitialGameLoadState() != game::InitialGameLoadState::Ready)
            state.SkipWithError("the start-up did not reach Ready");
        frames += n;
        worst = std::max(worst, longest);
        ready += total;
        run.End();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / runs;
    state.counters["worst_frame_ms"] = worst;
    state.counters["ready_ms"] = ready / runs;
}
BENCHMARK(BM_LevelStartup150)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
