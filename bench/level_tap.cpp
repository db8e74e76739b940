// The cost of one tap with 150 gifts in the box, headless on the built-in gift content with physics
// running: the touch's ray cast through the picker's layers and the dock's placement of the gift met
// (the flight starts, the dock holds its slot), measured apart from the frames around them. The dock is
// emptied between taps by the undo so every tap places.
#include "tests/support/level/LevelHarness.h"

#include "game/Level/Dock/Inventory.h"
#include "game/Level/Gifts/Object.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <benchmark/benchmark.h>

#include <limits>

namespace {

class TapRun : public testing_support::LevelTest {
  public:
    void TestBody() override {}
    bool Begin() {
        SetUp();
        testing_support::LevelOptions options;
        options.totalModels = 150;
        for (int id = 1001; id <= 1008; ++id) options.gifts.emplace_back(id, id <= 1006 ? 19 : 18);
        options.physics = true;
        StartLevel(options);
        if (RunToEnd(3000) != game::InitialGameLoadState::Ready) return false;
        Step(120);
        return true;
    }
    void End() { TearDown(); }
    [[nodiscard]] std::vector<game::ElementPrefab*> BoxGifts() const { return Gifts(); }
    void Frames(int n) { Step(n); }
};

void BM_TapWith150Gifts(benchmark::State& state) {
    TapRun run;
    if (!run.Begin()) {
        state.SkipWithError("the level did not start");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    const int mask = engine::LayerMask::GetMask({"Dynamic", "Stationary"});
    game::Inventory* dock = game::Inventory::Existing();
    int taps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A gift at the top of the heap, seen by the camera.
        glm::vec2 point{0};
        for (game::ElementPrefab* gift : run.BoxGifts()) {
            const glm::vec3 s = camera->WorldToScreenPoint(gift->transform()->position());
            point = {s.x, s.y};
            break;
        }
        state.ResumeTiming();
        const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(point),
                                                  std::numeric_limits<float>::infinity(), mask);
        if (hit && hit->collider)
            if (auto* picked = hit->collider->gameObject()->GetComponent<game::Object>())
                game::EventManager::ObjectClicked(picked);
        state.PauseTiming();
        if (++taps % 3 == 0 || dock->OccupiedCount() >= 5) {
            dock->Function1Clicked();
            run.Frames(70);
        }
        run.Frames(1);
        state.ResumeTiming();
    }
    state.counters["gifts_in_box"] = static_cast<double>(run.BoxGifts().size());
    run.End();
}
BENCHMARK(BM_TapWith150Gifts)->Unit(benchmark::kMicrosecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
