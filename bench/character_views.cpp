// Frame cost of the roles screen and the character page, headless with the null renderer, on the home's
// real layout (the home shell, its layers and screens) with a catalogue of 30 roles: the worst frame
// while the Roles tab builds its 30 cards (one per frame) and while the character page's carousel is
// dragged over them, each against the idle home of the same run (the Main tab, nothing changing).
// Reported: `idle_us` (mean idle frame), `worst_us` (worst frame of the phase) and their ratio `x_idle`.
#include "bench/support/HomeBench.h"
#include "game/Core/Cache.h"
#include "game/ImagePacks/CharMainPage.h"
#include "game/Roles/CharacterMainPageItemsView.h"
#include "game/Roles/RolesView.h"
#include "game/Home/Home.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/TabViewGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingList.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using namespace engine;

constexpr int kRoles = 30;
constexpr int kIdleFrames = 120;

std::string Catalogue() {
    std::string packs, roles;
    for (int i = 1; i <= kRoles; ++i) {
        const std::string id = fmt::format("R{:02}", i);
        packs += fmt::format(
            R"({}{{"Id":"{}","Sort":{},"RoleOrThemeId":"{}","SubLevelRes":[3,2],"SubLevelExp":[10,20],)"
            R"("SubLevelUnlock":[0,0]}})",
            packs.empty() ? "" : ",", id, i, id);
        roles +=
            fmt::format(R"({}{{"Id":"{}","IsOnlyShow":false,"PkgType":1,"Rarity":{},"Birthday":"01-{:02}",)"
                        R"("UnlockId":{}}})",
                        roles.empty() ? "" : ",", id, i % 5 - 1, i % 28 + 1, i % 3 == 0 ? 201 : 0);
    }
    return R"({"imagePackGame":[)" + packs + R"(],"roleOrTheme":[)" + roles + "]}";
}

struct World : HomeBench {
    World() : HomeBench("/tmp/zephrin-bench-character-views", Catalogue()) {}
    double Idle() {
        parts.tabs->ShowTab(game::HomeTabName::MainPanel, false);
        for (int i = 0; i < 10; ++i) Frame();
        double total = 0;
        for (int i = 0; i < kIdleFrames; ++i) total += Frame();
        return total / kIdleFrames;
    }
};

void Report(benchmark::State& state, double idle, double worst) {
    state.counters["idle_us"] = idle;
    state.counters["worst_us"] = worst;
    state.counters["x_idle"] = idle > 0 ? worst / idle : 0;
}

void BM_RolesScreenBuildsThirtyCards(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        const double idle = world.Idle();
        world.parts.tabs->ShowTab(game::HomeTabName::Roles, false);
        auto* roles = world.parts.home->gameObject()->GetComponentInChildren<game::RolesView>(true);
        double worst = 0;
        for (int i = 0; i < 200 && !(roles && roles->cardsBuilt()); ++i) {
            const double t = world.Frame();
            // BENCH_FRAMES=1 prints every frame of the build.
            if (std::getenv("BENCH_FRAMES")) fmt::print(stderr, "frame {} {:.0f} us\n", i, t);
            worst = std::max(worst, t);
        }
        if (!roles || !roles->cardsBuilt()) state.SkipWithError("the cards were not built");
        Report(state, idle, worst);
    }
}
BENCHMARK(BM_RolesScreenBuildsThirtyCards)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CharacterCarouselDragsOverThirtyRoles(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        const double idle = world.Idle();
        game::Cache::current_SelectedRoleOrThemeId = "R01";
        world.pages->Open(game::LAYERS::RolesMainPagePanel, true, true);
        for (int i = 0; i < 10; ++i) world.Frame();
        auto* page = world.pages->transform()
                         ->Find("RolesMainPagePanel")
                         ->gameObject()
                         ->GetComponentInChildren<game::CharMainPage>(true);
        game::CharacterMainPageItemsView* items = page ? page->itemsView.get() : nullptr;
        RecyclingList* list = items ? items->scroller.get() : nullptr;
        if (!list) {
            state.SkipWithError("no carousel");
            continue;
        }
        // A drag of a quarter page a frame over every role, as a finger moves the list.
        double worst = 0;
        const float step = list->viewportSize() / 4;
        for (int i = 0; i < kRoles * 4; ++i) {
            list->SetPosition(list->position() + step);
            items->OnScrollerScrolled(*list, {}, list->position());
            worst = std::max(worst, world.Frame());
        }
        Report(state, idle, worst);
    }
}
BENCHMARK(BM_CharacterCarouselDragsOverThirtyRoles)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
