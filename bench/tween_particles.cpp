// Frame cost of tweens and particles: 5,000 running tweens (moves, scales and a sequence mix), and
// 20,000 live particles (simulation, attraction, and building their quads).
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleAttractor.h"
#include "engine/particles/ParticleMesh.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times two kinds of per-frame work, tween updates and particle simulation with quad building,
// each on a scene built outside the timed loop. A benchmark first initializes the runtime here,
// then fills the scene through MakeTweens or MakeParticles, runs its loop, reads its counter and
// shuts the runtime down. The order matters, as the scene and the counters belong to the running
// engine. Tweens are measured both alone and inside a whole Runtime::Step.
void Start() {
    engine::RuntimeOptions options;
    options.dataDir = "/tmp/zephrin-bench-tween";
    engine::Runtime::Initialize(options);
}

// Endless tweens on 5,000 objects: 2,000 moves, 2,000 scales, 1,000 two-step sequences.
void MakeTweens() {
    for (int i = 0; i < 5000; ++i) {
        auto* t = engine::GameObject::Create("Tweened")->transform();
        // The remainders split every ten objects 4:4:2. With i from 0 to 9, 4 and 9 get sequences,
        // 0, 2, 6 and 8 get moves, and 1, 3, 5 and 7 get scales.
        if (i % 5 == 4) {
            auto s = engine::Tweens::Sequence().SetTarget(t).SetLoops(-1, engine::LoopType::Restart);
            // The second step returns y to 0, where the object began, so Restart repeats the
            // one-second cycle without a jump.
            s.Append(engine::DOLocalMoveY(t, 10.0f, 0.5f)).Append(engine::DOLocalMoveY(t, 0.0f, 0.5f));
        } else if (i % 2 == 0) {
            // Durations run from 1.0 to 1.6 s by i % 7, so the moves don't all turn around on the
            // same frame.
            engine::DOLocalMove(t, {100.0f + i, 50.0f, 0}, 1.0f + (i % 7) * 0.1f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
        } else {
            engine::DOScale(t, 2.0f, 0.8f)
                .SetEase(engine::Ease::OutBack)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
}

void BM_FiveThousandTweens_TweenUpdate(benchmark::State& state) {
    Start();
    MakeTweens();
    // Calls the tween engine directly, leaving the rest of the runtime's step out of the figure.
    for (auto _ : state) engine::Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
    state.counters["tweens"] = engine::Tweens::TotalActiveTweens();
    engine::Runtime::Shutdown();
}
BENCHMARK(BM_FiveThousandTweens_TweenUpdate)->Unit(benchmark::kMicrosecond);

void BM_FiveThousandTweens_RuntimeStep(benchmark::State& state) {
    Start();
    MakeTweens();
    for (auto _ : state) engine::Runtime::Step(1.0f / 60.0f);
    state.counters["tweens"] = engine::Tweens::TotalActiveTweens();
    engine::Runtime::Shutdown();
}
BENCHMARK(BM_FiveThousandTweens_RuntimeStep)->Unit(benchmark::kMicrosecond);

// 20 systems of up to 1,000 particles each, living 1.5 to 2 s and kept at the cap by their rate (so
// particles are born and die every frame); with the attractor they fly until they arrive instead.
std::vector<engine::ParticleSystem*> MakeParticles(bool attract, bool trails) {
    std::vector<engine::ParticleSystem*> systems;
    engine::ParticleAttractor* attractor = nullptr;
    if (attract) {
        attractor = engine::GameObject::Create("Attractor")->AddComponent<engine::ParticleAttractor>();
        attractor->transform()->SetPosition({1.0e6f, 0, 0});  // far: particles fly the whole run
        attractor->SetDelayRate(0.1f);
        attractor->SetMovement(engine::ParticleAttractor::Movement::Smooth);
        attractor->SetMaxSpeed(0.01f);
    }
    for (int i = 0; i < 20; ++i) {
        auto* ps = engine::GameObject::Create("PS")->AddComponent<engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.maxParticles = 1000;
        ps->main.startLifetime = engine::MinMaxCurve::Between(1.5f, 2.0f);
        ps->main.loop = true;
        ps->main.startSpeed = engine::MinMaxCurve::Between(1, 3);
        ps->main.gravityModifier = 0.1f;
        // Even at the shortest lifetime, 800 a second for 1.5 s would give 1,200 live particles,
        // so the cap of 1,000 is what holds the count.
        ps->emission.rateOverTime = 800;
        ps->emission.bursts.push_back(engine::Burst{0, 1000, 1, 0.01f, 1});
        ps->shape.shapeType = engine::ParticleShape::Circle;
        ps->sizeOverLifetime.enabled = true;
        ps->sizeOverLifetime.size = engine::MinMaxCurve::Of(engine::AnimationCurve::EaseInOut(0, 1, 1, 0));
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color =
            engine::Gradient::Between(engine::Color::white(), engine::Color::clear());
        // Only this switch differs between the variants; the two trail settings below are set
        // either way.
        ps->trails.enabled = trails;
        ps->trails.minVertexDistance = 0.25f;
        ps->trails.lifetime = 0.42f;
        ps->Play();
        if (attractor) attractor->AddParticleSystem(ps);
        systems.push_back(ps);
    }
    // One untimed step after every system has started, so the quad benchmark, which never steps in
    // its loop, has simulated particles to draw.
    engine::Runtime::Step(1.0f / 60.0f);
    return systems;
}

int Count(const std::vector<engine::ParticleSystem*>& systems) {
    int n = 0;
    for (auto* ps : systems) n += ps->particleCount();
    return n;
}

void BM_TwentyThousandParticles_Step(benchmark::State& state) {
    Start();
    auto systems = MakeParticles(state.range(0) != 0, state.range(1) != 0);
    for (auto _ : state) engine::Runtime::Step(1.0f / 60.0f);
    // Read before Shutdown, because the vector holds plain pointers to components of the running
    // scene.
    state.counters["particles"] = Count(systems);
    engine::Runtime::Shutdown();
}
BENCHMARK(BM_TwentyThousandParticles_Step)
    ->ArgNames({"attractor", "trails"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_TwentyThousandParticles_BuildQuads(benchmark::State& state) {
    Start();
    auto systems = MakeParticles(false, false);
    std::vector<engine::UIVertex> vertices;
    // Room for 20 systems of 1,000 particles at four vertices each, 80,000 in all. As clear()
    // keeps the capacity, the timed loop doesn't measure reallocation.
    vertices.reserve(20000 * 4);
    for (auto _ : state) {
        vertices.clear();
        for (auto* ps : systems) engine::ParticleMesh::AppendQuads(*ps, ps->SimulationToWorld(), vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    // The vector still holds the last iteration's output, four vertices to a quad.
    state.counters["quads"] = static_cast<double>(vertices.size() / 4);
    engine::Runtime::Shutdown();
}
BENCHMARK(BM_TwentyThousandParticles_BuildQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
