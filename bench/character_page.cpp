// Frame cost of the character page, headless with the null renderer, on the home's real layout with a
// catalogue of 12 roles (not yet met, so no chapter packages are needed) whose main packs have 8
// chapters of 8 resources: role switches (a new role
// every frame, each starting its background, music and showcase loads) and scrolling the chapter
// resources section (rows and their strips recycled), each against idle frames of the open page in the
// same run. Reported per phase: `idle_median_us`, `idle_worst_us`, `median_us`, `worst_us`.
#include "bench/support/HomeBench.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/CharMainPage.h"
#include "game/ImagePacks/CharResMainTabView.h"
#include "game/Roles/CharacterMainPageItemsView.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RecyclingList.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kRoles = 12;
constexpr int kIdleFrames = 120;

std::string Catalogue() {
    std::string packs, roles;
    for (int i = 1; i <= kRoles; ++i) {
        const std::string id = fmt::format("R{:02}", i);
        packs +=
            fmt::format(R"({}{{"Id":"{}","Sort":{},"RoleOrThemeId":"{}","SubLevelRes":[8,8,8,8,8,8,8,8],)"
                        R"("SubLevelExp":[10,10,10,10,10,10,10,10],"SubLevelUnlock":[0,0,0,0,0,0,0,0]}})",
                        packs.empty() ? "" : ",", id, i, id);
        roles += fmt::format(
            R"({}{{"Id":"{}","IsOnlyShow":false,"PkgType":1,"Rarity":{},"UnlockId":201,"CardGroupId":[1001,1002]}})",
            roles.empty() ? "" : ",", id, i % 5 - 1);
    }
    return R"({"imagePackGame":[)" + packs + R"(],"roleOrTheme":[)" + roles + "]}";
}

struct Stats {
    double median = 0, worst = 0;
};
Stats Of(std::vector<double> frames) {
    if (frames.empty()) return {};
    std::sort(frames.begin(), frames.end());
    return {frames[frames.size() / 2], frames.back()};
}

struct World : HomeBench {
    game::CharMainPage* page = nullptr;

    World() : HomeBench("/tmp/zephrin-bench-character-page", Catalogue()) {
        game::Cache::UpdateCacheRoleList().Forget();
        game::Cache::current_SelectedRoleOrThemeId = "R01";
        pages->Open(game::LAYERS::RolesMainPagePanel, true, true);
        for (int i = 0; i < 20; ++i) Frame();
        page = pages->transform()
                   ->Find("RolesMainPagePanel")
                   ->gameObject()
                   ->GetComponentInChildren<game::CharMainPage>(true);
    }
    Stats Idle() {
        for (int i = 0; i < 10; ++i) Frame();
        std::vector<double> frames;
        for (int i = 0; i < kIdleFrames; ++i) frames.push_back(Frame());
        return Of(frames);
    }
};

void Report(benchmark::State& state, const Stats& idle, const Stats& phase) {
    state.counters["idle_median_us"] = idle.median;
    state.counters["idle_worst_us"] = idle.worst;
    state.counters["median_us"] = phase.median;
    state.counters["worst_us"] = phase.worst;
}

void BM_CharacterPageRoleSwitches(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        if (!world.page || !game::Cache::roleList || game::Cache::roleList->empty()) {
            state.SkipWithError("no page or no roles");
            continue;
        }
        const Stats idle = world.Idle();
        std::vector<double> frames;
        const auto& roles = *game::Cache::roleList;
        for (int i = 0; i < 4 * static_cast<int>(roles.size()); ++i) {
            game::EventManager::ClickCharacterIllustration(roles[static_cast<size_t>(i) % roles.size()]);
            frames.push_back(world.Frame());
        }
        Report(state, idle, Of(frames));
    }
}
BENCHMARK(BM_CharacterPageRoleSwitches)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CharacterPageResScrolling(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        game::CharResMainTabView* res = world.page && world.page->characterPanel
                                            ? world.page->characterPanel->charResMainTabView.get()
                                            : nullptr;
        if (!res || !res->scroller) {
            state.SkipWithError("no resource section");
            continue;
        }
        world.page->ShowInfoPanel(game::CharMainBtnType::Res);
        for (int i = 0; i < 20; ++i) world.Frame();
        const Stats idle = world.Idle();
        RecyclingList* list = res->scroller.get();
        std::vector<double> frames;
        // Down and back up a quarter row a frame, so rows and their strips recycle both ways.
        const float step = game::CharResMainTabView::kRowHeight / 4;
        for (int pass = 0; pass < 2; ++pass)
            for (float p = 0; p <= list->totalLength(); p += step) {
                list->SetPosition(pass == 0 ? p : list->totalLength() - p);
                frames.push_back(world.Frame());
            }
        Report(state, idle, Of(frames));
    }
}
BENCHMARK(BM_CharacterPageResScrolling)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
