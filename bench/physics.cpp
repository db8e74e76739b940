// The level's heap, physics plus drawing, per 60 Hz frame: 150 gifts that start inside each other on the
// start grid (0.75-unit gifts 0.35 apart, 6 layers of 5 x 5) settle in an open box, then 50 more drop in
// from 16 units above in batches of three. Reports the median, 95th percentile and worst frame (physics
// step plus render submission), the time until every gift sleeps, and the gifts that left the box, against
// the phone's 16.7 ms frame. Headless with the null renderer; the GL back end too when a display is there.
#include "game/Gifts/GiftModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 405, kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kGiftSize = 0.75f;  // scaleInGameLevel 1.5 x spawnScale 0.5
constexpr float kInnerHalf = 2.3f;  // the box's inside, floor at y = 0
constexpr float kWallHeight = 6.0f;
const glm::vec3 kDropBase(0, 3.5f, 0);  // part2: refill drops start 16 units above it

void Slab(glm::vec3 pos, glm::vec3 size, const std::shared_ptr<Material>& m) {
    MeshBuilder mb;
    mb.AddBox({0, 0, 0}, size);
    GameObject* go = GameObject::Create("Wall");
    go->transform()->SetPosition(pos);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mb.Build("Wall"));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->SetLayer(LayerMask::NameToLayer("Stationary"));
}

struct Gift {
    Rigidbody* body;
    double dynamicAt;  // game time the body switches from its arrival (kinematic) to physics
};

struct Scene {
    Transform* items = nullptr;
    std::vector<Gift> gifts;
};

Scene Build() {
    Scene s;
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 9.5f, -6.5f});
    camGo->transform()->SetEulerAngles({55, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetFieldOfView(45);
    cam->SetCullingMask(~LayerMask::GetMask("PreviewItems"));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    auto wall = Material::Create("Lit/Glossy");
    const float t = 0.2f;
    Slab({0, -t / 2, 0}, {2 * kInnerHalf + 2 * t, t, 2 * kInnerHalf + 2 * t}, wall);
    Slab({kInnerHalf + t / 2, kWallHeight / 2, 0}, {t, kWallHeight, 2 * kInnerHalf}, wall);
    Slab({-kInnerHalf - t / 2, kWallHeight / 2, 0}, {t, kWallHeight, 2 * kInnerHalf}, wall);
    Slab({0, kWallHeight / 2, kInnerHalf + t / 2}, {2 * kInnerHalf + 2 * t, kWallHeight, t}, wall);
    Slab({0, kWallHeight / 2, -kInnerHalf - t / 2}, {2 * kInnerHalf + 2 * t, kWallHeight, t}, wall);
    s.items = GameObject::Create("ItemsParent")->transform();
    return s;
}

// A gift as the level makes one: a body on the root, the stage model two levels below; it arrives
// kinematic and turns to physics 0.5 s later with the level's settings.
Rigidbody* AddGift(Scene& s, int n, glm::vec3 position) {
    const int id = 1001 + n % 8, stage = (n / 8) % 4;
    GameObject* root = GameObject::Create("Model_" + std::to_string(id), s.items);
    root->transform()->SetLocalPosition(position);
    root->transform()->SetLocalScale(glm::vec3(kGiftSize));
    GameObject* holder = GameObject::Create("[ROOT]", root->transform());
    game::GiftModels::CreateStageModel(id, stage, holder->transform());
    const int dynamic = LayerMask::NameToLayer("Dynamic");
    for (Transform* t : root->GetComponentsInChildren<Transform>(true)) t->gameObject()->SetLayer(dynamic);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    s.gifts.push_back({rb, Time::time() + 0.5});
    return rb;
}

void Arrive(Scene& s) {
    for (Gift& g : s.gifts) {
        if (g.dynamicAt < 0 || Time::time() < g.dynamicAt) continue;
        g.dynamicAt = -1;
        g.body->SetIsKinematic(false);
        g.body->SetUseGravity(true);
        g.body->SetMaxDepenetrationVelocity(1);
        g.body->SetSolverIterations(std::max(g.body->solverIterations(), 8));
        g.body->SetSolverVelocityIterations(std::max(g.body->solverVelocityIterations(), 2));
    }
}

int OutOfBox(const Scene& s) {
    int out = 0;
    for (const Gift& g : s.gifts) {
        glm::vec3 p = g.body->transform()->position();
        if (std::abs(p.x) > kInnerHalf + 0.05f || std::abs(p.z) > kInnerHalf + 0.05f || p.y < -0.05f) ++out;
    }
    return out;
}

struct Phase {
    std::vector<double> frame, physics, render;
    double restSeconds = -1;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Frames until every gift sleeps (or `limit` seconds), with the per-frame work `extra` first.
// With stopAtRest false the phase runs its whole time (the baselines).
template <class Extra>
Phase Run(Scene& s, Renderer& renderer, SDL_Window* window, double limit, Extra extra,
          bool stopAtRest = true) {
    Phase phase;
    const double start = Time::time();
    while (Time::time() - start < limit) {
        extra();
        auto t0 = Clock::now();
        Arrive(s);
        Runtime::Step(kFrame);
        auto t1 = Clock::now();
        RenderPipeline::RenderFrame(renderer, kWidth, kHeight);
        auto t2 = Clock::now();
        if (window) SDL_GL_SwapWindow(window);
        phase.physics.push_back(Ms(t1 - t0));
        phase.render.push_back(Ms(t2 - t1));
        phase.frame.push_back(Ms(t2 - t0));
        bool arriving =
            std::any_of(s.gifts.begin(), s.gifts.end(), [](const Gift& g) { return g.dynamicAt >= 0; });
        if (!arriving && Physics::awakeBodyCount() == 0) {
            phase.restSeconds = Time::time() - start;
            if (stopAtRest) break;
        }
    }
    return phase;
}

void Report(benchmark::State& state, const char* name, const Phase& p) {
    const std::string n = name;
    state.counters[n + "_median_ms"] = Percentile(p.frame, 0.5);
    state.counters[n + "_p95_ms"] = Percentile(p.frame, 0.95);
    state.counters[n + "_worst_ms"] = Percentile(p.frame, 1.0);
    state.counters[n + "_physics_median_ms"] = Percentile(p.physics, 0.5);
    state.counters[n + "_physics_p95_ms"] = Percentile(p.physics, 0.95);
    state.counters[n + "_render_median_ms"] = Percentile(p.render, 0.5);
    state.counters[n + "_rest_s"] = p.restSeconds;
    state.counters[n + "_frames"] = static_cast<double>(p.frame.size());
}

void Heap(benchmark::State& state, Renderer& renderer, SDL_Window* window) {
    for (auto _ : state) {
        RuntimeOptions options;
        options.headless = window == nullptr;
        Runtime::Initialize(options);
        Screen::SetSize(kWidth, kHeight);
        Scene s = Build();
        // Baseline: the empty box for two seconds.
        Phase empty = Run(
            s, renderer, window, 2.0, [] {}, false);
        // The start grid: each layer a square of 5 x 5 cells 0.35 apart, layers 0.35 apart.
        int n = 0;
        for (int layer = 1; layer <= 6; ++layer)
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 5; ++col, ++n)
                    AddGift(s, n, {(col - 2) * 0.35f, layer * 0.35f, (row - 2) * 0.35f});
        Phase settle = Run(s, renderer, window, 20.0, [] {});
        // Refills as the level drops them: two batches of three at the drop point (batch 1 starting one
        // unit higher, so its gifts begin where batch 0's upper two are), one refill every 1.5 s.
        int dropped = 0;
        double nextRefill = Time::time();
        Phase drop = Run(s, renderer, window, 40.0, [&] {
            if (dropped >= 50 || Time::time() < nextRefill) return;
            for (int batch = 0; batch < 2; ++batch)
                for (int i = 0; i < 3 && dropped < 50; ++i, ++dropped)
                    AddGift(s, n++, kDropBase + glm::vec3(0, 16.0f + batch + i, 0));
            nextRefill = Time::time() + 1.5;
        });
        // The settled heap, every gift asleep: what a quiet level costs.
        Phase rested = Run(
            s, renderer, window, 2.0, [] {}, false);
        Report(state, "empty", empty);
        Report(state, "settle", settle);
        Report(state, "drop", drop);
        Report(state, "rested", rested);
        state.counters["gifts"] = static_cast<double>(s.gifts.size());
        state.counters["out_of_box"] = OutOfBox(s);
        state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls;
        state.counters["budget_ms"] = 1000.0 / 60.0;
        Runtime::Shutdown();
    }
}

void BM_GiftHeapNull(benchmark::State& state) {
    NullRenderer renderer;
    Heap(state, renderer, nullptr);
}
BENCHMARK(BM_GiftHeapNull)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same drawn by OpenGL (Mesa's software renderer under Xvfb): submission timed, the swap not.
void BM_GiftHeapGL(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display for the GL back end");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    auto renderer = gl ? CreateGLRenderer(window) : nullptr;
    if (!renderer) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    SDL_GL_SetSwapInterval(0);
    Heap(state, *renderer, window);
    renderer.reset();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_GiftHeapGL)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
