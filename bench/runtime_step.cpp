// Frame cost of the runtime: a scene of 10,000 updating components and 10,000 pending game-time delays.
#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : engine::ComponentBase<Spinner> {
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

engine::Task<void> LongWait(double seconds) {
    co_await engine::Delay(seconds);
}

void BM_StepTenThousandComponentsAndDelays(benchmark::State& state) {
    engine::RuntimeOptions options;
    options.dataDir = "/tmp/zephrin-bench-runtime";
    engine::Runtime::Initialize(options);
    for (int i = 0; i < 1000; ++i) {
        auto* root = engine::GameObject::Create("Root");
        for (int j = 0; j < 10; ++j)
            engine::GameObject::Create("Child", root->transform())->AddComponent<Spinner>();
    }
    std::vector<engine::Task<void>> waits;
    waits.reserve(10000);
    // Spread over a long span so that a few expire and re-arm each frame, as game timers do.
    for (int i = 0; i < 10000; ++i) waits.push_back(LongWait(1000.0 + i));
    engine::Runtime::Step(1.0f / 60.0f);
    for (auto _ : state) engine::Runtime::Step(1.0f / 60.0f);
    state.counters["components"] = static_cast<double>(engine::Runtime::ActiveComponentCount());
    engine::Runtime::Shutdown();
}
BENCHMARK(BM_StepTenThousandComponentsAndDelays)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
