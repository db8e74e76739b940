// The frame cost with 150 gifts in the box while a refill falls into it, headless with physics running,
// against the same box at rest (the baseline of the same run). A refill of three gifts is dropped every
// 60 frames of the timed run, so some gifts are always falling.
#include "tests/support/level/LevelHarness.h"

#include "game/Level/Director/GameManager.h"

#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

namespace {

class RefillRun : public testing_support::LevelTest {
  public:
    void TestBody() override {}
    bool Begin() {
        SetUp();
        testing_support::LevelOptions options;
        options.totalModels = 200;  // 150 at start, 50 left for refills
        for (int id = 1001; id <= 1008; ++id) options.gifts.emplace_back(id, 25);
        options.physics = true;
        StartLevel(options);
        if (RunToEnd(3000) != game::InitialGameLoadState::Ready) return false;
        Step(600);  // the heap settles
        return true;
    }
    void End() { TearDown(); }
    [[nodiscard]] size_t InBox() const { return Gifts().size(); }
    [[nodiscard]] game::GameManager* TheDirector() const { return Director(); }
};

void Frames(benchmark::State& state, bool refill) {
    RefillRun run;
    if (!run.Begin()) {
        state.SkipWithError("the level did not start");
        return;
    }
    game::GameManager* director = run.TheDirector();
    state.counters["gifts_at_start"] = static_cast<double>(run.InBox());
    int frame = 0;
    for (auto _ : state) {
        if (refill && frame % 60 == 0) director->CreateModelUnlimited(true, 0);
        engine::Runtime::Step(1.0f / 60.0f);
        ++frame;
    }
    state.counters["gifts_at_end"] = static_cast<double>(run.InBox());
    run.End();
}

void BM_FrameWith150GiftsAtRest(benchmark::State& state) {
    Frames(state, false);
}
void BM_FrameWith150GiftsWhileARefillFalls(benchmark::State& state) {
    Frames(state, true);
}
BENCHMARK(BM_FrameWith150GiftsAtRest)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_FrameWith150GiftsWhileARefillFalls)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
BENCHMARK_MAIN();
