// The frame cost of the black-hole challenge with its field full (the shipped limit of gifts circling the
// black hole, turning and drifting inwards) against a classic level's frame with the same gifts in the box,
// headless with physics running, in the same run. Both boxes hold 48 gifts at rest.
#include "tests/support/level/LevelHarness.h"

#include "game/Level/BlackHole/GameBlackHoleCreate.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

class ChallengeRun : public testing_support::LevelTest {
  public:
    void TestBody() override {}
    bool Begin(bool blackHole) {
        SetUp();
        testing_support::LevelOptions options;
        options.totalModels = 48;
        for (int id = 1001; id <= 1008; ++id) options.gifts.emplace_back(id, 6);
        options.physics = true;
        options.blackHole = blackHole;
        StartLevel(options);
        if (RunToEnd(3000) != game::InitialGameLoadState::Ready) return false;
        Step(600);  // the heap rests and the field fills to its limit
        return true;
    }
    void End() { TearDown(); }
};

void Frames(benchmark::State& state, bool blackHole) {
    ChallengeRun run;
    if (!run.Begin(blackHole)) {
        state.SkipWithError("the level did not start");
        return;
    }
    auto fieldGifts = [] {
        const game::GameBlackHoleCreate* field = game::GameBlackHoleCreate::Existing();
        if (!field) return 0;
        return static_cast<int>(std::count_if(field->activeObjects.begin(), field->activeObjects.end(),
                                              [](const auto& go) { return go.get() != nullptr; }));
    };
    double field = 0, awake = 0;
    int frames = 0;
    for (auto _ : state) {
        engine::Runtime::Step(1.0f / 60.0f);
        field += fieldGifts();
        awake += engine::Physics::awakeBodyCount();
        ++frames;
    }
    state.counters["field_gifts"] = field / std::max(frames, 1);
    state.counters["awake_bodies"] = awake / std::max(frames, 1);
    run.End();
}

void BM_ClassicFrame(benchmark::State& state) {
    Frames(state, false);
}
void BM_BlackHoleFrameWithAFullField(benchmark::State& state) {
    Frames(state, true);
}

}  // namespace

BENCHMARK(BM_ClassicFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_BlackHoleFrameWithAFullField)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_ClassicFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_BlackHoleFrameWithAFullField)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK_MAIN();
